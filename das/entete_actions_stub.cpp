// Stand-ins until the export and the two print-outs are built: the buttons
// do nothing.
#include "das/entete_actions.h"

namespace das {

void exporterDas(frmentdas&) {}
void imprimerEntete(frmentdas&) {}
void imprimerLignes(frmentdas&) {}

}  // namespace das
