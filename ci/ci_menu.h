#pragma once
// What the menu opens in the bad-weather unemployment declaration.
namespace ci {

void ouvrirTraitement();  // "Traitement CI"

}  // namespace ci
