// The nationality list "Country.txt" into its empty table.
#include "fuzz/fuzz_support.h"
#include "registers/nationality_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& e = fuzz::env();
  e.ecrire(data, size);
  nationalite::Importer(e.entree, e.cnx);
  e.vider({"Nationalite"});
  return 0;
}
