// The employees file "VELMORANT SALARIE VER 1.0", inside a transaction
// rolled back afterwards, as the import window does on failure.
#include "fuzz/fuzz_support.h"
#include "registers/employee_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& e = fuzz::env();
  e.ecrire(data, size);
  e.cnx.beginTrans();
  ImportSalaries lecture(e.cnx);
  lecture.importer(e.entree);
  e.cnx.rollbackTrans();
  return 0;
}
