/*
 * Rules of the employer register: number format and length checks that return a refusal text
 * (empty when accepted), key computation, and guards over the DAS, CI and DAC headers. Both writes
 * go through platform::writeKeepingRules with WriteRules, each returning "" to pass or a message.
 * Adding keeps num_emp free. Changing also refuses a new number while declarations name the former
 * one. Both writes set the same five columns.
 */
#include "registers/employer_rules.h"

#include "common/keys.h"
#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace employeur {

QString SansBlancs(const QString& texte) {
  QString s = texte;
  // Only the space character is removed; tabs and other whitespace stay.
  s.remove(QLatin1Char(' '));
  return s;
}

std::optional<QString> Cle(const QString& numero) {
  try {
    // Any std::exception from Cle_SS becomes nullopt, so a number the key function rejects gives
    // no key instead of an error.
    return Cle_SS(vb::Trim(numero));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool CleCorrecte(const QString& numero, const QString& cle) {
  auto k = Cle(numero);
  // Without a computable key the answer is false, so no key matches an invalid number.
  return k && *k == cle;
}

QString RefusNumero(const QString& numero) {
  if (vb::Trim(numero).isEmpty())
    return QStringLiteral("Veuillez saisir le numéro employeur SVP : il est obligatoire.");
  // The size is checked on the untrimmed text, so "1234567 " or " 12345678" is refused; the trim
  // only serves the message.
  if (numero.size() != 8 || !QueDesChiffres(numero))
    return QStringLiteral(
               "Le numéro employeur « %1 » est incorrect : il doit comporter exactement 8 chiffres, "
               "sans blanc.")
        .arg(vb::Trim(numero));
  return {};
}

bool ADesEntetesDas(platform::Connection& cnx, const QString& numero) {
  // Both sides are trimmed, so blanks padding the stored num_emp do not hide a header.
  const QVariant n =
      cnx.scalar(QStringLiteral("select count(*) from entete_das where trim(num_emp) = ?"), {vb::Trim(numero)});
  return n.toInt() > 0;
}

platform::WriteRule RegleSansEntetesDas(const QString& numero) {
  return [numero](platform::Connection& cnx) {
    if (!ADesEntetesDas(cnx, numero)) return QString();
    return QStringLiteral("Il existe une ou plusieurs en-têtes DAS pour cet employeur, supprimez les d'abord");
  };
}

namespace {
// Whether a DAS, CI or DAC header names the employer.
bool nommeParDesDeclarations(platform::Connection& cnx, const QString& numero) {
  if (ADesEntetesDas(cnx, numero)) return true;
  const struct {
    const char* table;
    const char* colonne;
  } autres[] = {{"Entete_CI", "N_employeur"}, {"Entete_Dac", "NumEmployeur"}};
  for (const auto& t : autres) {
    const QString table = QString::fromLatin1(t.table);
    // The CI and DAC header tables count only when they exist; the DAS table is queried without
    // this check.
    if (!cnx.tableExists(table)) continue;
    const QString sql =
        QStringLiteral("select count(*) from %1 where trim(%2) = ?").arg(table, QString::fromLatin1(t.colonne));
    if (cnx.scalar(sql, {vb::Trim(numero)}).toInt() > 0) return true;
  }
  return false;
}
}  // namespace

QString RefusChangementNumero(platform::Connection& cnx, const QString& ancien, const QString& nouveau) {
  // A number unchanged after trimming passes without any query. Otherwise the former number is
  // looked up, since the declarations carry that one.
  if (vb::Trim(nouveau) == vb::Trim(ancien) || !nommeParDesDeclarations(cnx, ancien)) return {};
  return QStringLiteral(
      "Des déclarations (DAS, CI ou DAC) portent le numéro de cet employeur : son numéro ne peut pas être modifié.");
}

QString RefusNul(const Employeur& e) {
  return ::RefusNul({{QStringLiteral("N° Employeur"), e.num_emp},
                     {QStringLiteral("Raison sociale"), e.rais_soc},
                     {QStringLiteral("Adresse"), e.adresse},
                     {QStringLiteral("Téléphone"), e.tel},
                     {QStringLiteral("e-mail"), e.mail}});
}

QString TropLong(const Employeur& e) {
  struct Colonne {
    const QString* valeur;
    int largeur;
    const char* nom;
  };
  const Colonne colonnes[] = {{&e.num_emp, 8, "le numéro employeur"},
                              {&e.rais_soc, 40, "la raison sociale"},
                              {&e.adresse, 50, "l'adresse"},
                              {&e.tel, 10, "le numéro de téléphone"},
                              {&e.mail, 40, "l'adresse e-mail"}};
  // The first column over its width, in this order, gives the message. For example, an
  // 11-character phone gives "…le numéro de téléphone ne doit pas dépasser 10 caractères".
  for (const auto& c : colonnes)
    if (c.valeur->size() > c.largeur)
      return QStringLiteral("Texte trop long : %1 ne doit pas dépasser %2 caractères")
          .arg(QString::fromUtf8(c.nom))
          .arg(c.largeur);
  return {};
}

void Ecrire(platform::Recordset& rs, const Employeur& e) {
  // The column map here is the same one the held-row Ecrire below writes, including the
  // capitalised "Mail".
  registres::Ecrire(rs, {{QStringLiteral("num_emp"), e.num_emp},
                         {QStringLiteral("rais_soc"), e.rais_soc},
                         {QStringLiteral("adresse"), e.adresse},
                         {QStringLiteral("tel"), e.tel},
                         {QStringLiteral("Mail"), e.mail}});
}

void Ajouter(platform::Connection& cnx, platform::Recordset& rs, const Employeur& e) {
  platform::writeKeepingRules(cnx,
                              {registres::RegleCleLibre(QStringLiteral("employeur"), QStringLiteral("num_emp"),
                                                        e.num_emp, QString(), kNumeroExiste)},
                              [&] {
                                // The new row is added and filled only inside the write handed to
                                // writeKeepingRules, together with the rule.
                                rs.addNew();
                                Ecrire(rs, e);
                              });
}

void Ecrire(platform::Connection& cnx, platform::HeldRow& ligne, const Employeur& e) {
  // Read from the held row before the write replaces num_emp, so that both rules compare against
  // the stored number.
  const QString ancien = vb::textOr(ligne.value(QStringLiteral("num_emp")));
  // Captures the old and new numbers by value, so the rule still holds them when writeKeepingRules
  // runs it.
  const platform::WriteRule numeroGarde = [ancien, nouveau = e.num_emp](platform::Connection& c) {
    return RefusChangementNumero(c, ancien, nouveau);
  };
  platform::writeKeepingRules(
      cnx,
      {numeroGarde, registres::RegleCleLibre(QStringLiteral("employeur"), QStringLiteral("num_emp"), e.num_emp, ancien,
                                             kNumeroExisteModification)},
      [&] {
        registres::Ecrire(ligne, {{QStringLiteral("num_emp"), e.num_emp},
                                  {QStringLiteral("rais_soc"), e.rais_soc},
                                  {QStringLiteral("adresse"), e.adresse},
                                  {QStringLiteral("tel"), e.tel},
                                  {QStringLiteral("Mail"), e.mail}});
      });
}

}  // namespace employeur
