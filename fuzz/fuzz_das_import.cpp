// The DAS import file of version 4.0: the reader, then the import into the
// database (committed when the file goes in, rolled back otherwise).
#include "das/das_import.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& e = fuzz::env();
  const auto fichier = das_import::lire(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  das_import::importer(e.cnx, fichier, 2026);
  e.vider({"employeur", "annee", "entete_das", "ligne_das", "salarie"});
  return 0;
}
