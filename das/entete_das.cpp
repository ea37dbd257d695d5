/*
 * Reads, numbers, checks and writes DAS headers. enteteDe builds an EnteteDas from any field
 * reader, so a recordset row and a held row share one mapping. numeroterNouvelle and numeroModifie
 * work out a header's number from the headers of the same employer and year. ajouterEntete and
 * modifierEntete compute that number again inside writeKeepingRules, under the rules they pass, so
 * the number the window chose earlier is checked against the database at the write. aDesLignes and
 * enteteExiste, with their rule wrappers, guard line writes and header deletes.
 */
#include "das/entete_das.h"

#include "common/montant.h"
#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/rule_write.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"

namespace vb = platform::vb;

namespace das {

namespace {
// The header's fields, read through the given field reader.
template <typename Champ>
EnteteDas enteteDe(Champ&& champ) {
  // The four amounts keep their QVariant as read, so Null stays distinct from 0.
  EnteteDas e;
  e.num_emp = vb::textOr(champ(QStringLiteral("num_emp")));
  e.annee = champ(QStringLiteral("annee")).toInt();
  e.Type = champ(QStringLiteral("Type")).toInt();
  e.sum_annuel = champ(QStringLiteral("sum_annuel"));
  e.total_salarie = champ(QStringLiteral("total_salarie"));
  e.sum_calc = champ(QStringLiteral("sum_calc"));
  e.total_calc = champ(QStringLiteral("total_calc"));
  return e;
}
}  // namespace

std::optional<EnteteDas> lireEntete(platform::Recordset& rs) {
  // A position below 1 is taken as no current row, as is a closed or empty recordset.
  if (!rs.isOpen() || rs.empty() || rs.absolutePosition() < 1) return std::nullopt;
  return enteteDe([&](const QString& nom) { return rs.field(nom); });
}

std::optional<EnteteDas> lireEntete(const platform::HeldRow& ligne) {
  if (!ligne.held()) return std::nullopt;
  return enteteDe([&](const QString& nom) { return ligne.value(nom); });
}

// For example, a complementary header over types {1, 3} gets 4, and over none gets Question with 2
// for the window to ask. A principal header over {2} gets 1, and over {1, 2} gets
// PrincipaleExiste.
Numerotation numeroterNouvelle(const QList<int>& types, bool complementaire) {
  if (complementaire) {
    if (types.isEmpty()) return {IssueNumero::Question, 2};
    // Whatever the rows' order, N ends above every number met.
    int n = 1;
    for (int t : types)
      if (t >= n) n = t + 1;
    return {IssueNumero::Numero, n};
  }
  if (types.contains(1)) return {IssueNumero::PrincipaleExiste, 0};
  return {IssueNumero::Numero, 1};
}

QList<int> typesExistants(platform::Connection& cnx, const QString& num_emp, int annee) {
  platform::Recordset rs;
  // The employer number is trimmed on both sides of the comparison.
  rs.open(QStringLiteral("select Type from entete_das where trim(num_emp) = ? and annee = ?"), cnx,
          {vb::Trim(num_emp), annee});
  QList<int> out;
  const int n = rs.recordCount();
  // Values are read by index rather than by moving the cursor; a Null Type becomes 0 through
  // toInt.
  for (int i = 0; i < n; ++i) out << rs.valueAt(i, 0).toInt();
  return out;
}

QString refusNulMontants(const QString& somme, const QString& nombre) {
  return RefusNul({{QStringLiteral("Somme des salaires"), somme}, {QStringLiteral("Nombre de salariés"), nombre}});
}

std::variant<Montants, QString> verifierMontantsCreation(const QString& somme, const QString& nombre) {
  // The NUL check comes first so its refusal wins, then the sum, then the count, so the first
  // wrong box is the one named.
  if (QString nul = refusNulMontants(somme, nombre); !nul.isEmpty()) return nul;
  if (!vb::IsNumeric(somme) || vb::CDbl(somme) < 0)
    return QStringLiteral("Veuillez saisir une valeur correcte pour la somme des salaires!");
  if (QString r = RefusMontantSaisi(QStringLiteral("Somme des salaires"), somme); !r.isEmpty()) return r;
  if (!vb::IsNumeric(nombre) || vb::CInt(nombre) < 0)
    return QStringLiteral("Veuillez saisir un nombre de salariés correct!");
  const Montants m{vb::CDbl(somme), vb::CInt(nombre)};
  // One amount at zero with the other above zero is refused: 0 and 5 refuse, 0 and 0 pass, 1200.5
  // and 3 pass.
  if ((m.somme == 0 && m.nombre > 0) || (m.somme > 0 && m.nombre == 0)) return QStringLiteral("Valeurs incorrectes !");
  return m;
}

std::optional<Montants> verifierMontantsModification(const QString& somme, const QString& nombre) {
  // Unlike creation, zero is refused here too and no text is returned; the window shows its own.
  if (!vb::IsNumeric(somme) || !vb::IsNumeric(nombre)) return std::nullopt;
  const Montants m{vb::CDbl(somme), vb::CInt(nombre)};
  if (m.somme <= 0 || m.nombre <= 0) return std::nullopt;
  return m;
}

int ajouterEntete(platform::Connection& cnx, platform::Recordset& rs, const QString& num_emp, int annee,
                  bool complementaire, const Montants& m) {
  // The numbering takes the connection, so it reads the headers each time it runs: once in the
  // rule check and again inside the write.
  auto numerotation = [&](platform::Connection& c) {
    return numeroterNouvelle(typesExistants(c, num_emp, annee), complementaire);
  };
  const platform::WriteRule principale = [&](platform::Connection& c) {
    return numerotation(c).issue == IssueNumero::PrincipaleExiste ? kPrincipaleExiste : QString();
  };
  int numero = 0;
  platform::writeKeepingRules(cnx, {registres::RegleEmployeurExiste(num_emp), principale}, [&] {
    // The number is computed again inside the write, after the rules passed, so it follows any
    // header added since the window numbered it.
    numero = numerotation(cnx).numero;
    rs.addNew();
    try {
      rs.setField(QStringLiteral("annee"), annee);
      rs.setField(QStringLiteral("num_emp"), num_emp);
      rs.setField(QStringLiteral("Type"), numero);
      rs.setField(QStringLiteral("sum_annuel"), m.somme);
      // nombre is an int16_t and is widened to int for the field.
      rs.setField(QStringLiteral("total_salarie"), int(m.nombre));
      rs.update();
    } catch (...) {
      rs.cancelUpdate();
      throw;
    }
  });
  return numero;
}

bool aDesLignes(platform::Connection& cnx, const Declaration& d) {
  platform::Recordset rs;
  // num_emp is matched exactly here and in enteteExiste, with type_das holding the declaration
  // number.
  rs.open(QStringLiteral("select annee from ligne_das where num_emp = ? and annee = ? and type_das = ?"), cnx,
          {d.num_emp, d.annee, d.type});
  return !rs.empty();
}

bool enteteExiste(platform::Connection& cnx, const Declaration& d) {
  return cnx.scalar(QStringLiteral("select count(*) from entete_das where num_emp = ? and annee = ? and Type = ?"),
                    {d.num_emp, d.annee, d.type})
             .toInt() > 0;
}

platform::WriteRule regleEnteteExiste(const Declaration& d, const QString& refus) {
  // d and refus are copied into the rule. It returns empty text when the header is there and the
  // refusal otherwise.
  return [d, refus](platform::Connection& cnx) { return enteteExiste(cnx, d) ? QString() : refus; };
}

platform::WriteRule regleSansLignes(const Declaration& d) {
  return [d](platform::Connection& cnx) { return aDesLignes(cnx, d) ? kLignesDabord : QString(); };
}

std::optional<int> numeroModifie(platform::Connection& cnx, const EnteteDas& e, bool principaleAuChargement,
                                 bool complementaire) {
  // Becoming principal (neither flag) gives 1, or none when a principal header already exists.
  // Going from principal to complementary gives max(Type) + 1, so headers 1 and 2 give 3. Any
  // other case keeps e.Type.
  if (!principaleAuChargement && !complementaire) {
    platform::Recordset rs;
    rs.open(QStringLiteral("select Type from entete_das where num_emp = ? and annee = ? and Type = 1"), cnx,
            {e.num_emp, e.annee});
    if (!rs.empty()) return std::nullopt;
    return 1;
  }
  if (principaleAuChargement && complementaire) {
    const QVariant plusHaut =
        cnx.scalar(QStringLiteral("select max(Type) as type from entete_das where num_emp = ? and annee = ?"),
                   {e.num_emp, e.annee});
    // With no header at all, max is Null, and the result is 1.
    if (vb::isNull(plusHaut) || plusHaut.toString().isEmpty()) return 1;
    return plusHaut.toInt() + 1;
  }
  return e.Type;
}

int modifierEntete(platform::Connection& cnx, platform::HeldRow& ligne, const EnteteDas& e, bool principaleAuChargement,
                   bool complementaire, const Montants& m) {
  const platform::WriteRule principale = [&](platform::Connection& c) {
    if (numeroModifie(c, e, principaleAuChargement, complementaire)) return QString();
    // The rule throws itself, rather than returning text, so the box carries the information icon.
    throw platform::RuleRefusal(kPrincipaleExisteModification, platform::Icon::Information);
  };
  int numero = e.Type;
  platform::writeKeepingRules(cnx, {principale}, [&] {
    // The rule above has already thrown for the none case, so the value is present here.
    numero = *numeroModifie(cnx, e, principaleAuChargement, complementaire);
    // The header first: a header another user changed or deleted moves no line.
    ligne.update({{QStringLiteral("Type"), numero},
                  {QStringLiteral("sum_annuel"), m.somme},
                  {QStringLiteral("total_salarie"), int(m.nombre)}});
    // The lines follow their header: they are tied to it by its number.
    if (numero != e.Type)
      cnx.execute(QStringLiteral("update ligne_das set type_das = ? where num_emp = ? and annee = ? and type_das = ?"),
                  {numero, e.num_emp, e.annee, e.Type});
  });
  return numero;
}

}  // namespace das
