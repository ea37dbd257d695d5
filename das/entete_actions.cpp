// The header window's export and print-outs: read the selected header and
// the window's state, then run the commands, which need no window.
#include "das/entete_actions.h"

#include "common/programme.h"
#include "das/das_export.h"
#include "das/das_print.h"
#include "das/frmentdas.h"
#include "platform/vb_error.h"

namespace das {

namespace {

EnteteDas selectionne(const frmentdas& fenetre) {
  const std::optional<EnteteDas> e = fenetre.enteteSelectionne();
  if (!e) throw platform::VbError(platform::err::NoCurrentRecord, QStringLiteral("Aucune entête DAS sélectionnée."));
  return *e;
}

}  // namespace

// The export leaves ent_emp and rs_lndas alone: the lines window may be open
// without waiting on another declaration, and both belong to it.
void exporterDas(frmentdas& fenetre) {
  common::Programme& m = *common::Principal();
  exporterDeclaration(m.cnx, {selectionne(fenetre), fenetre.cheminFige()});
}

void imprimerEntete(frmentdas& fenetre) {
  common::Programme& m = *common::Principal();
  imprimerEnteteDeclaration(*m.cmd, m.cnx, selectionne(fenetre), m.proprietaire());
}

void imprimerLignes(frmentdas& fenetre) {
  common::Programme& m = *common::Principal();
  imprimerLignesDeclaration(*m.cmd, m.cnx, selectionne(fenetre), m.proprietaire());
}

}  // namespace das
