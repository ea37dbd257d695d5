/*
 * Implements the header modification dialog of a CI declaration. The constructor lays out one
 * captioned box per row with ci::Rangees, adds masked boxes for the reference and the account, and
 * wires selection on entry and checks on exit. cmdok_Click reads the held header row ligne_ and
 * the boxes into a SaisieModifEntete and checks them with VerifierModification. A refusal is shown
 * with its message and focus. An accepted entry is written through EnregistrerModification, an
 * open lines window is told of the new reference and dates, and the dialog unloads, which releases
 * the held row.
 */
#include "ci/frm_mod_entci.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ci/ci_store.h"
#include "ci/ci_widgets.h"
#include "ci/frm_ln_ci.h"
#include "ci/header_checks.h"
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

frm_mod_entci::frm_mod_entci(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frm_mod_entci"));
  setWindowTitle(QStringLiteral("Modifier en-tête déclaration CI"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedBorder();

  // One caption and one box a row; the window is wider than it was first
  // drawn, for the longest captions, an amount of twelve digits and an
  // agency name of thirty characters to show whole at the interface font.
  const ci::Rangees r{this, 120, 2940, 1770, 90, 315};
  r.legende(QStringLiteral("Date Arrêt :"), 0);
  MskDateArret = r.date(QStringLiteral("MskDateArret"), 0);
  r.legende(QStringLiteral("Date Reprise :"), 1);
  MskDateReprise = r.date(QStringLiteral("MskDateReprise"), 1);
  r.legende(QStringLiteral("Somme des salaires (Brut)"), 2);
  sumedit = r.montant(QStringLiteral("sumedit"), 2);
  r.legende(QStringLiteral("Charges patronales SS 26 %"), 3);
  SS26 = r.montant(QStringLiteral("SS26"), 3);
  r.legende(QStringLiteral("Charges patronales CP 12.21%"), 4);
  SS1221 = r.montant(QStringLiteral("SS1221"), 4);
  r.legende(QStringLiteral("Charges patronales CI 0.375 %"), 5);
  SS0375 = r.montant(QStringLiteral("SS0375"), 5);
  r.legende(QStringLiteral("Nombre de salariés"), 6);
  // The employee count takes at most five characters.
  totaledit = r.boite(new QLineEdit(this), QStringLiteral("totaledit"), 6);
  totaledit->setMaxLength(5);
  r.legende(QStringLiteral("Heures travaillées par semaine"), 7);
  CmbHS = r.boite(new QComboBox(this), QStringLiteral("CmbHS"), 7);
  CmbHS->addItems({QStringLiteral("40"), QStringLiteral("44"), QStringLiteral("48")});
  // No hours item is chosen at first, which cmdok_Click reads as an empty value.
  CmbHS->setCurrentIndex(-1);
  r.legende(QStringLiteral("Référence :"), 8, 1200);
  // The reference takes at most 18 digits, with "_" showing the unfilled places.
  Mskreference = ci::boiteMasquee(this, QStringLiteral("Mskreference"), QString(18, QLatin1Char('#')), QLatin1Char('_'),
                                  18, 2100, r.y(8), 2610, 300);
  r.legende(QStringLiteral("N° Compte Bancaire :"), 9, 1950);
  MskNCompteBnq = ci::boiteMasquee(this, QStringLiteral("MskNCompteBnq"), QString(20, QLatin1Char('#')),
                                   QLatin1Char('_'), 20, 2100, r.y(9), 2610, 300);
  r.legende(QStringLiteral("Libellé agence bancaire :"), 10, 2250);
  txtAgBnq = r.boite(new QLineEdit(this), QStringLiteral("txtAgBnq"), 10, 2400, 2940);
  txtAgBnq->setMaxLength(30);

  cmdok = placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("cmdok"), 1050, 3990, 1500, 375);
  cmdcancel =
      placer(new QPushButton(QStringLiteral("Annuler"), this), QStringLiteral("cmdcancel"), 2910, 3990, 1500, 375);

  // The text of these five boxes is selected on entry, so typing replaces it.
  for (QLineEdit* b : {static_cast<QLineEdit*>(sumedit), totaledit, static_cast<QLineEdit*>(SS26),
                       static_cast<QLineEdit*>(SS1221), static_cast<QLineEdit*>(SS0375)})
    ci::selectionnerSurEntree(b);
  // The gross total is checked and reformatted on exit, while the three charges below are only
  // warned about and keep their text and the focus.
  ci::surSortie(sumedit, [this] { sumedit_Quitte(); });
  for (platform::AmountBox* b : {SS26, SS1221, SS0375})
    ci::surSortie(b, [b] {
      if (!vb::IsNumeric(b->text())) Avertir(QStringLiteral("Veuillez saisir un nombre!"));
    });
  connect(cmdok, &QPushButton::clicked, this, platform::callback([this] { cmdok_Click(); }));
  connect(cmdcancel, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  // Whether the window is saved, cancelled or closed, the held header row is released when it
  // unloads.
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));

  // Load step.
  setSizeTwips(5460, 5100);
  Centrer_Feuille(this);
}

void frm_mod_entci::sumedit_Quitte() {
  // An incorrect amount keeps its text and takes the focus back, and only a correct one is
  // rewritten by TexteMontantQuitte.
  if (!Verif_Montant(sumedit->text())) {
    Avertir(QStringLiteral("le montant saisi est incorrecte !"));
    registres::rendreFocus(sumedit);
    return;
  }
  sumedit->setText(ci::TexteMontantQuitte(sumedit->text()));
}

void frm_mod_entci::cmdok_Click() {
  common::Programme& m = *common::Principal();
  ci::SaisieModifEntete s;
  // If anything in the first piege throws, refus keeps ok false with no message and no focus, so
  // the save stops without a box of its own.
  ci::Refus refus{false, {}, {}};
  bool lue = false;
  ci::piege([&] {
    // The header the window holds, whatever row the list is on now: one that
    // another user changed or deleted is refused before any check or question.
    ligne_.requireSavable();
    s.employeurEntete = vb::textOr(ligne_.value(QStringLiteral("N_employeur")));
    s.reference = Mskreference->Text();
    s.montant = sumedit->text();
    s.effectif = totaledit->text();
    s.charge26 = SS26->text();
    s.charge1221 = SS1221->text();
    s.charge0375 = SS0375->text();
    s.dateArret = MskDateArret->Text();
    s.dateReprise = MskDateReprise->Text();
    s.libelleAgence = txtAgBnq->text();
    s.compte = MskNCompteBnq->Text();
    s.heures = CmbHS->currentIndex() >= 0 ? vb::Trim(CmbHS->currentText()) : QString();
    // The dates of the declaration's lines, read by the held reference, let the verification
    // compare the new site dates against them.
    s.lignes = ci::DatesDesLignes(m.cnx, vb::textOr(ligne_.value(QStringLiteral("N_Identifiant"))));
    // lue is set only once every field has been read, so the charges are copied back only from a
    // complete entry.
    lue = true;
    refus = ci::VerifierModification(s, platform::ui().today());
  });
  // A charge corrected by a question stays in its box, whatever follows.
  if (lue) {
    SS26->setText(s.charge26);
    SS1221->setText(s.charge1221);
    SS0375->setText(s.charge0375);
  }
  if (!refus.ok) {
    if (!refus.message.isEmpty()) Avertir(refus.message);
    if (!refus.focus.isEmpty())
      if (auto* w = findChild<QWidget*>(refus.focus)) w->setFocus();
    return;
  }
  ci::piege([&] {
    // The old reference comes from the held row, not from the box, which may already hold the new
    // one.
    const QString ancienne = vb::textOr(ligne_.value(QStringLiteral("N_Identifiant")));
    const QString nouvelle = ci::NouvelleReference(Mskreference->Text());
    const ci::Champs champs{
        {QStringLiteral("Effect_Mis_arret"), vb::CInt(totaledit->text())},
        {QStringLiteral("Montant_Indemnise"), vb::CDbl(sumedit->text())},
        {QStringLiteral("ChargePat"), vb::CDbl(SS26->text())},
        {QStringLiteral("ChargeCp"), vb::CDbl(SS1221->text())},
        {QStringLiteral("ChargeCi"), vb::CDbl(SS0375->text())},
        {QStringLiteral("date_arret"), MskDateArret->Text()},
        {QStringLiteral("Date_reprise"), MskDateReprise->Text()},
        {QStringLiteral("N_Identifiant"), nouvelle},
        {QStringLiteral("NCompteBnq"), MskNCompteBnq->Text()},
        {QStringLiteral("LibAgBnq"), txtAgBnq->text()},
        {QStringLiteral("HTS"), vb::Trim(CmbHS->currentText())},
    };
    // Parsing relies on VerifierModification having accepted both dates.
    const QDate arret = *vb::parseDate(MskDateArret->Text());
    const QDate reprise = *vb::parseDate(MskDateReprise->Text());
    ci::EnregistrerModification(m.cnx, ligne_, m.Rs_LnCi, ancienne, nouvelle, arret, reprise, champs);
    if (auto* lignes = qobject_cast<frmlnCi*>(m.fenetre(QStringLiteral("frmlnCi")))) {
      // ReferenceChangee must run first: it gives the lines window the new reference, so
      // DatesChantierChangees, which compares against nouvelle, matches when the reference
      // changed.
      lignes->ReferenceChangee(ancienne, nouvelle);
      lignes->DatesChantierChangees(nouvelle, arret, reprise);
    }
    // The dialog unloads only after a successful save, and a failure in this piege keeps it open.
    unload();
  });
}
