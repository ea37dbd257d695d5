/*
 * Sets up the window that validates a CI nominative-list file on the shared validation frame.
 * reglagesCi gathers its title, menu item, tab caption, header captions and print-out titles, and
 * the constructor hands them to the frame. For each run the frame gets a fresh CI format built
 * with the current year, and viderAvantRun puts the dates and figures back to their blanks before
 * that run fills them.
 */
#include "validation/frm_file_ci.h"

#include <QLabel>

#include "platform/ui_service.h"
#include "validation/ci_fichier.h"

namespace {

validation::ReglagesFenetre reglagesCi() {
  validation::ReglagesFenetre r;
  r.nom = QStringLiteral("FrmFileCI");
  r.titre = QStringLiteral("Validation Fichier Liste Nominative \"Chômage Intempèries\"");
  r.itemMenu = QStringLiteral("wValidListNom");
  r.ongletRejet = QStringLiteral("Erreurs Rejet Liste Nominative");
  r.aide1 = QStringLiteral("1° Onglet :") + QString(35, u' ') +
            QStringLiteral("L' impression des Erreurs de Rejet de Votre Fichier Liste Nominatuve");
  // Eleven header values, some of them long (an account of 20 digits, an
  // agency name of 30 characters, captions such as "Charge SS 26% -
  // VELMORANT"): three rows at the interface font.
  r.entetes = {{QStringLiteral("LabEmpl"), QStringLiteral("N° Employeur :")},
               {QStringLiteral("LabRef"), QStringLiteral("Réference :")},
               {QStringLiteral("LabDateArret"), QStringLiteral("Date arrêt :")},
               {QStringLiteral("LabDateReprise"), QStringLiteral("Date reprise :")},
               {QStringLiteral("LabEffectif"), QStringLiteral("Effectif :")},
               {QStringLiteral("LabMtIndemnise"), QStringLiteral("Montant indemnisé :")},
               {QStringLiteral("LabChg26"), QStringLiteral("Charge SS 26% - VELMORANT")},
               {QStringLiteral("LabCh1221"), QStringLiteral("Charge 12.21% - CP:")},
               {QStringLiteral("LabChg0375"), QStringLiteral("Charge 0.375% - CI :")},
               {QStringLiteral("LabNCompte"), QStringLiteral("N° Compte :"), 2700},
               {QStringLiteral("LanBanque"), QStringLiteral("Banque :"), 3600}};
  // The eleven header entries are split in order: the first five on the first row, the next four
  // on the second, and the account and bank on the last.
  r.entetesParRangee = {5, 4, 2};
  r.legendeTotal = QStringLiteral("Mt Total Salaires Lignes :");
  r.legendeNombre = QStringLiteral("Nb Total Salariés :");
  // Per ReglagesFormat, the run writes header messages and finding counts to LabDAS, and the
  // totals compared with the header to LabDAS2.
  r.labelMessages = QStringLiteral("LabDAS");
  r.labelComparaison = QStringLiteral("LabDAS2");
  // The CI print-outs carry the DAS titles.
  r.titreRejet = QStringLiteral("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° ");
  r.titreCorrige = QStringLiteral("LISTE DES ERREURS MODIFIEES DAS EMPLOYEUR N° ");
  return r;
}

}  // namespace

FrmFileCI::FrmFileCI(QWidget* parent) : validation::FrmValidation(reglagesCi(), parent) {}

std::unique_ptr<validation::FormatValidation> FrmFileCI::nouveauFormat() {
  // The year is taken from today's date when the format is made, so each run uses the year current
  // at that run.
  return std::make_unique<validation::ci::FormatCi>(platform::ui().today().year());
}

void FrmFileCI::viderAvantRun() {
  validation::ecrireLabel(label(QStringLiteral("LabDateArret")), QStringLiteral("__/__/___"));
  validation::ecrireLabel(label(QStringLiteral("LabDateReprise")), QStringLiteral("__/__/____"));
  // Labels are found by the objectName given in entetes, so each name here must match one listed
  // there.
  for (const char* nom : {"LabMtIndemnise", "LabEffectif", "LabChg26", "LabCh1221", "LabChg0375"})
    validation::ecrireLabel(label(QString::fromLatin1(nom)), QStringLiteral("0"));
}
