/*
 * A window that changes one line of a declaration, locked until "Modifier" is pressed. The text of
 * cmdok and cmdanul is its only mode state: cmdok_Click and cmdanul_Click test it, and verrouiller
 * puts it back. remplir holds the row and fills the fields. The first click of "Modifier" unlocks
 * the fields and keeps their values in memoire_ for "Annuler". "Enregistrer" needs a row that can
 * still be saved, a Yes answer and a valid verdict before modifierLigne writes it and the lines
 * list is read again.
 */
#include "dac/frm_modif_lndac.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

frm_modif_lndac::frm_modif_lndac(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frm_modif_lndac"));
  setWindowTitle(QStringLiteral("Modifier ligne déclaration"));

  // Wider than first drawn (3200 twips): the labels of the fields did not
  // fit at the interface font.
  LabNom = placer(new QLabel(QStringLiteral("-"), this), QStringLiteral("LabNom"), 120, 60, 3360, 255);
  LabPrenom = placer(new QLabel(QStringLiteral("-"), this), QStringLiteral("LabPrenom"), 120, 330, 3360, 255);
  Frame1 = placer(new QGroupBox(this), QStringLiteral("Frame1"), 60, 600, 3480, 2580);
  // The layout is in twips. For example, labels start at 60 and are 1860 wide, and fields start at
  // 1950 and are 1440 wide, so they end at 3390, inside the 3480-wide frame. Each row is 240 high,
  // with rows 460 apart.
  champs = dac::construireChamps(Frame1, {.gaucheEtiquette = 60,
                                          .largeurEtiquette = 1860,
                                          .gaucheChamp = 1950,
                                          .largeurChamp = 1440,
                                          .haut = 240,
                                          .pas = 460});
  cmdok = placer(new QPushButton(QStringLiteral("Modifier"), this), QStringLiteral("cmdok"), 120, 3360, 1560, 375);
  cmdok->setToolTip(QStringLiteral("pour enregistrer les modifications apportées à cette ligne CI"));
  cmdanul = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdanul"), 1920, 3360, 1560, 375);
  cmdanul->setToolTip(
      QStringLiteral("pour fermer cette fenêtre sans enregistrer les modifications apportées à la ligne DAS"));

  connect(cmdok, &QPushButton::clicked, this, &frm_modif_lndac::cmdok_Click);
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { cmdanul_Click(); }));
  // Lets go of the held row once the window closes, whichever button closed it.
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));

  // Load step.
  Frame1->setEnabled(false);
  setFixedBorder();
  setSizeTwips(3600, 4080);
  Centrer_Feuille(this);
}

void frm_modif_lndac::remplir(const dac::DeclarationDac& declaration, platform::Recordset& ligne, const QString& nom,
                              const QString& prenom) {
  // A line that cannot be read (another copy holds the file, or deleted
  // it): the window does not open.
  loadStep([&] {
    ligne_.hold(ligne);  // read again: what the window shows and the save compares against
    auto champ = [this](const char* nomChamp) { return ligne_.value(QString::fromLatin1(nomChamp)); };
    // cle_ keeps the employee number and cpt_z of the line. Valider_Saisie reads them later
    // through lireSaisie, together with the period of the declaration.
    cle_.num = vb::textOr(champ("NumSalarie"));
    cle_.cpt = champ("cpt_z").toInt();
    cle_.declaration = declaration;
    // Any Type_ES other than "E", including a null or empty one, selects the second entry.
    // Type_Nbjt works the same way against "J".
    champs.CmbES->setCurrentIndex(vb::textOr(champ("Type_ES")) == QLatin1String("E") ? 0 : 1);
    const QVariant date = champ("Date_ES");
    // A null Date_ES, or any value that is not a date, shows kDateVide.
    champs.MskDateES->setText(date.typeId() == QMetaType::QDate ? vb::FormatDate(date.toDate()) : dac::kDateVide);
    champs.TxtAssiette->setText(dac::texteLie(champ("Assiette")));
    champs.CmbDT->setCurrentIndex(vb::textOr(champ("Type_Nbjt")) == QLatin1String("J") ? 0 : 1);
    champs.TxtNbJT->setText(dac::texteLie(champ("NBJT")));
    LabNom->setText(nom);
    LabPrenom->setText(prenom);
  });
}

bool frm_modif_lndac::Valider_Saisie() {
  // The verdict is kept in dernier_ because modifierLigne writes from it. Only Refusee shows a
  // message. Any issue other than Valide returns false.
  dernier_ = dac::Valider_Saisie(dac::lireSaisie(champs, cle_.num, cle_.declaration.periode),
                                 dac::FenetreLigne::Modification, dac::demanderOuiNon);
  if (dernier_.issue == dac::Verdict::Issue::Refusee) Avertir(dernier_.message);
  return dernier_.issue == dac::Verdict::Issue::Valide;
}

// Resets the button texts that both click handlers test, so the next click of cmdok is again the
// "Modifier" step.
void frm_modif_lndac::verrouiller() {
  cmdok->setText(QStringLiteral("Modifier"));
  cmdanul->setText(QStringLiteral("Fermer"));
  Frame1->setEnabled(false);
}

void frm_modif_lndac::cmdok_Click() {
  try {
    // The "Modifier" step only unlocks the fields and remembers them. Nothing is written yet.
    if (cmdok->text() == QLatin1String("Modifier")) {
      cmdok->setText(QStringLiteral("Enregistrer"));
      cmdanul->setText(QStringLiteral("Annuler"));
      Frame1->setEnabled(true);
      const QString assiette = champs.TxtAssiette->text();
      // The amount is kept as a number when it is numeric and as its raw text in every case.
      // "Annuler" restores the number through CStr when there is one, and the text otherwise.
      memoire_.assiette.reset();
      if (vb::IsNumeric(assiette)) memoire_.assiette = vb::CCur(assiette);
      memoire_.assietteTexte = assiette;
      memoire_.duree = champs.TxtNbJT->text();
      memoire_.unite = champs.CmbDT->currentIndex() == 0 ? QStringLiteral("J") : QStringLiteral("H");
      memoire_.date = champs.MskDateES->Text();
      memoire_.mouvement = champs.CmbES->currentIndex() == 0 ? QStringLiteral("E") : QStringLiteral("S");
      return;
    }
    // A line another user changed or deleted: refused before any question.
    ligne_.requireSavable();
    // A No answer locks the window again without writing anything.
    if (!dac::demanderOuiNon(QStringLiteral("êtes vous de vouloir effectuer cette modification ?"))) {
      verrouiller();
      return;
    }
    // A failing check leaves the window unlocked, so the values can be corrected and saved again.
    if (!Valider_Saisie()) return;
    // Read from the fields again, because the unit and the movement go to modifierLigne separately
    // from the verdict.
    const dac::SaisieLigne s = dac::lireSaisie(champs, cle_.num, cle_.declaration.periode);
    common::Programme* m = common::Principal();
    dac::modifierLigne(m->cnx, ligne_, dernier_, s.unite, s.mouvement);
    // Reads the lines list again so that it shows the changed line.
    dac::relire(m->rs_lndac);
    verrouiller();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

void frm_modif_lndac::cmdanul_Click() {
  if (cmdanul->text() == QLatin1String("Fermer")) {
    unload();
    return;
  }
  // Puts back every value remembered by "Modifier", then locks.
  champs.TxtAssiette->setText(memoire_.assiette ? vb::CStr(*memoire_.assiette) : memoire_.assietteTexte);
  champs.TxtNbJT->setText(memoire_.duree);
  champs.CmbDT->setCurrentIndex(memoire_.unite == QLatin1String("J") ? 0 : 1);
  champs.MskDateES->setText(memoire_.date);
  champs.CmbES->setCurrentIndex(memoire_.mouvement == QLatin1String("E") ? 0 : 1);
  verrouiller();
}
