#pragma once
// The commands of the DAS header window that act on its selected header and
// live beside it: the export ("Exporter Fichier") and the two print-outs
// ("Imprimer Entête", "Imprimer lignes DAS"). Each reads what it needs from
// the window (enteteSelectionne, cheminFige, ent_emp ...). An unexpected
// failure may be thrown: the window's handler shows it in the common error box.
class frmentdas;

namespace das {

void exporterDas(frmentdas& fenetre);
void imprimerEntete(frmentdas& fenetre);
void imprimerLignes(frmentdas& fenetre);

}  // namespace das
