#pragma once
// What the menu opens in the annual salary declaration.
namespace das {

void ouvrirEntetes();    // "Traitement des DAS"
void ouvrirTransfert();  // "Transfert Lignes DAS"
void ouvrirImport();     // "Fichier salarié": the import of a DAS file

}  // namespace das
