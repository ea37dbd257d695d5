/*
 * Sets up the shared validation frame for DAC files. The settings give the window's names,
 * captions, tab and help texts, header labels and print titles, and nouveauFormat() hands the
 * frame the DAC format reader.
 */
#include "validation/frm_dac_valide.h"

#include <QLabel>

#include "validation/dac_fichier.h"

namespace {

validation::ReglagesFenetre reglagesDac() {
  validation::ReglagesFenetre r;
  r.nom = QStringLiteral("FrmDacValide");
  r.titre = QStringLiteral("Validation Déclaration Nominative");
  r.itemMenu = QStringLiteral("wValideDac");
  r.ongletRejet = QStringLiteral("Erreurs Rejet DAC");
  // Thirty-five blanks separate the tab number from its help text.
  r.aide1 = QStringLiteral("1° Onglet :") + QString(35, u' ') + QStringLiteral("L' impression des Erreurs de Rejet de Votre DAC");
  r.aide2 = validation::aideOngletModifications();
  r.entetes = {{QStringLiteral("LabEmpl"), QStringLiteral("N° Employeur :")},
               {QStringLiteral("LabAnn"), QStringLiteral("Période :")},
               {QStringLiteral("LabSalDAC"), QStringLiteral("Mt assiettes:")},
               {QStringLiteral("LabNbDAC"), QStringLiteral("Effectif total:")},
               {QStringLiteral("LabNbDACReel"), QStringLiteral("Effectif restant:")},
               {QStringLiteral("LabNumDAC"), QStringLiteral("Num. DAC :")}};
  r.legendeTotal = QStringLiteral("Mt Total Assiette Lignes :");
  r.legendeNombre = QStringLiteral("Nb Total employés :");
  r.labelMessages = QStringLiteral("LabDAC");
  r.labelComparaison = QStringLiteral("LabDAC2");
  r.titreRejet = QStringLiteral("LISTE DES ERREURS DE REJET DAC EMPLOYEUR N° ");
  r.titreCorrige = QStringLiteral("LISTE DES ERREURS MODIFIEES DAC EMPLOYEUR N° ");
  return r;
}

}  // namespace

// The base frame is built from the settings first, so its labels already exist when the caption is
// set.
FrmDacValide::FrmDacValide(QWidget* parent) : validation::FrmValidation(reglagesDac(), parent) {
  // The caption as designed; each run writes the one of its own labels.
  LabelTotNbSal->setText(QStringLiteral("Nb Total Employés:"));
}

// Each call returns a new format object, owned by the caller.
std::unique_ptr<validation::FormatValidation> FrmDacValide::nouveauFormat() {
  return std::make_unique<validation::dac::FormatDac>();
}
