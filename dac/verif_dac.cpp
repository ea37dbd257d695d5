#include "dac/verif_dac.h"

#include <algorithm>

#include "common/app_title.h"
#include "common/keys.h"
#include "dac/lignes_dac.h"
#include "platform/database.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
using platform::Icon;

namespace dac {

namespace {

bool sansValeur(const QVariant& v) { return vb::isNull(v); }
QString texte(const QVariant& v) { return vb::textOr(v); }
bool vide(const QVariant& v) { return sansValeur(v) || vb::Trim(texte(v)).isEmpty(); }

// The birth date as text (day/month/four-digit year); nullopt without a value.
std::optional<QString> texteDate(const QVariant& v) {
  if (sansValeur(v)) return std::nullopt;
  if (v.typeId() == QMetaType::QDate) return vb::FormatDate(v.toDate());
  const QString t = texte(v);
  if (t.isEmpty()) return std::nullopt;
  return t;
}
bool dateValide(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().isValid();
  return !sansValeur(v) && vb::IsDate(texte(v));
}

// Persons are told apart by name, first name and birth date.
QString clePersonne(const LigneVerif& l) {
  return vb::Trim(texte(l.nom)) + vb::Trim(texte(l.prenom)) + vb::Trim(texteDate(l.date_naiss).value_or(QString()));
}

// An account is tried only when it holds something that does not read as 0.
bool aEssayer(const QString& compte) { return !compte.isEmpty() && valeurNumerique(compte) != 0; }

bool compteValide(const LigneVerif& l) {
  QString ccp = vb::Trim(texte(l.num_cpt_ccp));
  if (aEssayer(ccp) && Verif_CompteCCP(ccp)) return true;
  const QString banque = vb::Trim(texte(l.num_cpt_banc));
  return aEssayer(banque) && Verif_CompteBanque(banque);
}

// The first rule a line breaks, in the order of their numbers; nullopt when
// it passes them all.
std::optional<MessageVerif> regleEnDefaut(const LigneVerif& l, bool national,
                                          const std::function<bool(const QString&)>& communeExiste) {
  const QString num = l.NumSalarie;
  const QString nom = texte(l.nom);
  const QString prenom = texte(l.prenom);
  const QString ss = QStringLiteral("le numéro de sécurité sociale de l'employé ") + nom + QStringLiteral("   ") +
                     prenom + QStringLiteral("  ");
  auto invalide = [&](const QString& debut,
                      const QString& fin = QStringLiteral("   est non valide, veuillez rectifier SVP !")) {
    return MessageVerif{debut + QStringLiteral("de l'employé  numéro :  ") + num + fin};
  };
  if (num.left(10) == QLatin1String("0000000000")) return MessageVerif{ss + QStringLiteral("est obligatoire !")};
  if (vb::Trim(num).size() != 12) return MessageVerif{ss + QStringLiteral("est non valide !")};
  if (const auto d = texteDate(l.date_naiss); d && num.left(2) != vb::Right(*d, 2))
    return MessageVerif{ss + QStringLiteral("ne concorde pas avec sa date de naissance  !")};
  if (national && sansValeur(l.NumActeNaiss))
    return MessageVerif{QStringLiteral("le numéro de l'acte de naissance de l'employé ") + nom + QStringLiteral("   ") +
                        prenom + QStringLiteral("  est obligatoire  !")};
  if (national && vb::Mid(num, 3, 4) != vb::Right(texte(l.NumActeNaiss), 4))
    return MessageVerif{ss + QStringLiteral("ou le numéro de l'acte de naissance est non valide  !")};
  if (vide(l.nom)) return invalide(QStringLiteral("Le Nom "));
  if (sansValeur(l.prenom)) return invalide(QStringLiteral("Le prenom "));
  if (vide(l.prenom)) return invalide(QStringLiteral("Le Prenom "));
  if (vide(l.PrenomPere)) return invalide(QStringLiteral("Le prenom du pére "));
  if (vide(l.NomMere)) return invalide(QStringLiteral("Le Nom de la mére "));
  if (vide(l.PrenomMere)) return invalide(QStringLiteral("Le prenom de la Mére "));
  if (sansValeur(l.profes)) return invalide(QStringLiteral("La profession "));
  if (vb::Trim(texte(l.profes)).size() < 5)
    return invalide(QStringLiteral("La profession "),
                    QStringLiteral("   est non valide (Moins de 5 caractères ! ) , veuillez rectifier SVP !"));
  if (sansValeur(l.adresse)) return invalide(QStringLiteral("L'adresse "));
  if (vb::Trim(texte(l.adresse)).size() < 15)
    return invalide(QStringLiteral("L'adresse "),
                    QStringLiteral("   est non valide (Moins de 15 caractères ! ) , veuillez rectifier SVP !"));
  if (!dateValide(l.date_naiss)) return invalide(QStringLiteral("La date de naissance "));
  if (!national) return std::nullopt;
  if (sansValeur(l.CommuneNaiss) || !communeExiste(texte(l.CommuneNaiss)))
    return MessageVerif{QStringLiteral("Le champ commune de naissance est obligatoire !")};
  if (sansValeur(l.IdNat) || texte(l.IdNat).isEmpty())
    return MessageVerif{QStringLiteral("Code nationalité non spécifié  pour l'employé :   ") + num +
                            QStringLiteral("   ") + nom + QStringLiteral("    ") + prenom,
                        Icon::Warning, QStringLiteral("Controle nationalité")};
  const double nat = valeurNumerique(texte(l.IdNat));
  if (nat < 1 || nat > 246)
    return MessageVerif{QStringLiteral("Code nationalité incorrect pour le salarié N°  :  ") + num +
                        QStringLiteral("   ") + nom + QStringLiteral("    ") + prenom};
  return std::nullopt;
}

// One duplicate-account scan: the rows taken, sorted by their account value;
// each row of a run of equal values is compared with the run's first row.
struct Balayage {
  std::function<std::optional<QString>(const LigneVerif&)> valeur;  // nullopt: the row is not taken
  QString ignoree;
  QString libelle;
};

std::optional<MessageVerif> doublon(const QList<LigneVerif>& lignes, const Balayage& b) {
  QList<std::pair<QString, QString>> rangs;  // account value, person key
  for (const LigneVerif& l : lignes)
    if (const auto v = b.valeur(l)) rangs.append({*v, clePersonne(l)});
  std::stable_sort(rangs.begin(), rangs.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
  QString precedente, clePrecedente;
  for (const auto& [valeur, cle] : rangs) {
    if (valeur == precedente && precedente != b.ignoree) {
      if (cle != clePrecedente)
        return MessageVerif{
            b.libelle + valeur + QStringLiteral("  , affecté en double, veuillez réctifier dans la table salarié SVP"),
            Icon::Critical};
      continue;
    }
    precedente = valeur;
    clePrecedente = cle;
  }
  return std::nullopt;
}

std::optional<QString> nonVide(const QVariant& v) {
  const QString t = texte(v);
  if (t.isEmpty()) return std::nullopt;
  return t;
}
std::optional<QString> fin17(const QVariant& v) {
  const QString t = texte(v);
  if (t.size() != 20) return std::nullopt;
  return t.right(17);
}

}  // namespace

double valeurNumerique(const QString& t) {
  double v = 0;
  bool chiffre = false;
  for (QChar c : t) {
    if (c == QLatin1Char(' ')) continue;
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    v = v * 10 + (c.unicode() - '0');
    chiffre = true;
  }
  return chiffre ? v : 0;
}

ResultatVerif verifierLignes(const QList<LigneVerif>& lignes,
                             const std::function<bool(const QString&)>& communeExiste) {
  ResultatVerif r;
  auto refuser = [&r](MessageVerif m) {
    r.messages.append(std::move(m));
    r.accepte = false;
    return r;
  };
  if (lignes.isEmpty()) return refuser({QStringLiteral("Pas de DAC nominative a exporté, veuillez reverifier SVP !")});

  int nationaux = 0, comptes = 0, entrees = 0, ninIncomplets = 0;
  for (const LigneVerif& l : lignes) {
    const bool national = texte(l.etranger) == QLatin1String("N");
    if (auto m = regleEnDefaut(l, national, communeExiste)) return refuser(*m);
    if (!national) continue;
    ++nationaux;
    if (texte(l.Type_ES) == QLatin1String("E")) {
      ++entrees;
      if (texte(l.NIN).contains(QLatin1Char('_'))) ++ninIncomplets;
    }
    if (compteValide(l)) ++comptes;
  }

  if (nationaux != 0) {
    const double taux = comptes * 100.0 / nationaux;
    if (taux < 90.0)
      return refuser({QStringLiteral("Votre fichier risque d'être retourné pour cause de taux de salarié avec N° "
                                     "Compte  insuffisant : ") +
                          vb::Format(taux, QStringLiteral("## ###.00")) + QStringLiteral("   %"),
                      Icon::Critical});
  }
  if (entrees != 0) {
    const double taux = ninIncomplets * 100.0 / entrees;
    if (taux >= 70.0)
      r.messages.append({QStringLiteral("Votre fichier présente un taux élevé de non renseignement du NIN  et "
                                        "supérieur à 30%   : ") +
                             vb::Format(taux, QStringLiteral("## ###.00")) + QStringLiteral("   %"),
                         Icon::Information});
  }

  const QString zeros17(17, QLatin1Char('0'));
  const Balayage balayages[] = {
      {[](const LigneVerif& l) { return nonVide(l.num_cpt_ccp); }, QString(),
       QStringLiteral("Numéro de compte CCP : ")},
      {[](const LigneVerif& l) { return nonVide(l.num_cpt_banc); }, QString(20, QLatin1Char('0')),
       QStringLiteral("Numéro de compte bancaire : ")},
      {[](const LigneVerif& l) { return fin17(l.num_cpt_banc); }, zeros17,
       QStringLiteral("Numéro de compte bancaire : ")},
      {[](const LigneVerif& l) { return fin17(l.num_cpt_ccp); }, zeros17,
       QStringLiteral("Numéro de compte CCP - RIP : ")},
  };
  for (const Balayage& b : balayages)
    if (auto m = doublon(lignes, b)) return refuser(*m);
  r.accepte = true;
  return r;
}

QList<LigneVerif> lireLignesVerif(platform::Connection& cnx, const QString& employeur, const QString& periode,
                                  int type) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select l.NumSalarie, l.Type_ES, s.nom, s.prenom, s.date_naiss, s.etranger, s.NumActeNaiss, "
                         "s.PrenomPere, s.NomMere, s.PrenomMere, s.profes, s.adresse, s.CommuneNaiss, s.NIN, "
                         "s.num_cpt_ccp, s.num_cpt_banc, s.IdNat") +
              jointureSalaries(),
          cnx, {employeur, periode, type});
  QList<LigneVerif> out;
  for (int i = 0; i < rs.recordCount(); ++i) {
    rs.setAbsolutePosition(i + 1);
    auto f = [&rs](const char* nom) { return rs.field(QString::fromLatin1(nom)); };
    LigneVerif l;
    l.NumSalarie = texte(f("NumSalarie"));
    l.Type_ES = f("Type_ES");
    l.nom = f("nom");
    l.prenom = f("prenom");
    l.date_naiss = dateLue(f("date_naiss"));
    l.etranger = f("etranger");
    l.NumActeNaiss = f("NumActeNaiss");
    l.PrenomPere = f("PrenomPere");
    l.NomMere = f("NomMere");
    l.PrenomMere = f("PrenomMere");
    l.profes = f("profes");
    l.adresse = f("adresse");
    l.CommuneNaiss = f("CommuneNaiss");
    l.NIN = f("NIN");
    l.num_cpt_ccp = f("num_cpt_ccp");
    l.num_cpt_banc = f("num_cpt_banc");
    l.IdNat = f("IdNat");
    out.append(l);
  }
  return out;
}

ResultatVerif evaluerDac(const QString& employeur, const QString& periode, int type) {
  platform::Connection& cnx = connexion();
  return verifierLignes(lireLignesVerif(cnx, employeur, periode, type), [&cnx](const QString& code) {
    return cnx.scalar(QStringLiteral("select count(*) from Commune where Code = ?"), {code}).toInt() > 0;
  });
}

bool Verif_Dac(const ResultatVerif& r) {
  for (const MessageVerif& m : r.messages)
    platform::MsgBox(m.texte, platform::Buttons::Ok, m.icone, m.titre.isEmpty() ? common::AppTitle : m.titre);
  return r.accepte;
}

bool Verif_Dac(const QString& employeur, const QString& periode, int type) {
  return Verif_Dac(evaluerDac(employeur, periode, type));
}

}  // namespace dac
