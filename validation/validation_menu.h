#pragma once
// What the menu opens in the declaration file validation.
namespace validation {

void ouvrirValidationDas();  // "Validation du fichier DAS"
void ouvrirValidationCi();   // "Validation du Fichier Liste Nominative"
void ouvrirValidationDac();  // "Validation de la DAC NOMINATIVE"

}  // namespace validation
