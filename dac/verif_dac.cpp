/*
 * Checks the DAC lines of an employer, period and type before export, and shows the outcome.
 * ParcoursDac takes lines one by one through examiner: it keeps the first rule a line breaks and,
 * until then, counts national employees, valid accounts, entries and incomplete NINs, and keeps a
 * fingerprint of each account value for four duplicate scans. fin refuses for no lines, a broken
 * rule, or too few accounts; it adds a NIN notice that does not refuse; then it runs the scans,
 * reading lines again through the Relire callback by their ids. verifierLignes drives it over a
 * list in memory, evaluerDac reads that list through the employee join and looks communes up, and
 * Verif_Dac shows each message and returns whether the lines were accepted.
 */
#include "dac/verif_dac.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "common/app_title.h"
#include "common/keys.h"
#include "dac/lignes_dac.h"
#include "platform/database.h"
#include "platform/long_work.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
using platform::Icon;

namespace dac {

namespace {

bool sansValeur(const QVariant& v) { return vb::isNull(v); }
QString texte(const QVariant& v) { return vb::textOr(v); }
// Empty means null, or text that is blank once trimmed.
bool vide(const QVariant& v) { return sansValeur(v) || vb::Trim(texte(v)).isEmpty(); }

// The birth date as text (day/month/four-digit year); nullopt without a value.
std::optional<QString> texteDate(const QVariant& v) {
  // A QDate value is formatted by vb::FormatDate; any other value is taken as its text.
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
  // Trimmed name, first name and date text are put end to end, with the date empty when there is
  // none.
  return vb::Trim(texte(l.nom)) + vb::Trim(texte(l.prenom)) + vb::Trim(texteDate(l.date_naiss).value_or(QString()));
}

// An account is tried only when it holds something that does not read as 0.
bool aEssayer(const QString& compte) { return !compte.isEmpty() && valeurNumerique(compte) != 0; }

// The CCP account is tried first; the bank account is tried only when the CCP account is not
// valid.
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
  // A number starting with ten zeros counts as not given.
  if (num.left(10) == QLatin1String("0000000000")) return MessageVerif{ss + QStringLiteral("est obligatoire !")};
  if (vb::Trim(num).size() != 12) return MessageVerif{ss + QStringLiteral("est non valide !")};
  // The number's first two characters must equal the last two of the birth date text. For example,
  // "07/03/1985" needs a number beginning "85".
  if (const auto d = texteDate(l.date_naiss); d && num.left(2) != vb::Right(*d, 2))
    return MessageVerif{ss + QStringLiteral("ne concorde pas avec sa date de naissance  !")};
  if (national && sansValeur(l.NumActeNaiss))
    return MessageVerif{QStringLiteral("le numéro de l'acte de naissance de l'employé ") + nom + QStringLiteral("   ") +
                        prenom + QStringLiteral("  est obligatoire  !")};
  // vb::Mid is 1-based, so characters 3 to 6 of the number must equal the last four characters of
  // the birth act number. For example, "850123…" needs an act number ending "0123".
  if (national && vb::Mid(num, 3, 4) != vb::Right(texte(l.NumActeNaiss), 4))
    return MessageVerif{ss + QStringLiteral("ou le numéro de l'acte de naissance est non valide  !")};
  if (vide(l.nom)) return invalide(QStringLiteral("Le Nom "));
  // A null first name and a blank one get different wording.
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
  // Foreign employees stop here; the commune and nationality rules apply only to national ones.
  if (!national) return std::nullopt;
  if (sansValeur(l.CommuneNaiss) || !communeExiste(texte(l.CommuneNaiss)))
    return MessageVerif{QStringLiteral("Le champ commune de naissance est obligatoire !")};
  // This refusal carries its own icon and title.
  if (sansValeur(l.IdNat) || texte(l.IdNat).isEmpty())
    return MessageVerif{QStringLiteral("Code nationalité non spécifié  pour l'employé :   ") + num +
                            QStringLiteral("   ") + nom + QStringLiteral("    ") + prenom,
                        Icon::Warning, QStringLiteral("Controle nationalité")};
  // For example, "12a" reads as 12 and "abc" reads as 0, which falls below the range and is
  // refused.
  const double nat = valeurNumerique(texte(l.IdNat));
  if (nat < 1 || nat > 246)
    return MessageVerif{QStringLiteral("Code nationalité incorrect pour le salarié N°  :  ") + num +
                        QStringLiteral("   ") + nom + QStringLiteral("    ") + prenom};
  return std::nullopt;
}

// One duplicate-account scan: the rows taken, sorted by their account value;
// each row of a run of equal values is compared with the run's first row.
// A run of the ignored value is passed over: its rows are not taken.
struct Balayage {
  std::function<std::optional<QString>(const LigneVerif&)> valeur;  // nullopt: the row is not taken
  QString ignoree;
  QString libelle;
  // A line is not taken when the scan has no value for it, or when its value equals the ignored
  // one.
  std::optional<QString> prise(const LigneVerif& l) const {
    auto v = valeur(l);
    if (v && *v == ignoree) return std::nullopt;
    return v;
  }
};

std::optional<QString> nonVide(const QVariant& v) {
  const QString t = texte(v);
  if (t.isEmpty()) return std::nullopt;
  return t;
}
// Only texts of exactly 20 characters are taken, compared by their last 17. Two accounts that
// differ only in their first three characters therefore meet in scans 2 and 3.
std::optional<QString> fin17(const QVariant& v) {
  const QString t = texte(v);
  if (t.size() != 20) return std::nullopt;
  return t.right(17);
}

constexpr int kBalayages = 4;
const Balayage* balayages() {
  static const QString zeros17(17, QLatin1Char('0'));
  static const Balayage b[kBalayages] = {
      {[](const LigneVerif& l) { return nonVide(l.num_cpt_ccp); }, QString(),
       QStringLiteral("Numéro de compte CCP : ")},
      {[](const LigneVerif& l) { return nonVide(l.num_cpt_banc); }, QString(20, QLatin1Char('0')),
       QStringLiteral("Numéro de compte bancaire : ")},
      {[](const LigneVerif& l) { return fin17(l.num_cpt_banc); }, zeros17,
       QStringLiteral("Numéro de compte bancaire : ")},
      {[](const LigneVerif& l) { return fin17(l.num_cpt_ccp); }, zeros17,
       QStringLiteral("Numéro de compte CCP - RIP : ")},
  };
  return b;
}

// A fixed seed makes the same text give the same fingerprint on every call, which the sort and the
// runs in doublon depend on.
quint64 empreinteDe(const QString& t) { return quint64(qHash(t, size_t(0x5eed))); }

}  // namespace

// Spaces are skipped and the reading stops at the first other non-digit. For example, "12 3a4"
// gives 123 and "" gives 0. aEssayer relies on this, so an account of zeros is never tried.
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

struct ParcoursDac::Impl {
  // What a line leaves for the duplicate scans.
  struct Empreintes {
    qint64 id;
    // valeurs[k] is meaningful only when bit k of prises is set.
    quint64 valeurs[kBalayages];
    quint8 prises;  // bit k: scan k takes the line
  };
  // Lines read again at a time.
  static constexpr qsizetype kLot = 256;

  std::function<bool(const QString&)> communeExiste;
  Empreinte empreinte;
  std::optional<MessageVerif> regle;  // the first rule broken
  qint64 lignes = 0, nationaux = 0, comptes = 0, entrees = 0, ninIncomplets = 0;
  std::vector<Empreintes> empreintes;

  // The smallest value held by lines of several persons, in the order of the
  // values. The lines are sorted by their value's fingerprint; the lines of
  // a run of equal fingerprints are read again and their exact values
  // compared: a value's lines are all compared with its first one's person.
  // rangs: room for every line's fingerprint, the same for the four scans
  // (taken once, it is given back whole at the end).
  using Rangs = std::vector<std::pair<quint64, quint32>>;  // the value's fingerprint, the line in walk order
  std::optional<MessageVerif> doublon(int k, const Relire& relire, Rangs& rangs) const {
    const Balayage& b = balayages()[k];
    // rangs is reused across the four scans; clear keeps its reserved room.
    rangs.clear();
    for (size_t i = 0; i < empreintes.size(); ++i)
      if (empreintes[i].prises & (1u << k)) rangs.emplace_back(empreintes[i].valeurs[k], quint32(i));
    // Pairs sort by fingerprint and then by walk index, so each run of equal fingerprints lists
    // its lines in walk order and each value's first line is its earliest one.
    std::sort(rangs.begin(), rangs.end());
    std::optional<QString> premiere;
    for (size_t debut = 0; debut < rangs.size();) {
      size_t fin = debut + 1;
      while (fin < rangs.size() && rangs[fin].first == rangs[debut].first) ++fin;
      if (fin - debut > 1) {
        // The person of each exact value's first line (usually one value: a
        // run of several is two values of the same fingerprint).
        QHash<QString, QString> personneDe;
        QVector<qint64> ids;
        const auto comparer = [&] {
          for (const LigneVerif& l : relire(ids)) {
            // A line read again whose value is not taken by this scan is skipped.
            const auto v = b.prise(l);
            if (!v) continue;
            const auto it = personneDe.constFind(*v);
            if (it == personneDe.constEnd())
              personneDe.insert(*v, clePersonne(l));
            else if (*it != clePersonne(l) && (!premiere || *v < *premiere))
              premiere = *v;
          }
          ids.clear();
        };
        for (size_t j = debut; j < fin; ++j) {
          ids << empreintes[rangs[j].second].id;
          // personneDe survives across batches, so lines in later batches are still compared with
          // the first person seen for their value.
          if (ids.size() == kLot) comparer();
        }
        if (!ids.isEmpty()) comparer();
      }
      debut = fin;
    }
    if (!premiere) return std::nullopt;
    return MessageVerif{
        b.libelle + *premiere + QStringLiteral("  , affecté en double, veuillez réctifier dans la table salarié SVP"),
        Icon::Critical};
  }
};

ParcoursDac::ParcoursDac(std::function<bool(const QString&)> communeExiste, Empreinte empreinte)
    : d_(std::make_unique<Impl>()) {
  d_->communeExiste = std::move(communeExiste);
  // Without a fingerprint function the seeded qHash is used.
  d_->empreinte = empreinte ? std::move(empreinte) : Empreinte(empreinteDe);
}

ParcoursDac::~ParcoursDac() = default;

void ParcoursDac::attendre(qint64 lignes) {
  // Room for them all at once: grown line by line, the fingerprints would be
  // copied into room twice their size.
  if (lignes > 0 && !d_->regle) d_->empreintes.reserve(size_t(lignes));
}

void ParcoursDac::examiner(const LigneVerif& l, qint64 id) {
  Impl& d = *d_;
  // After the first broken rule, later lines are neither checked nor counted.
  if (d.regle) return;
  ++d.lignes;
  const bool national = texte(l.etranger) == QLatin1String("N");
  if (auto m = regleEnDefaut(l, national, d.communeExiste)) {
    d.regle = std::move(m);
    // Assigning an empty vector frees the fingerprints' memory as well as emptying them.
    d.empreintes = {};
    return;
  }
  if (national) {
    ++d.nationaux;
    // Entries and incomplete NINs are counted among national employees only.
    if (texte(l.Type_ES) == QLatin1String("E")) {
      ++d.entrees;
      if (texte(l.NIN).contains(QLatin1Char('_'))) ++d.ninIncomplets;
    }
    if (compteValide(l)) ++d.comptes;
  }
  Impl::Empreintes e{id, {}, 0};
  for (int k = 0; k < kBalayages; ++k) {
    if (const auto v = balayages()[k].prise(l)) {
      e.valeurs[k] = d.empreinte(*v);
      e.prises |= quint8(1u << k);
    }
  }
  // A line that no scan takes leaves nothing to compare.
  if (e.prises == 0) return;
  d.empreintes.push_back(e);
}

ResultatVerif ParcoursDac::fin(const Relire& relire) {
  const Impl& d = *d_;
  ResultatVerif r;
  auto refuser = [&r](MessageVerif m) {
    r.messages.append(std::move(m));
    r.accepte = false;
    return r;
  };
  // Checks run in this order: no lines, a broken rule, the account rate, the NIN notice, then the
  // duplicate scans. Each refusal ends the check at once.
  if (d.lignes == 0) return refuser({QStringLiteral("Pas de DAC nominative a exporté, veuillez reverifier SVP !")});
  if (d.regle) return refuser(*d.regle);

  if (d.nationaux != 0) {
    // For example, 9 valid accounts out of 10 national employees gives 90.00 and passes, while 8
    // out of 9 gives 88.89 and is refused.
    const double taux = double(d.comptes) * 100.0 / double(d.nationaux);
    if (taux < 90.0)
      return refuser({QStringLiteral("Votre fichier risque d'être retourné pour cause de taux de salarié avec N° "
                                     "Compte  insuffisant : ") +
                          vb::Format(taux, QStringLiteral("## ###.00")) + QStringLiteral("   %"),
                      Icon::Critical});
  }
  if (d.entrees != 0) {
    const double taux = double(d.ninIncomplets) * 100.0 / double(d.entrees);
    // At 70% or more of entries with an incomplete NIN, a notice is added, but the lines stay
    // accepted.
    if (taux >= 70.0)
      r.messages.append({QStringLiteral("Votre fichier présente un taux élevé de non renseignement du NIN  et "
                                        "supérieur à 30%   : ") +
                             vb::Format(taux, QStringLiteral("## ###.00")) + QStringLiteral("   %"),
                         Icon::Information});
  }
  Impl::Rangs rangs;
  // One buffer sized for every fingerprint serves all four scans.
  rangs.reserve(d.empreintes.size());
  for (int k = 0; k < kBalayages; ++k) {
    // Each scan sorts every line's fingerprint: the clerk's stop is seen between them.
    platform::workStep(k, kBalayages, QStringLiteral("Contrôle des comptes en double"));
    if (auto m = d.doublon(k, relire, rangs)) return refuser(*m);
  }
  r.accepte = true;
  return r;
}

ResultatVerif verifierLignes(const QList<LigneVerif>& lignes,
                             const std::function<bool(const QString&)>& communeExiste) {
  ParcoursDac parcours(communeExiste);
  // Each line's id is its index in the list, which the Relire callback below turns back into
  // lines.
  for (qsizetype i = 0; i < lignes.size(); ++i) parcours.examiner(lignes[i], i);
  return parcours.fin([&lignes](const QVector<qint64>& ids) {
    QList<LigneVerif> out;
    for (qint64 id : ids) out << lignes[id];
    return out;
  });
}

// Lines whose employee is missing are left out by the join. Rows are walked by absolute position
// from 1.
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
    // The birth date passes through dateLue, because the join returns it as stored text.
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
    // A commune exists when at least one Commune row has that code.
    return cnx.scalar(QStringLiteral("select count(*) from Commune where Code = ?"), {code}).toInt() > 0;
  });
}

bool Verif_Dac(const ResultatVerif& r) {
  // Every message is shown in order, under AppTitle when it has no title of its own.
  for (const MessageVerif& m : r.messages)
    platform::MsgBox(m.texte, platform::Buttons::Ok, m.icone, m.titre.isEmpty() ? common::AppTitle : m.titre);
  return r.accepte;
}

bool Verif_Dac(const QString& employeur, const QString& periode, int type) {
  return Verif_Dac(evaluerDac(employeur, periode, type));
}

}  // namespace dac
