/*
 * Builds the parameterised queries for a declaration's lines and checks period codes. Every query
 * ends in the shared where clause and binds its values through valeurs in the clause's order
 * (period, employer, type); requeteTriee can then append a sort to any of them.
 */
#include "dac/declaration_dac.h"

#include <QStringList>

#include "common/main1.h"
#include "platform/vb_values.h"

namespace dac {

namespace {
// Employer numbers are compared without their surrounding blanks: a header
// may hold its number blank-filled to the column's width.
const QString kWhere = QStringLiteral(" from Ligne_Dac where Periode = ? and trim(NumEmployeur) = ? and Type_Dac = ?");

// The order must match the placeholders of kWhere.
QVariantList valeurs(const DeclarationDac& d) { return {d.periode, d.employeur, d.type}; }

const QStringList kChamps = {QStringLiteral("NumSalarie"), QStringLiteral("cpt_z"),        QStringLiteral("Assiette"),
                             QStringLiteral("NBJT"),       QStringLiteral("Type_Nbjt"),    QStringLiteral("Date_ES"),
                             QStringLiteral("Type_ES"),    QStringLiteral("NumEmployeur"), QStringLiteral("Periode"),
                             QStringLiteral("Type_Dac")};
}  // namespace

Requete requeteLignes(const DeclarationDac& d, OrdreChamps ordre) {
  // The two orders differ only in where Date_ES and Type_ES fall: after the employer, period and
  // type fields, or before them.
  const QString champs =
      ordre == OrdreChamps::Bouton
          ? QStringLiteral(
                "NumSalarie, cpt_z, Assiette, NBJT, Type_Nbjt, NumEmployeur, Periode, Type_Dac, Date_ES, Type_ES")
          : QStringLiteral(
                "NumSalarie, cpt_z, Assiette, NBJT, Type_Nbjt, Date_ES, Type_ES, NumEmployeur, Periode, Type_Dac");
  return {QStringLiteral("select ") + champs + kWhere, valeurs(d)};
}

Requete requeteRecherche(const DeclarationDac& d, const QString& debutNumero) {
  QVariantList params = valeurs(d);
  // The typed text becomes a prefix pattern: "123" matches every number beginning with 123.
  params << debutNumero + QLatin1Char('%');
  return {QStringLiteral("select NumSalarie, cpt_z, NBJT, Type_Nbjt, Assiette, NumEmployeur, Periode, Type_Dac, "
                         "Date_ES, Type_ES") +
              kWhere + QStringLiteral(" and NumSalarie like ?"),
          params};
}

std::optional<Requete> requeteTriee(const Requete& base, const QString& champ) {
  for (const QString& c : kChamps) {
    // The name is matched without case, but the SQL gets the list's own spelling, never the
    // caller's text; a name outside kChamps yields nullopt. The sort clause is appended to the end
    // of base's SQL.
    if (c.compare(champ, Qt::CaseInsensitive) != 0) continue;
    const QString nom = c == QLatin1String("cpt_z") ? QStringLiteral("ligne_dac.cpt_z") : c;
    return Requete{base.sql + QStringLiteral(" order by ") + nom, base.params};
  }
  return std::nullopt;
}

bool periodeConnue(const QString& code) {
  static const QStringList fins = {
      QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
      QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
      QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
      QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
  if (code.size() != 6) return false;
  for (int i = 0; i < 4; ++i)
    if (!code[i].isDigit() || code[i].unicode() > 127) return false;
  return fins.contains(code.right(2));
}

std::optional<std::pair<QDate, QDate>> bornes(const QString& code) {
  if (!periodeConnue(code)) return std::nullopt;
  // Bornes_Periode fills the globals DebutPeriode and FinPeriode, which are parsed next; a text
  // that does not parse as a date gives nullopt.
  Bornes_Periode(code);
  const auto debut = platform::vb::parseDate(DebutPeriode);
  const auto fin = platform::vb::parseDate(FinPeriode);
  if (!debut || !fin) return std::nullopt;
  return std::make_pair(*debut, *fin);
}

}  // namespace dac
