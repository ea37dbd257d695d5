// The four reference files of the start-up, each loaded into its empty table.
#include "app/reference_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& e = fuzz::env();
  e.ecrire(data, size);
  using app::reference::Fichier;
  for (Fichier f : {Fichier::Banques, Fichier::Communes, Fichier::Wilayas, Fichier::Metiers}) {
    platform::Recordset rs;
    app::reference::charger(f, e.entree, e.cnx, rs);
  }
  {
    // The trades rule, as the start-up runs it: on the recordset of the
    // table, which the loads above may have filled.
    platform::Recordset rs;
    rs.open(QStringLiteral("Metiers_ZUNK"), e.cnx);
    app::reference::appliquerRegleMetiers(e.entree, e.cnx, rs);
  }
  e.vider({"Banque", "Commune", "Wilaya", "Metiers_ZUNK"});
  return 0;
}
