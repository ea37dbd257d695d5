/*
 * Holds the bank register's rules without widgets: preparing typed values, refusing NULs and
 * malformed codes, and writing rows. Ajouter and the HeldRow overload of Ecrire both go through
 * platform::writeKeepingRules with a registres::RegleCleLibre on `Code`. The code is therefore
 * checked over the table as the row is written, not only against the list in memory.
 */
#include "registers/bank_rules.h"

#include "common/keys.h"
#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace banque {

Banque Preparer(const QString& code, const QString& abreviation, const QString& designation) {
  // For example, an abbreviation typed as twelve characters on one line keeps its first ten; a
  // designation over two lines becomes one line with a blank at the break.
  return {code, vb::Left(registres::RemplacerRetours(abreviation), 10),
          vb::Left(registres::RemplacerRetours(designation), 50)};
}

QString RefusNul(const Banque& b) {
  // Each entry pairs a caption with the value, so the refusal can name the field that holds the
  // NUL.
  return ::RefusNul({{QStringLiteral("Code"), b.Code},
                     {QStringLiteral("Abréviation"), b.Abreviat},
                     {QStringLiteral("Désignation"), b.Libelle}});
}

bool CodeValide(const QString& code) {
  // " 012 " trims to "012" and passes; "12_" has three characters but fails QueDesChiffres, and
  // "12" fails the size test.
  const QString c = vb::Trim(code);
  return c.size() == 3 && QueDesChiffres(c);
}

void Ecrire(platform::Recordset& rs, const Banque& b) {
  registres::Ecrire(rs, {{QStringLiteral("Code"), b.Code},
                         {QStringLiteral("Abreviat"), b.Abreviat},
                         {QStringLiteral("Libelle"), b.Libelle}});
}

void Ajouter(platform::Connection& cnx, platform::Recordset& rs, const Banque& b) {
  // The empty old code means that any existing row with this code refuses a new bank; the writer
  // runs only when the rule lets it.
  platform::writeKeepingRules(
      cnx, {registres::RegleCleLibre(QStringLiteral("Banque"), QStringLiteral("Code"), b.Code, QString(), kCodeExiste)},
      [&] {
        rs.addNew();
        Ecrire(rs, b);
      });
}

void Ecrire(platform::Connection& cnx, platform::HeldRow& ligne, const Banque& b) {
  // The stored code is read before writing and passed as the old code, so keeping the same code is
  // not refused as a duplicate of itself.
  const QString ancien = vb::textOr(ligne.value(QStringLiteral("Code")));
  platform::writeKeepingRules(cnx,
                              {registres::RegleCleLibre(QStringLiteral("Banque"), QStringLiteral("Code"), b.Code,
                                                        ancien, kCodeExisteModification)},
                              [&] {
                                registres::Ecrire(ligne, {{QStringLiteral("Code"), b.Code},
                                                          {QStringLiteral("Abreviat"), b.Abreviat},
                                                          {QStringLiteral("Libelle"), b.Libelle}});
                              });
}

}  // namespace banque
