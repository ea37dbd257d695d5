/*
 * Builds the window that adds DAS lines, placing the employee number box, the key box and
 * "Inserer..." on top of the shared line window. The employee comes either from number and key
 * typed by hand, with the key checked when its box loses focus, or from the picker, which fills
 * both and sets clicins. Either way Frame1 opens and the labels show the employee. cmdok_Click
 * gathers the entry, runs das::verifierLigne with callbacks for the duration, the employee's
 * existence and the other lines' dates, writes the line, refreshes the lines window and clears the
 * fields for the next one. cpt and clicins are reset by preparer and after each save.
 */
#include "das/frm_add_lndas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/main1.h"
#include "common/programme.h"
#include "das/frmlndas.h"
#include "das/ligne_das.h"
#include "platform/database.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using registres::placer;

namespace {

// Sizes are in twips; the frame starts at 540 so that the number row, placed at 120 in the
// constructor, sits above it.
const das::ReglagesFenetreLigne kReglages{
    .nom = QStringLiteral("frm_add_lndas"),
    .titre = QStringLiteral("Ajouter à la DAS"),
    .largeur = 5265,
    .hauteur = 4215,
    .genre = das::FenetreLigne::Saisie,
    .cadreHaut = 540,
    .cadreHauteur = 2640,
    .nomEtiquetteNom = QStringLiteral("Lab_nom"),
    .nomEtiquettePrenom = QStringLiteral("lab_prenom"),
    .nomDate = QStringLiteral("Mskdate"),
    .nomEtiquetteDate = QStringLiteral("Label3"),
    .nomCalendrier = QStringLiteral("Clend_naiss"),
    .legendeSalaire = QStringLiteral("Salaire Annuel :"),
    .legendeDuree = QStringLiteral("Durée Travaillée :"),
    .legendeCalendrier = QStringLiteral("Calendrier"),
    .longueurSalaire = 64,
    .texteOk = QStringLiteral("Créer"),
    .bulleOk = QStringLiteral("pour créer la nouvelle ligne DAS"),
    .bulleAnnuler = QStringLiteral("pour fermer cette fenêtre sans créer de nouvelle ligne DAS"),
};

// Asked by salarieExiste both when no employee exists at all and when the typed one is not found.
const QString kCreer = QStringLiteral("Ce salarié n'existe pas, voulez vous le créer?");

// Runs an action and shows any std::exception it throws in the common error box, so that no
// exception leaves the slot.
template <typename F>
void piege(F action) {
  try {
    action();
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
  }
}

}  // namespace

frm_add_lndas::frm_add_lndas(QWidget* parent) : das::FenetreLigneDas(parent, kReglages) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  placer(new QLabel(QStringLiteral("N° Salarié :"), this), QStringLiteral("Label1"), 120, 165, 1080, 255);
  num_saledit = placer(new platform::MaskEdBox(this), QStringLiteral("num_saledit"), 1200, 120, 1500, 315);
  // Ten digits with a space as prompt, so a partly typed number carries spaces that numeroComplet
  // and the checks trim off.
  num_saledit->setMask(QStringLiteral("##########"));
  num_saledit->setPromptChar(QLatin1Char(' '));
  num_saledit->setMaxLength(10);
  placer(new QLabel(QStringLiteral("Clé :"), this), QStringLiteral("Label4"), 2820, 165, 480, 255);
  mskcle = placer(new platform::MaskEdBox(this), QStringLiteral("mskcle"), 3300, 120, 480, 315);
  mskcle->setMask(QStringLiteral("##"));
  mskcle->setPromptChar(QLatin1Char('_'));
  mskcle->setMaxLength(2);
  cmdins = placer(new QPushButton(QStringLiteral("Inserer..."), this), QStringLiteral("cmdins"), 3900, 90, 1260, 375);
  cmdins->setToolTip(QStringLiteral("pour inserer le numéro d'un salarié existant"));
  // The line's fields were made before the number box, which comes first:
  // the window opens on it, and Tab goes on from it to the key, "Inserer...",
  // then round to the line's fields.
  setFirstControl(num_saledit);
  QFont gras = cmdanul->font();
  gras.setBold(true);
  cmdanul->setFont(gras);

  // Any edit of the number clears clicins, so a number changed after a pick is checked again as
  // typed, including the blank-number refusal.
  connect(num_saledit, &QLineEdit::textChanged, this, platform::callback([this] { clicins = false; }));
  connect(cmdins, &QPushButton::clicked, this, &frm_add_lndas::cmdins_Click);
  connect(cmdok, &QPushButton::clicked, this, &frm_add_lndas::cmdok_Click);
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { cmdanul_Click(); }));
  registres::surPriseFocus(num_saledit, [this] { num_saledit->selectAll(); });
  registres::surPerteFocus(num_saledit, [this] { num_saledit_LostFocus(); });
  registres::surPerteFocus(mskcle, [this] { mskcle_LostFocus(); });

  // The line's fields and "Créer" stay off until an employee is accepted through the key box or
  // the picker, or until a non-blank number enables "Créer".
  Frame1->setEnabled(false);
  cmdok->setEnabled(false);
}

void frm_add_lndas::preparer(bool salariesPresents) {
  // The salary starts as zero written in the locale's number format.
  sal_annueledit->setText(vb::localeNumberText(QStringLiteral("00000000.00")));
  initDuree();
  dateBox->setText(QStringLiteral("__/__/____"));
  etiquetteNom->clear();
  etiquettePrenom->clear();
  Lab_date_naiss->clear();
  choisirMouvement(das::Mouvement::Entree);
  cmdins->setEnabled(salariesPresents);
  // A new line starts with counter 1 and a typed employee, until the picker says otherwise.
  cpt = 1;
  clicins = false;
}

// The trimmed number followed by the key, for example "1234567890" and "12" give "123456789012";
// this full form is what the lookups and the saved line use.
QString frm_add_lndas::numeroComplet() const { return vb::Trim(num_saledit->Text()) + mskcle->Text(); }

// Labels change only when the employee is found; a null birth date shows as an empty label.
void frm_add_lndas::afficherSalarie(const QString& num_salarie, int cpt_z) {
  common::Programme& m = *common::Principal();
  if (const auto s = das::chercherSalarie(m.cnx, num_salarie, cpt_z)) {
    etiquetteNom->setText(s->nom);
    etiquettePrenom->setText(s->prenom);
    Lab_date_naiss->setText(vb::isNull(s->date_naiss) ? QString() : vb::CStr(s->date_naiss));
  }
}

// A number of only prompt spaces trims to empty and leaves "Créer" disabled.
void frm_add_lndas::num_saledit_LostFocus() { cmdok->setEnabled(!vb::Trim(num_saledit->Text()).isEmpty()); }

void frm_add_lndas::mskcle_LostFocus() {
  piege([this] {
    const QString numero = num_saledit->Text();
    // An all-zero number is accepted only when it came from the picker; typed by hand, it is
    // refused and Frame1 stays as it was.
    if (numero == QLatin1String("0000000000") && !clicins) {
      platform::MsgBox(QStringLiteral("Le numéro de sécurité sociale est à blanc, sélectionnez le salarié à partir de "
                                      "la commande INSERER "),
                       Buttons::Ok, Icon::None, common::AppTitle);
      return;
    }
    // The key must equal Cle_SS of the trimmed number; on a mismatch, focus goes back to the
    // number and the frame is not opened.
    if (Cle_SS(vb::Trim(numero)) != mskcle->Text()) {
      platform::MsgBox(QStringLiteral("Le numéro de sécurité sociale est incorrecte "), Buttons::Ok, Icon::None,
                       common::AppTitle);
      registres::rendreFocus(num_saledit);
      return;
    }
    Frame1->setEnabled(true);
    // The labels are looked up with counter 1 here, not with cpt.
    afficherSalarie(numeroComplet(), 1);
  });
}

void frm_add_lndas::cmdins_Click() {
  piege([this] {
    // The picker is prepared and shown modally; its static ok, num and cpt are read only after it
    // closes.
    auto* picker = frm_ins_num_sal::obtenir();
    picker->init();
    platform::ui().showModal(picker);
    if (!frm_ins_num_sal::ok) return;
    const QString n = vb::Trim(frm_ins_num_sal::num);
    // The last two characters are dropped to keep the number alone, for example "123456789012"
    // gives "1234567890"; a string shorter than two gives an empty number.
    QString numero = n.left(std::max<qsizetype>(0, n.size() - 2));
    num_saledit->setText(Completer_Espaces(numero));
    cpt = int16_t(frm_ins_num_sal::cpt);
    const QString affiche = num_saledit->Text();
    // An all-zero number gets the key "00" instead of a computed one.
    mskcle->setText(affiche == QLatin1String("0000000000") ? QStringLiteral("00") : Cle_SS(vb::Trim(affiche)));
    afficherSalarie(n, cpt);
    cmdok->setEnabled(true);
    Frame1->setEnabled(true);
    clicins = true;
  });
}

// Returns true only when the employee is found; offering the creation never counts as existing, so
// the line is refused either way. With no employees at all, the creation is offered from the
// trimmed number alone, without a key.
bool frm_add_lndas::salarieExiste() {
  common::Programme& m = *common::Principal();
  auto question = [] {
    return platform::MsgBox(kCreer, Buttons::YesNo, Icon::Warning, common::AppTitle, 1) == Answer::Yes;
  };
  if (m.rs_sal.empty()) {
    if (question()) OuvrirFicheSalarie(vb::Trim(num_saledit->Text()), QString(), false);
    return false;
  }
  if (das::chercherSalarie(m.cnx, numeroComplet(), cpt)) return true;
  Avertir(QStringLiteral("ce salarié n'existe pas! Nous vous invitons à le créer"));
  if (question()) OuvrirFicheSalarie(num_saledit->Text(), mskcle->Text(), true);
  return false;
}

void frm_add_lndas::cmdok_Click() {
  piege([this] {
    common::Programme& m = *common::Principal();
    // Without its lines window the click does nothing.
    if (!lignes_) return;
    const das::Declaration decl = lignes_->declaration();
    // The declaration's header may have been deleted since the lines window opened; then nothing
    // is checked or written.
    if (!das::enteteExiste(m.cnx, decl)) {
      Avertir(das::kEnteteDisparue);
      return;
    }
    das::SaisieLigne s = saisie();
    s.numero = num_saledit->Text();
    s.annee = decl.annee;
    das::Controle c;
    // The rules read the duration, the employee's existence and the dates of this employee's other
    // lines in the same declaration through these callbacks; decl is captured by value, m by
    // reference.
    c.duree = [this] { return lireDuree(); };
    c.salarie = [this] { return salarieExiste(); };
    c.autresLignes = [this, &m, decl] { return das::datesDesLignes(m.cnx, decl, numeroComplet(), cpt); };
    c.question = &FenetreLigneDas::demander;
    const das::Verdict v = das::verifierLigne(das::FenetreLigne::Saisie, s, c);
    if (!v.accepte) {
      montrerRefus(v);
      return;
    }
    // 7. The line.
    das::LigneDas l;
    l.num_salarie = numeroComplet();
    l.cpt_z = cpt;
    l.declaration = decl;
    l.sal_annuel = v.salaire;
    l.nbj_travail = v.duree.D;
    l.type_dure = v.duree.U;
    // A line without movement keeps no date (an employee present the whole campaign).
    if (const auto d = vb::parseDate(s.date)) l.date_es = *d;
    // Only a Sortie is stored as "S"; an Entree and no movement both give "E".
    l.type_date_es = s.mouvement == das::Mouvement::Sortie ? QStringLiteral("S") : QStringLiteral("E");
    l.Confirme = v.Confirme;
    l.MotifDuree = v.MotifDuree;
    das::ajouterLigne(m.cnx, l, s.date);
    // 8. What follows.
    CmbMotif->setCurrentIndex(-1);
    CmbMotif->setEnabled(false);
    // The lines window is reopened, relinked and re-totalled so that the new line and the totals
    // show.
    lignes_->rouvrir();
    lignes_->relierListe();
    lignes_->update();
    lignes_->activerCommandes(true);
    lignes_->totaux();
    viderPourLigneSuivante();
    platform::MsgBox(QStringLiteral("Ligne DAS ajoutée avec succès !"), Buttons::Ok, Icon::Information,
                     common::AppTitle);
  });
}

void frm_add_lndas::viderPourLigneSuivante() {
  // Unlike preparer, the clearing sets an all-zero number, a plain "0" salary and no movement.
  num_saledit->setText(QStringLiteral("0000000000"));
  sal_annueledit->setText(QStringLiteral("0"));
  initDuree();
  etiquetteNom->clear();
  etiquettePrenom->clear();
  Lab_date_naiss->clear();
  dateBox->setText(QStringLiteral("__/__/____"));
  choisirMouvement(das::Mouvement::Aucun);
  clicins = false;
  cpt = 1;
}

void frm_add_lndas::cmdanul_Click() { closeAsked(); }

// However the window is closed, the lines window lists all lines again.
void frm_add_lndas::closingWork() {
  // lignes_ is a QPointer, so a lines window that is already destroyed reads as null and is
  // skipped.
  if (frmlndas* lignes = lignes_) lignes->reinit();
}
