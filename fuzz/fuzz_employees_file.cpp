// The employees file "VELMORANT SALARIE VER 1.0", inside a transaction
// rolled back afterwards, as the import window does on failure.
#include "fuzz/fuzz_support.h"
#include "registers/employee_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& e = fuzz::env();
  e.ecrire(data, size);
  platform::Recordset rs_emp, rs_sal;
  rs_emp.open(QStringLiteral("employeur"), e.cnx);
  rs_sal.open(QStringLiteral("salarie"), e.cnx);
  e.cnx.beginTrans();
  ImportSalaries lecture(e.cnx, rs_emp, rs_sal);
  lecture.importer(e.entree);
  e.cnx.rollbackTrans();
  return 0;
}
