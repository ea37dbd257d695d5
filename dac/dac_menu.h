#pragma once
// What the menu opens in the nominative declaration.
namespace dac {

void ouvrirTraitement();  // "Traitement Déclaration Nominative"
void ouvrirTransfert();   // "Transfert Ligne Dac"

}  // namespace dac
