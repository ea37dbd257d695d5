/*
 * Builds the CI line modification window on the shared line form in its Modification mode, places
 * its name labels, fields and two buttons in twips, and wires its events. Leaving either date box
 * proposes default hours, and leaving the hours box recomputes the indemnity. "Enregistrer"
 * requires the held row to still be savable, recomputes and checks the line, converts the shown
 * texts to stored values, and rewrites the held line through ci::ModifierLigne. The lines window
 * is then refreshed and totalled before this window unloads. Every unload releases the held row.
 */
#include "ci/frm_modif_ln_ci.h"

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
#include "registers/register_widgets.h"

namespace vb = platform::vb;
using registres::placer;

frm_modif_lnCi::frm_modif_lnCi(QWidget* parent) : FicheLigneCi(parent, ci::FenetreLigne::Modification) {
  setObjectName(QStringLiteral("frm_modif_lnCi"));
  setWindowTitle(QStringLiteral("Modifier Ligne CI"));

  Lab_nom = placer(new QLabel(this), QStringLiteral("Lab_nom"), 60, 120, 3600, 255);
  lab_prenom = placer(new QLabel(this), QStringLiteral("lab_prenom"), 60, 390, 3600, 255);
  Lab_date_naiss = placer(new QLabel(this), QStringLiteral("Lab_date_naiss"), 60, 660, 3600, 255);
  constexpr int kHaut = 990, kPas = 330;
  // The shared fields start at kHaut and are kPas apart. The "75 %" label sits five steps lower,
  // at 990 + 5 × 330 + 30 = 2670 twips.
  placerChamps(this, 60, 2010, 1200, kHaut, kPas, QStringLiteral("Montant Indemnise:"));
  placer(new QLabel(QStringLiteral("75 %"), this), QStringLiteral("Lab75"), 3270, kHaut + 5 * kPas + 30, 480, 255);

  cmdok = placer(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("cmdok"), 240, 3060, 1500, 375);
  cmdok->setToolTip(QStringLiteral("pour enregistrer les modifications apportées à cette ligne CI"));
  cmdanul = placer(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdanul"), 1920, 3060, 1500, 375);
  cmdanul->setToolTip(
      QStringLiteral("pour fermer cette fenêtre sans enregistrer les modifications apportées à la ligne DAS"));

  // Both dates feed the default hours, so changing either one refreshes the proposal.
  ci::surSortie(MskDateArret, [this] { heuresParDefaut(); });
  ci::surSortie(MskDateReprise, [this] { heuresParDefaut(); });
  connect(cmdok, &QPushButton::clicked, this, platform::callback([this] { cmdok_Click(); }));
  connect(cmdanul, &QPushButton::clicked, this, platform::callback([this] { unload(); }));
  // Releasing on the unloaded signal covers "Fermer", the successful save and any other close
  // alike.
  connect(this, &platform::Form::unloaded, this, platform::callback([this] { ligne_.release(); }));

  // Load step.
  setSizeTwips(3800, 4090);
  Centrer_Feuille(this);
}

// Leaving the hours recomputes the indemnity at once; hours that are no
// number are left for "Enregistrer" to refuse.
void frm_modif_lnCi::heuresQuittees() {
  // Only readable hours are touched here. A negative number is clamped to 0 before the indemnity
  // is recomputed, so "-5" becomes "0".
  if (!vb::IsNumeric(TxtNbHeure->text())) return;
  if (vb::Val(TxtNbHeure->text()) < 0) TxtNbHeure->setText(QStringLiteral("0"));
  salaireQuitte();
}

void frm_modif_lnCi::cmdok_Click() {
  common::Programme& m = *common::Principal();
  frmlnCi* liste = lignes();
  // Without a lines window to refresh, nothing is checked or saved.
  if (!liste) return;
  // Errors thrown inside the body, such as the held row's refusal or a failed reading, end the
  // save before anything below them runs.
  ci::piege([&] {
    // A line another user changed or deleted: refused before any check.
    ligne_.requireSavable();
    // The stored indemnity is the one of the hours and wage as they are now.
    Calcul_Indemnite();
    // A failed check stops here with nothing written.
    if (!Valider_Saisie()) return;
    // IndemniteDuLibelle gives 0 both for a zero label and for one it cannot read, so both are
    // refused.
    if (ci::IndemniteDuLibelle(LblMontantIndemnise->text()) == 0) {
      Avertir(QStringLiteral("Erreur, montant à indemniser incorrecte"));
      return;
    }
    // This is refused only when no row is held and the lines recordset is empty at the same time.
    if (!ligne_.held() && m.Rs_LnCi.empty()) {
      Avertir(QStringLiteral("Aucun élément à modifier"));
      return;
    }
    const ci::ValeursLigne v =
        ci::ConvertirLigne(TxtNbHeure->text(), TxtMtHoraire->text(), LblMontantIndemnise->text());
    ci::LigneCi ligne;
    ligne.dateEmbauche = MskDateEmbauche->Text();
    ligne.dateArret = MskDateArret->Text();
    ligne.dateReprise = MskDateReprise->Text();
    ligne.heures = v.heures;
    ligne.salaire = v.salaire;
    ligne.indemnite = v.indemnite;
    // The held row goes along with the new values, so the save works against the row as the window
    // was opened.
    ci::ModifierLigne(m.cnx, ligne_, ligne);
    liste->Relier();
    liste->totaux();
    liste->Relier();
    // The window unloads, releasing the held row, before the success box is shown.
    unload();
    platform::MsgBox(QStringLiteral("Ligne CI modifiée avec succès!"), platform::Buttons::Ok,
                     platform::Icon::Information, common::AppTitle);
  });
}
