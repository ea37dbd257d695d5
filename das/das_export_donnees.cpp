#include "das/das_export_donnees.h"

#include "platform/database.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace das {

namespace {

// The employee's columns are aliased: the join's own column types are those
// of ligne_das only, and every salarie column is read as stored.
const QString kLignesJointes = QStringLiteral(
    "select l.num_salarie, l.cpt_z, l.sal_annuel, l.nbj_travail, l.type_dure, l.date_es, l.type_date_es, "
    "l.Confirme, l.MotifDuree, s.Num_Salarie as s_present, s.nom as s_nom, s.prenom as s_prenom, s.sf as s_sf, "
    "s.SEXE as s_sexe, s.date_naiss as s_date_naiss, s.lieu_naiss as s_lieu_naiss, s.adresse as s_adresse, "
    "s.profes as s_profes, s.IdFonction as s_idfonction, s.PrenomPere as s_prenompere, s.NomMere as s_nommere, "
    "s.PrenomMere as s_prenommere, s.NIN as s_nin, s.ville as s_ville, s.c_postal as s_c_postal, "
    "s.presume as s_presume, s.etranger as s_etranger, s.num_cpt_ccp as s_ccp, s.num_cpt_banc as s_banc, "
    "s.banque as s_banque, s.NumActeNaiss as s_acte, s.agence_banque as s_agence, s.Telephone as s_tel, "
    "s.Email as s_email, s.CinNumber as s_cin, s.IdNat as s_idnat "
    "from ligne_das l left join salarie s on s.cpt_z = l.cpt_z and s.Num_Salarie = l.num_salarie "
    "where l.num_emp = ? and l.annee = ? and l.type_das = ? order by l.rowid");

}  // namespace

std::vector<LigneJointe> lireLignesJointes(platform::Connection& cnx, const EnteteDas& entete) {
  platform::Recordset rs;
  rs.open(kLignesJointes, cnx, {entete.num_emp, entete.annee, entete.Type});
  const int n = rs.recordCount();
  std::vector<LigneJointe> lignes(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    LigneJointe& l = lignes[static_cast<size_t>(r)];
    int c = 0;
    auto v = [&]() { return rs.valueAt(r, c++); };
    l.num_salarie = v();
    l.cpt_z = v();
    l.sal_annuel = v();
    l.nbj_travail = v();
    l.type_dure = v();
    l.date_es = v();
    l.type_date_es = v();
    l.Confirme = v();
    l.MotifDuree = v();
    l.salariePresent = !vb::isNull(v());
    l.nom = v();
    l.prenom = v();
    l.sf = v();
    l.SEXE = v();
    l.date_naiss = v();
    l.lieu_naiss = v();
    l.adresse = v();
    l.profes = v();
    l.IdFonction = v();
    l.PrenomPere = v();
    l.NomMere = v();
    l.PrenomMere = v();
    l.NIN = v();
    l.ville = v();
    l.c_postal = v();
    l.presume = v();
    l.etranger = v();
    l.num_cpt_ccp = v();
    l.num_cpt_banc = v();
    l.banque = v();
    l.NumActeNaiss = v();
    l.agence_banque = v();
    l.Telephone = v();
    l.Email = v();
    l.CinNumber = v();
    l.IdNat = v();
  }
  return lignes;
}

namespace {
// "yyyy-MM-dd" read by hand: the database's date text, met once or twice on
// every line of a declaration.
QDate dateIso(const QString& t) {
  if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
  int chiffres[8];
  int n = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return {};
    chiffres[n++] = c - u'0';
  }
  const int annee = chiffres[0] * 1000 + chiffres[1] * 100 + chiffres[2] * 10 + chiffres[3];
  return QDate(annee, chiffres[4] * 10 + chiffres[5], chiffres[6] * 10 + chiffres[7]);
}
}  // namespace

QDate dateDe(const QVariant& valeur) {
  if (vb::isNull(valeur)) return {};
  if (valeur.typeId() == QMetaType::QDate) return valeur.toDate();
  if (valeur.typeId() == QMetaType::QDateTime) return valeur.toDateTime().date();
  const QString texte = valeur.toString();
  const QDate iso = dateIso(texte);
  if (iso.isValid()) return iso;
  return vb::parseDate(texte).value_or(QDate());
}

QString texteDate(const QVariant& valeur) {
  const QDate d = dateDe(valeur);
  if (!d.isValid()) return QString();
  int annee = 0, mois = 0, jour = 0;
  d.getDate(&annee, &mois, &jour);
  if (annee < 1000 || annee > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
  const char16_t texte[10] = {
      char16_t(u'0' + jour / 10),    char16_t(u'0' + jour % 10),        u'/',
      char16_t(u'0' + mois / 10),    char16_t(u'0' + mois % 10),        u'/',
      char16_t(u'0' + annee / 1000), char16_t(u'0' + annee / 100 % 10), char16_t(u'0' + annee / 10 % 10),
      char16_t(u'0' + annee % 10)};
  return QString::fromUtf16(texte, 10);
}

QString confirmeEcrit(const QVariant& v) {
  if (vb::isNull(v)) return QStringLiteral("N");
  const QString t = v.toString();
  return t.isEmpty() ? QStringLiteral(" ") : t.left(1);
}

QStringView rognee(QStringView t) {
  qsizetype debut = 0, fin = t.size();
  while (debut < fin && t[debut] == u' ') ++debut;
  while (fin > debut && t[fin - 1] == u' ') --fin;
  return t.mid(debut, fin - debut);
}

namespace {
// Two numbers as their default text form writes them (15 significant digits).
bool differe15(const QVariant& a, const QVariant& b) {
  return QString::number(vb::CDbl(a), 'g', 15) != QString::number(vb::CDbl(b), 'g', 15);
}
}  // namespace

bool totauxDifferent(const EnteteDas& e) {
  // Both pairs are read before either is compared: a Null anywhere stops.
  const bool somme = differe15(e.sum_calc, e.sum_annuel);
  const bool nombre = differe15(e.total_calc, e.total_salarie);
  return somme || nombre;
}

}  // namespace das
