#include "registers/bank_rules.h"

#include "common/keys.h"
#include "common/text_checks.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace banque {

Banque Preparer(const QString& code, const QString& abreviation, const QString& designation) {
  return {code, vb::Left(registres::RemplacerRetours(abreviation), 10),
          vb::Left(registres::RemplacerRetours(designation), 50)};
}

QString RefusNul(const Banque& b) {
  return ::RefusNul({{QStringLiteral("Code"), b.Code},
                     {QStringLiteral("Abréviation"), b.Abreviat},
                     {QStringLiteral("Désignation"), b.Libelle}});
}

bool CodeValide(const QString& code) {
  const QString c = vb::Trim(code);
  return c.size() == 3 && QueDesChiffres(c);
}

void Ecrire(platform::Recordset& rs, const Banque& b) {
  registres::Ecrire(rs, {{QStringLiteral("Code"), b.Code},
                         {QStringLiteral("Abreviat"), b.Abreviat},
                         {QStringLiteral("Libelle"), b.Libelle}});
}

void Ecrire(platform::HeldRow& ligne, const Banque& b) {
  registres::Ecrire(ligne, {{QStringLiteral("Code"), b.Code},
                            {QStringLiteral("Abreviat"), b.Abreviat},
                            {QStringLiteral("Libelle"), b.Libelle}});
}

}  // namespace banque
