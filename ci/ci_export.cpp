#include "ci/ci_export.h"

#include "ci/ci_store.h"
#include "common/export_file.h"
#include "common/keys.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace ci {

namespace {

const QString kAbandon = QStringLiteral("Abandon de la génération du fichier");

[[noreturn]] void sansValeur(const QString& champ, const QString& qui) {
  throw platform::VbError(94, QStringLiteral("Le champ %1 %2 n'a pas de valeur : le fichier n'a pas été créé.")
                                  .arg(champ, qui));
}

// The plain text of a stored value, trimmed.
QString texte(const QVariant& valeur, const QString& champ, const QString& qui) {
  if (vb::isNull(valeur)) sansValeur(champ, qui);
  return vb::Trim(vb::CStr(valeur));
}

// A date column's value as day/month/year.
QString date(const QVariant& valeur, const QString& champ, const QString& qui) {
  const auto d = DateDe(valeur);
  if (!d) sansValeur(champ, qui);
  return vb::FormatDate(*d);
}

QString enregistrement(const QStringList& champs) { return champs.join(QLatin1Char(';')) + QLatin1Char(';'); }

// The first text of a record that Windows-1252 cannot hold, as the message
// that stops the export; "" when the whole record can be written.
QString nonEncodable(const QString& ligne, const QStringList& textes, const QStringList& noms, const QString& qui) {
  if (platform::encodeWindows1252(ligne)) return {};
  for (int i = 0; i < textes.size(); ++i)
    if (QString m = common::verifierEncodable(textes[i], noms[i], qui); !m.isEmpty()) return m;
  return common::verifierEncodable(ligne, QStringLiteral("?"), qui);
}

}  // namespace

EnteteExport LireEnteteExport(platform::Recordset& rs) {
  auto f = [&rs](const char* nom) { return rs.field(QString::fromLatin1(nom)); };
  EnteteExport e;
  e.reference = f("N_Identifiant");
  e.dateArret = f("date_arret");
  e.dateReprise = f("Date_reprise");
  e.montant = f("Montant_Indemnise");
  e.effectif = f("Effect_Mis_arret");
  e.chargePat = f("ChargePat");
  e.chargeCp = f("ChargeCp");
  e.chargeCi = f("ChargeCi");
  e.heures = f("HTS");
  e.compte = f("NCompteBnq");
  e.libelleAgence = f("LibAgBnq");
  e.telephone = f("Telephone");
  e.sommeCalculee = f("sum_calc");
  e.nombreCalcule = f("total_calc");
  return e;
}

std::optional<RefusExport> RefusAvantExport(const EnteteExport& e) {
  if (vb::isNull(e.compte)) return RefusExport{QStringLiteral(" Veuillez saisir le numéro de compte bancaire SVP !"), kAbandon};
  if (vb::Val(Reste_97(vb::Mid(e.compte.toString(), 4, 17))) != 0)
    return RefusExport{QStringLiteral(" Numèro de compte bancaire incorrecte  SVP !"), kAbandon};
  if (vb::isNull(e.libelleAgence)) return RefusExport{QStringLiteral("libellé agence bancaire non saisi SVP !"), kAbandon};
  if (vb::Trim(e.libelleAgence.toString()).isEmpty())
    return RefusExport{QStringLiteral("libellé agence bancaire vide SVP !"), kAbandon};
  if (vb::isNull(e.telephone) || vb::Trim(e.telephone.toString()).isEmpty())
    return RefusExport{QStringLiteral("Veuillez saisir votre numéro de telephone au niveau du masque affiliation "
                                      "employeur SVP !"),
                       kAbandon};
  if (vb::isNull(e.sommeCalculee) || vb::isNull(e.nombreCalcule))
    throw platform::VbError(94, QStringLiteral("Les totaux de cette déclaration n'ont pas encore été calculés : ouvrez "
                                               "ses lignes puis fermez-les avant d'exporter."));
  if (vb::CDbl(e.sommeCalculee) != vb::CDbl(e.montant) || vb::CDbl(e.nombreCalcule) != vb::CDbl(e.effectif))
    return RefusExport{QStringLiteral("La somme des montants brut déclarés ou le nombre d'employé saisis dans "
                                      "l'en-tête ne correspondent pas aux sommes calculées sur les lignes de cette "
                                      "déclaration CI.\r\nVerifiez vos lignes CI   SVP  !!!!"),
                       QStringLiteral(" Intérruption de génération du Bordereau de paiement")};
  return std::nullopt;
}

QString NomFichierFixe(const QString& reference) { return vb::Trim(reference) + QStringLiteral("_CI .txt"); }

QString NomFichierPropose(const QString& reference) { return vb::Trim(reference) + QStringLiteral("_CI.txt"); }

ContenuExport ContenuFichier(platform::Connection& cnx, const EnteteExport& e) {
  ContenuExport c;
  auto entete = [](const QVariant& v, const char* champ) {
    return texte(v, QString::fromLatin1(champ), QStringLiteral("de l'entête"));
  };
  const QStringList champsEntete{
      entete(e.reference, "N_Identifiant"),
      date(e.dateArret, QStringLiteral("date_arret"), QStringLiteral("de l'entête")),
      date(e.dateReprise, QStringLiteral("Date_reprise"), QStringLiteral("de l'entête")),
      entete(e.montant, "Montant_Indemnise"),
      entete(e.effectif, "Effect_Mis_arret"),
      entete(e.chargePat, "ChargePat"),
      entete(e.chargeCp, "ChargeCp"),
      entete(e.chargeCi, "ChargeCi"),
      entete(e.heures, "HTS"),
      entete(e.compte, "NCompteBnq"),
      entete(e.libelleAgence, "LibAgBnq"),
      entete(e.telephone, "Telephone"),
  };
  const QString ligneEntete = enregistrement(champsEntete);
  c.erreur = nonEncodable(ligneEntete, {champsEntete[0], champsEntete[9], champsEntete[10], champsEntete[11]},
                          {QStringLiteral("N_Identifiant"), QStringLiteral("NCompteBnq"), QStringLiteral("LibAgBnq"),
                           QStringLiteral("Telephone")},
                          QString());
  if (!c.erreur.isEmpty()) return c;
  c.lignes << kLigneMagique << ligneEntete;

  // Every line of the declaration, with its employee when there is one: a
  // line without its employee stops the export rather than being left out.
  platform::Recordset rs;
  rs.open(QStringLiteral(
              "select d.N_SecSoc, s.nom, s.prenom, s.date_naiss, s.profes, d.Date_embauche, d.date_arret, "
              "d.Date_reprise, d.Nb_Heure, d.Salaire_Horaire, d.Mt_Indemnise, s.IdFonction, s.cpt_z as present, "
              "d.Cpt_z from Detail_CI d left join salarie s on s.num_salarie = d.N_SecSoc and s.cpt_z = d.Cpt_z "
              "where d.N_Identif = ? order by d.rowid"),
          cnx, {e.reference});
  const int n = rs.recordCount();
  static const QStringList nomsTextes{QStringLiteral("N_SecSoc"), QStringLiteral("nom"), QStringLiteral("prenom"),
                                      QStringLiteral("profes"), QStringLiteral("IdFonction")};
  for (int i = 0; i < n; ++i) {
    auto v = [&rs, i](int colonne) { return rs.valueAt(i, colonne); };
    const QString numero = vb::Trim(vb::textOr(v(0)));
    if (vb::isNull(v(12))) {
      c.erreur = QStringLiteral("Le salarié %1 (compteur %2) d'une ligne de cette déclaration n'existe plus dans la "
                                "table des salariés : le fichier n'a pas été créé.")
                     .arg(numero, vb::textOr(v(13)));
      c.lignes.clear();
      return c;
    }
    const QString qui = QStringLiteral("du salarié %1").arg(numero);
    const QString profes = vb::Trim(vb::textOr(v(4)));
    QString fonction = vb::Trim(vb::textOr(v(11)));
    if (fonction.isEmpty()) fonction = QStringLiteral("0000");
    const QStringList champs{
        texte(v(0), QStringLiteral("N_SecSoc"), qui),        texte(v(1), QStringLiteral("nom"), qui),
        texte(v(2), QStringLiteral("prenom"), qui),          date(v(3), QStringLiteral("date_naiss"), qui),
        profes,                                              date(v(5), QStringLiteral("Date_embauche"), qui),
        date(v(6), QStringLiteral("date_arret"), qui),       date(v(7), QStringLiteral("Date_reprise"), qui),
        texte(v(8), QStringLiteral("Nb_Heure"), qui),        texte(v(9), QStringLiteral("Salaire_Horaire"), qui),
        texte(v(10), QStringLiteral("Mt_Indemnise"), qui),   fonction,
    };
    const QString ligne = enregistrement(champs);
    c.erreur = nonEncodable(ligne, {champs[0], champs[1], champs[2], champs[4], champs[11]}, nomsTextes, numero);
    if (!c.erreur.isEmpty()) {
      c.lignes.clear();
      return c;
    }
    c.lignes << ligne;
  }
  return c;
}

}  // namespace ci
