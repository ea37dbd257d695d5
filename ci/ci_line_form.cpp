/*
 * Builds the dates, hours, wage and indemnity rows shared by the CI line windows, reads their
 * boxes into a ci::SaisieLigne, and passes that to the ci checks and the indemnity computation.
 * Leaving the wage box shows the indemnity, and leaving the hours box calls the window's own
 * heuresQuittees. Charger links the form to its lines window, whose declaration is read live and
 * is copied for use after that window closes.
 */
#include "ci/ci_line_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ci/ci_widgets.h"
#include "ci/frm_ln_ci.h"
#include "common/main1.h"
#include "platform/mask_ed_box.h"
#include "registers/register_widgets.h"

using registres::placer;

// A dialog whose title bar offers only the close button.
FicheLigneCi::FicheLigneCi(QWidget* parent, ci::FenetreLigne fenetre) : platform::Form(parent), fenetre_(fenetre) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedBorder();
}

void FicheLigneCi::placerChamps(QWidget* cadre, int gauche, int boites, int largeurBoites, int haut, int pas,
                                const QString& legendeIndemnite) {
  // Rows 0 to 5 start at haut, one every pas. The indemnity is a right-aligned label, not a box,
  // so it is placed directly, 30 below row 5, in the boxes' column and width.
  const ci::Rangees r{cadre, gauche, boites, largeurBoites, haut, pas};
  r.legende(QStringLiteral("Date Embauche :"), 0);
  MskDateEmbauche = r.date(QStringLiteral("MskDateEmbauche"), 0);
  r.legende(QStringLiteral("Date Arrêt :"), 1);
  MskDateArret = r.date(QStringLiteral("MskDateArret"), 1);
  r.legende(QStringLiteral("Date Reprise :"), 2);
  MskDateReprise = r.date(QStringLiteral("MskDateReprise"), 2);
  r.legende(QStringLiteral("Nombre heures arrêt :"), 3);
  TxtNbHeure = r.boite(new QLineEdit(cadre), QStringLiteral("TxtNbHeure"), 3);
  r.legende(QStringLiteral("Montant horaire :"), 4);
  TxtMtHoraire = r.boite(new QLineEdit(cadre), QStringLiteral("TxtMtHoraire"), 4);
  r.legende(legendeIndemnite, 5);
  LblMontantIndemnise = registres::placer(new QLabel(cadre), QStringLiteral("LblMontantIndemnise"), boites,
                                          r.y(5) + 30, largeurBoites, 255);
  LblMontantIndemnise->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  ci::surSortie(TxtMtHoraire, [this] { salaireQuitte(); });
  ci::surSortie(TxtNbHeure, [this] { heuresQuittees(); });
}

void FicheLigneCi::Charger(frmlnCi* lignes) {
  lignes_ = lignes;
  // A null window keeps the former copy. The copy lets declaration() answer once the window,
  // watched through a QPointer, is closed.
  if (lignes) declaration_ = lignes->declaration();
}

const ci::DeclarationCi& FicheLigneCi::declaration() const { return lignes_ ? lignes_->declaration() : declaration_; }

ci::SaisieLigne FicheLigneCi::saisie() const {
  return {MskDateEmbauche->Text(), MskDateArret->Text(), MskDateReprise->Text(), TxtNbHeure->text(),
          TxtMtHoraire->text()};
}

void FicheLigneCi::afficherSalarie(const QString& nom, const QString& prenom, const QString& dateNaiss) {
  Lab_nom->setText(nom);
  lab_prenom->setText(prenom);
  Lab_date_naiss->setText(dateNaiss);
}

void FicheLigneCi::Calcul_Indemnite() {
  const ci::Indemnite r = ci::Calcul_Indemnite(TxtNbHeure->text(), TxtMtHoraire->text());
  // The wage text is rewritten only when the computation changed it.
  if (r.salaire != TxtMtHoraire->text()) TxtMtHoraire->setText(r.salaire);
  LblMontantIndemnise->setText(r.libelle);
}

bool FicheLigneCi::Valider_Saisie() {
  // An exception from the checks is shown and counts as a refusal, so no line is accepted on an
  // error.
  try {
    const ci::Refus r = ci::Valider_Saisie(saisie(), declaration(), fenetre_);
    if (!r.message.isEmpty()) Avertir(r.message);
    return r.ok;
  } catch (const std::exception& e) {
    Affiche_Erreur(e);
    return false;
  }
}

void FicheLigneCi::heuresParDefaut() {
  ci::piege([this] {
    const auto heures = ci::HeuresParDefaut(MskDateArret->Text(), MskDateReprise->Text());
    // Without two valid dates there is no default, and the hours box keeps what was typed.
    if (!heures) return;
    TxtNbHeure->setText(*heures);
    heuresQuittees();
  });
}

void FicheLigneCi::salaireQuitte() {
  if (Verif_Montant(TxtMtHoraire->text())) {
    Calcul_Indemnite();
    return;
  }
  // The indemnity label keeps its former text, and the focus returns so the wage can be corrected.
  Avertir(QStringLiteral("le montant saisi est incorrecte !"));
  registres::rendreFocus(TxtMtHoraire);
}
