#include "registers/employer_rules.h"

#include "common/keys.h"
#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace employeur {

QString SansBlancs(const QString& texte) {
  QString s = texte;
  s.remove(QLatin1Char(' '));
  return s;
}

std::optional<QString> Cle(const QString& numero) {
  try {
    return Cle_SS(vb::Trim(numero));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool CleCorrecte(const QString& numero, const QString& cle) {
  auto k = Cle(numero);
  return k && *k == cle;
}

QString RefusNumero(const QString& numero) {
  if (vb::Trim(numero).isEmpty())
    return QStringLiteral("Veuillez saisir le numéro employeur SVP : il est obligatoire.");
  if (numero.size() != 8 || !QueDesChiffres(numero))
    return QStringLiteral(
               "Le numéro employeur « %1 » est incorrect : il doit comporter exactement 8 chiffres, "
               "sans blanc.")
        .arg(vb::Trim(numero));
  return {};
}

bool ADesEntetesDas(platform::Connection& cnx, const QString& numero) {
  const QVariant n =
      cnx.scalar(QStringLiteral("select count(*) from entete_das where trim(num_emp) = ?"), {vb::Trim(numero)});
  return n.toInt() > 0;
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
  for (const auto& c : colonnes)
    if (c.valeur->size() > c.largeur)
      return QStringLiteral("Texte trop long : %1 ne doit pas dépasser %2 caractères")
          .arg(QString::fromUtf8(c.nom))
          .arg(c.largeur);
  return {};
}

void Ecrire(platform::Recordset& rs, const Employeur& e) {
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
                                rs.addNew();
                                Ecrire(rs, e);
                              });
}

void Ecrire(platform::Connection& cnx, platform::HeldRow& ligne, const Employeur& e) {
  const QString ancien = vb::textOr(ligne.value(QStringLiteral("num_emp")));
  platform::writeKeepingRules(cnx,
                              {registres::RegleCleLibre(QStringLiteral("employeur"), QStringLiteral("num_emp"),
                                                        e.num_emp, ancien, kNumeroExisteModification)},
                              [&] {
                                registres::Ecrire(ligne, {{QStringLiteral("num_emp"), e.num_emp},
                                                          {QStringLiteral("rais_soc"), e.rais_soc},
                                                          {QStringLiteral("adresse"), e.adresse},
                                                          {QStringLiteral("tel"), e.tel},
                                                          {QStringLiteral("Mail"), e.mail}});
                              });
}

}  // namespace employeur
