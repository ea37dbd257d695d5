/*
 * Builds and drives the window that adds one CI line. An employee number and key are typed or
 * picked, and the line frame is enabled once the key matches the one Cle_SS computes. cmdok_Click
 * recomputes the indemnity and validates the entry. It then checks that the header still exists,
 * that the employee exists and that the employee has no line yet, before storing through
 * ci::AjouterLigne. It then rereads the lines window's query and totals. clicins, which any change
 * of the number clears, and cpt carry the picker's choice until Preparer_Suivante resets them for
 * the next line.
 */
#include "ci/frm_add_ln_ci.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ci/ci_store.h"
#include "ci/ci_widgets.h"
#include "ci/frm_ln_ci.h"
#include "common/main1.h"
#include "common/programme.h"
#include "platform/mask_ed_box.h"
#include "platform/qt_callback.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

namespace {
// Ten zeros stand for "no employee chosen"; Preparer_Suivante puts them back after each saved
// line.
const QString kNumeroVide = QStringLiteral("0000000000");
const QString kCreerSalarie = QStringLiteral("Ce salarié n'existe pas, voulez vous le créer?");

bool creerSalarieDemande() {
  return platform::MsgBox(kCreerSalarie, platform::Buttons::YesNo, platform::Icon::Warning, common::AppTitle) ==
         platform::Answer::Yes;
}

void informer(const QString& texte) {
  platform::MsgBox(texte, platform::Buttons::Ok, platform::Icon::None, common::AppTitle);
}
}  // namespace

frm_add_LnCi::frm_add_LnCi(QWidget* parent) : FicheLigneCi(parent, ci::FenetreLigne::Ajout) {
  setObjectName(QStringLiteral("frm_add_LnCi"));
  setWindowTitle(QStringLiteral("Ajouter Ligne Chômage Intempérie"));

  // All positions and sizes of this window are in twips, relative to the widget passed as parent.
  placer(new QLabel(QStringLiteral("N° Salarié :"), this), QString(), 60, 150, 1020, 255);
  num_saledit = ci::boiteMasquee(this, QStringLiteral("num_saledit"), QStringLiteral("##########"), QLatin1Char(' '),
                                 10, 1110, 120, 1170, 300);
  placer(new QLabel(QStringLiteral("Clé :"), this), QString(), 2310, 150, 450, 255);
  mskcle = ci::boiteMasquee(this, QStringLiteral("mskcle"), QStringLiteral("##"), QLatin1Char('_'), 2, 2790, 120, 390,
                            300);
  cmdins = placer(new QPushButton(QStringLiteral("Inserer..."), this), QStringLiteral("cmdins"), 3210, 90, 1290, 360);
  cmdins->setToolTip(QStringLiteral("pour inserer le numéro d'un salarié existant"));

  FrameLigne = placer(new QGroupBox(this), QStringLiteral("FrameLigne"), 60, 540, 4380, 2860);
  Lab_nom = placer(new QLabel(FrameLigne), QStringLiteral("Lab_nom"), 120, 240, 2050, 255);
  lab_prenom = placer(new QLabel(FrameLigne), QStringLiteral("lab_prenom"), 2220, 240, 2040, 255);
  Lab_date_naiss = placer(new QLabel(FrameLigne), QStringLiteral("Lab_date_naiss"), 120, 510, 2000, 255);
  // The check boxes line up with the field rows laid by placerChamps. The box of rank r sits at
  // kHaut + r × kPas; for example, rank 2 is at 810 + 660 = 1470.
  constexpr int kHaut = 810, kPas = 330;
  placerChamps(FrameLigne, 120, 2460, 1200, kHaut, kPas, QStringLiteral("Montant Indemnise (75%):"));
  auto coche = [this](const char* nom, int rang) {
    return placer(new QCheckBox(FrameLigne), QString::fromLatin1(nom), 3690, kHaut + rang * kPas, 300, 300);
  };
  ChkDE = coche("ChkDE", 0);
  ChkDA = coche("ChkDA", 1);
  ChkDA->setEnabled(false);
  ChKDR = coche("ChKDR", 2);
  ChKNbh = coche("ChKNbh", 3);
  ChkMth = coche("ChkMth", 4);

  cmdok = placer(new QPushButton(QStringLiteral("Créer"), this), QStringLiteral("cmdok"), 600, 3500, 1500, 375);
  cmdok->setToolTip(QStringLiteral("pour créer la nouvelle ligne DAS"));
  // Créer is enabled when the number box is left with a non-blank number, or when an employee is
  // picked.
  cmdok->setEnabled(false);
  cmdanul = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdanul"), 2400, 3500, 1500, 375);
  cmdanul->setToolTip(QStringLiteral("pour fermer cette fenêtre sans créer de nouvelle ligne DAS"));

  ci::selectionnerSurEntree(num_saledit);
  ci::surSortie(num_saledit, [this] { cmdok->setEnabled(!vb::Trim(num_saledit->Text()).isEmpty()); });
  // Any change of the number, typed or not, forgets the pick.
  connect(num_saledit, &QLineEdit::textChanged, this, platform::callback([this] { clicins = false; }));
  // Leaving the key box checks the key against the number and, on success, opens the line frame.
  ci::surSortie(mskcle, [this] { cleQuittee(); });
  ci::surSortie(MskDateReprise, [this] { heuresParDefaut(); });
  connect(cmdins, &QPushButton::clicked, this, &frm_add_LnCi::cmdins_Click);
  connect(cmdok, &QPushButton::clicked, this, platform::callback([this] { cmdok_Click(); }));
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { cmdanul_Click(); }));

  // Load step.
  setSizeTwips(4560, 4560);
  Centrer_Feuille(this);
  // The line frame stays disabled until cleQuittee accepts the key or an employee is picked.
  FrameLigne->setEnabled(false);
}

void frm_add_LnCi::Charger(frmlnCi* lignes) {
  // The base load runs first; the stop and resume dates are then overwritten with the
  // declaration's.
  FicheLigneCi::Charger(lignes);
  MskDateArret->setText(vb::FormatDate(declaration().arret));
  MskDateReprise->setText(vb::FormatDate(declaration().reprise));
}

void frm_add_LnCi::heuresQuittees() {
  // This only warns: the hours box keeps its non-numeric text.
  if (!vb::IsNumeric(TxtNbHeure->text())) Avertir(QStringLiteral("Veuillez saisir une valeur numérique SVP"));
}

void frm_add_LnCi::cleQuittee() {
  ci::piege([this] {
    const QString numero = num_saledit->Text();
    // An all-zero number is refused here only when it was not picked. A picked all-zero number
    // goes on to the key check with the "00" key set by cmdins_Click.
    if (numero == kNumeroVide && !clicins) {
      informer(QStringLiteral(
          "Le numéro de sécurité sociale est à blanc, sélectionnez le salarié à partir de la commande INSERER "));
      return;
    }
    // On a mismatch the focus returns to the number, and the frame keeps whatever state it had.
    if (Cle_SS(vb::Trim(numero)) != mskcle->Text()) {
      informer(QStringLiteral("Le numéro de sécurité sociale est incorrecte "));
      registres::rendreFocus(num_saledit);
      return;
    }
    FrameLigne->setEnabled(true);
    common::Programme& m = *common::Principal();
    // The lookup uses number plus key with cpt 1, not the member cpt. When nothing is found, the
    // name labels keep their previous text.
    if (const auto s = ci::LireSalarie(m.cnx, vb::Trim(numero) + mskcle->Text(), 1))
      afficherSalarie(s->nom, s->prenom, vb::FormatDate(s->dateNaiss));
  });
}

void frm_add_LnCi::cmdins_Click() {
  ci::piege([this] {
    frm_ins_num_sal* selecteur = frm_ins_num_sal::obtenir();
    selecteur->init();
    platform::ui().showModal(selecteur);
    // A picker closed without a choice leaves this window unchanged.
    if (!frm_ins_num_sal::ok) return;
    const QString choisi = vb::Trim(frm_ins_num_sal::num);
    // The last two characters of the choice are the key and are cut off. A 12-character choice
    // keeps its first 10; a choice shorter than 2 gives an empty number.
    QString numero = vb::Left(choisi, std::max<int>(0, int(choisi.size()) - 2));
    num_saledit->setText(Completer_Espaces(numero));
    cpt = frm_ins_num_sal::cpt;
    // The key is recomputed from the number rather than taken from the choice, and an all-zero
    // number gets "00".
    mskcle->setText(num_saledit->Text() == kNumeroVide ? QStringLiteral("00") : Cle_SS(vb::Trim(num_saledit->Text())));
    common::Programme& m = *common::Principal();
    // Here the full choice and the picker's cpt identify the employee.
    if (const auto s = ci::LireSalarie(m.cnx, choisi, cpt))
      afficherSalarie(s->nom, s->prenom, vb::FormatDate(s->dateNaiss));
    cmdok->setEnabled(true);
    FrameLigne->setEnabled(true);
    // This must come after setText: the textChanged handler has already cleared clicins for the
    // new text, so setting it earlier would be undone.
    clicins = true;
    heuresParDefaut();
  });
}

void frm_add_LnCi::cmdok_Click() {
  common::Programme& m = *common::Principal();
  frmlnCi* liste = lignes();
  // Without a lines window there is no declaration to add to.
  if (!liste) return;
  const ci::DeclarationCi& d = declaration();
  QString numero;
  try {
    // The stored indemnity is the one of the hours and wage as they are now.
    Calcul_Indemnite();
    // Validation runs on the indemnity just recomputed, so a stale label cannot pass.
    if (!Valider_Saisie()) return;
    // A zero indemnity read back from the label blocks the save.
    if (ci::IndemniteDuLibelle(LblMontantIndemnise->text()) == 0) {
      Avertir(QStringLiteral("Erreur, montant à indemniser incorrecte"));
      return;
    }
    // A non-empty text means the declaration's header can no longer take lines; nothing is
    // written.
    if (const QString refus = ci::RefusEnteteDisparue(m.cnx, d.reference); !refus.isEmpty()) {
      Avertir(refus);
      return;
    }
    numero = vb::Trim(num_saledit->Text());
    if (numero.isEmpty()) {
      Avertir(QStringLiteral("Vous n'avez pas sélectionné de salarié ! "));
      return;
    }
    // With no employee rows at all, the only way on is to create one, and the line is not saved.
    if (m.rs_sal.empty()) {
      if (creerSalarieDemande()) OuvrirFicheSalarie(numero, QString(), false);
      return;
    }
    // Lookup by number plus key and cpt. When it fails, the number is padded by Completer_Espaces
    // before the employee window opens with it and the key.
    if (!ci::LireSalarie(m.cnx, numero + mskcle->Text(), cpt)) {
      Avertir(QStringLiteral("ce salarié n'existe pas! Nous vous invitons à le créer"));
      if (creerSalarieDemande()) {
        QString complet = numero;
        num_saledit->setText(Completer_Espaces(complet));
        OuvrirFicheSalarie(num_saledit->Text(), mskcle->Text(), true);
      }
      return;
    }
    // Its own look-up, whatever the list shows.
    if (const QString doublon = ci::RefusLigneExistante(m.cnx, d.reference, numero + mskcle->Text(), cpt);
        !doublon.isEmpty()) {
      Avertir(doublon);
      return;
    }
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return;
  }

  ci::LigneCi ligne;
  try {
    // The conversion is kept apart so that any failure in it gives the salary message rather than
    // the generic error box.
    const ci::ValeursLigne v = ci::ConvertirLigne(TxtNbHeure->text(), TxtMtHoraire->text(), LblMontantIndemnise->text());
    ligne = {d.reference,         numero + mskcle->Text(), cpt, MskDateEmbauche->Text(), MskDateArret->Text(),
             MskDateReprise->Text(), v.heures,              v.salaire, v.indemnite};
  } catch (const std::exception&) {
    Avertir(QStringLiteral("Veuillez saisir une valeur de salaire correcte SVP"));
    return;
  }
  try {
    // AjouterLigne writes through Rs_LnCi, the same recordset the lines window lists.
    ci::AjouterLigne(m.Rs_LnCi, m.cnx, ligne);
  } catch (const std::exception& e) {
    // Nothing stored: the list goes back to its own query before anything else.
    ci::piege([&] {
      ci::OuvrirLignes(m.Rs_LnCi, m.cnx, liste->SQL);
      liste->Relier();
    });
    Affiche_Erreur(e);
    return;
  }
  // On success the list is reread and its modify and delete commands enabled, since it now holds a
  // line; then totals are recomputed. A failure here only shows the error box, and the stored line
  // stays.
  ci::piege([&] {
    ci::OuvrirLignes(m.Rs_LnCi, m.cnx, liste->SQL);
    liste->Relier();
    liste->cmdsup->setEnabled(true);
    liste->cmdmod->setEnabled(true);
    liste->totaux();
  });
  // The boxes are reset before the blocking success message, so the window is ready for the next
  // line once it is dismissed.
  Preparer_Suivante();
  platform::MsgBox(QStringLiteral("Ligne Ci ajoutée avec succès !"), platform::Buttons::Ok, platform::Icon::Information,
                   common::AppTitle);
}

void frm_add_LnCi::Preparer_Suivante() {
  num_saledit->setText(kNumeroVide);
  LblMontantIndemnise->setText(QStringLiteral("0"));
  afficherSalarie(QString(), QString(), QString());
  // A checked box keeps its value for the next line; for example, with ChkDE checked the hire date
  // carries over.
  if (!ChkDE->isChecked()) MskDateEmbauche->setText(QStringLiteral("__/__/____"));
  if (!ChKNbh->isChecked()) TxtNbHeure->setText(QStringLiteral("0"));
  if (!ChkMth->isChecked()) TxtMtHoraire->setText(QStringLiteral("0"));
  clicins = false;
  // cpt returns to 1, the value cleQuittee looks up with for a typed number.
  cpt = 1;
}

void frm_add_LnCi::cmdanul_Click() {
  // The lines window lists all lines again; when that fails the window stays.
  QPointer<frmlnCi> liste = lignes();
  // The QPointer makes the callback do nothing if the lines window is already gone.
  closeAsked([liste] {
    if (liste) liste->relireLignes();
  });
}
