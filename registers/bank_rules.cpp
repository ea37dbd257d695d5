#include "registers/bank_rules.h"

#include "app/keys.h"
#include "platform/database.h"
#include "platform/vb_values.h"
#include "registers/employer_rules.h"

namespace vb = platform::vb;

namespace banque {

Banque Preparer(const QString& code, const QString& abreviation, const QString& designation) {
  return {code, vb::Left(employeur::RemplacerRetours(abreviation), 10),
          vb::Left(employeur::RemplacerRetours(designation), 50)};
}

bool CodeValide(const QString& code) {
  const QString c = vb::Trim(code);
  return c.size() == 3 && QueDesChiffres(c);
}

int Position(platform::Recordset& rs, const QString& code, int sauf) {
  if (rs.empty()) return 0;
  const QString cherche = vb::Trim(code);
  const int n = rs.recordCount();
  for (int i = 1; i <= n; ++i) {
    rs.setAbsolutePosition(i);
    if (i != sauf && vb::Trim(vb::textOr(rs.field(QStringLiteral("Code")))) == cherche) return i;
  }
  return 0;
}

void Ecrire(platform::Recordset& rs, const Banque& b) {
  try {
    rs.setField(QStringLiteral("Code"), b.Code);
    rs.setField(QStringLiteral("Abreviat"), b.Abreviat);
    rs.setField(QStringLiteral("Libelle"), b.Libelle);
    rs.update();
  } catch (...) {
    rs.cancelUpdate();
    throw;
  }
}

}  // namespace banque
