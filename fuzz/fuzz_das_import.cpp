// The DAS import file of version 4.0, as the import window reads it: the
// checking reading, then the writing one in a transaction (committed when
// the file goes in, rolled back otherwise). The reader on bytes as well.
#include "das/das_import.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& e = fuzz::env();
  const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto lu = das_import::lire(octets);
  if (lu.lignes.size() != lu.nombreLignes) std::abort();
  e.ecrire(data, size);
  const auto r = das_import::importer(e.cnx, e.entree, 2026);
  // The two readings agree: a file the reader takes whole goes in whole.
  if (r.issue == das_import::ResultatImport::Issue::Importe && (lu.erreur || r.lignes != lu.nombreLignes)) std::abort();
  e.vider({"employeur", "annee", "entete_das", "ligne_das", "salarie"});
  return 0;
}
