/*
 * Builds the queries of the lines list over `ligne_das`, always keyed by a declaration's year,
 * employer number and type, and writes lines through platform::writeKeepingRules so that the
 * database is checked again at the moment of writing. A new line goes in through an empty
 * recordset after the header, employee and other-lines rules pass. A changed line is written back
 * through the row the window holds, and the header's totals are computed again from the database
 * and stored inside the same guarded write. The look-ups read the employee's dates, the employee
 * and the employer by their keys.
 */
#include "das/ligne_das.h"

#include "das/entete_das.h"
#include "das/ligne_checks.h"
#include "platform/database.h"
#include "platform/rule_write.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"

namespace vb = platform::vb;

namespace das {

// The order matches the select list of kListe, so column i of a row in the lines list is
// kColonnesLigne[i]; requeteTriee accepts only these names.
const QStringList kColonnesLigne = {
    QStringLiteral("num_salarie"),  QStringLiteral("cpt_z"),     QStringLiteral("sal_annuel"),
    QStringLiteral("nbj_travail"),  QStringLiteral("type_dure"), QStringLiteral("num_emp"),
    QStringLiteral("annee"),        QStringLiteral("type_das"),  QStringLiteral("date_es"),
    QStringLiteral("type_date_es"), QStringLiteral("Confirme"),  QStringLiteral("MotifDuree")};

namespace {
// An empty text is stored as one, never as Null.
QString texte(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The three placeholders bind year, employer number and declaration type in that order;
// requeteRecherche appends its fourth condition after them.
const QString kListe = QStringLiteral(
    "select num_salarie, cpt_z, sal_annuel, nbj_travail, type_dure, num_emp, annee, type_das, date_es, type_date_es, "
    "Confirme, MotifDuree from ligne_das where annee = ? and num_emp = ? and type_das = ?");
}  // namespace

Requete requeteLignes(const Declaration& d) { return {kListe, {d.annee, d.num_emp, d.type}}; }

Requete requeteRecherche(const Declaration& d, const QString& debut) {
  // The typed text is used as a prefix: "12" binds "12%", so every line whose number starts with
  // 12 matches.
  return {kListe + QStringLiteral(" and num_salarie like ?"), {d.annee, d.num_emp, d.type, debut + QLatin1Char('%')}};
}

std::optional<Requete> requeteTriee(const Requete& base, const QString& champ) {
  // The field is compared without case, but the stored name c goes into the SQL, so only the
  // twelve known names reach the order-by text: "SAL_ANNUEL" gives " order by sal_annuel", "CPT_Z"
  // gives " order by ligne_das.cpt_z", and any other field gives none.
  for (const QString& c : kColonnesLigne) {
    if (c.compare(champ, Qt::CaseInsensitive) != 0) continue;
    // The two employee columns are named with their table, as the list always named them.
    const bool qualifie = c == QLatin1String("cpt_z") || c == QLatin1String("num_salarie");
    return Requete{base.sql + QStringLiteral(" order by ") + (qualifie ? QStringLiteral("ligne_das.") : QString()) + c,
                   base.params};
  }
  return std::nullopt;
}

Totaux calculerTotaux(platform::Connection& cnx, const Declaration& d) {
  // One aggregate read: the declaration's index gives its lines at once,
  // whatever search or order the lines list shows.
  platform::Recordset rs;
  rs.open(QStringLiteral("select count(*), total(sal_annuel) from ligne_das where annee = ? and num_emp = ? and "
                         "type_das = ?"),
          cnx, {d.annee, d.num_emp, d.type});
  // The select gives the count first and the sum second, so the two columns are read in reverse to
  // fill Totaux{somme, nombre}; total() gives 0.0 rather than Null when no line has a salary.
  return Totaux{rs.valueAt(0, 1).toDouble(), rs.valueAt(0, 0).toInt()};
}

bool ecrireTotaux(platform::Connection& cnx, const Declaration& d, const Totaux& t) {
  // The sum goes to sum_calc and the count to total_calc; the key then binds employer number
  // before year, unlike the select's order.
  return cnx.execute(
             QStringLiteral("update entete_das set sum_calc = ?, total_calc = ? where num_emp = ? and annee = ? "
                            "and Type = ?"),
             {t.somme, t.nombre, d.num_emp, d.annee, d.type}) > 0;
}

namespace {

void ecrireLigne(platform::Connection& cnx, const LigneDas& l) {
  // A recordset that holds no row: adding through it reads no keys.
  platform::Recordset rs;
  rs.open(QStringLiteral("select * from ligne_das where rowid = -1"), cnx);
  rs.addNew();
  // If any setField or the update throws, cancelUpdate drops the pending new row before the
  // exception goes on to the guarded write.
  try {
    rs.setField(QStringLiteral("num_salarie"), l.num_salarie);
    rs.setField(QStringLiteral("cpt_z"), l.cpt_z);
    rs.setField(QStringLiteral("annee"), l.declaration.annee);
    rs.setField(QStringLiteral("num_emp"), l.declaration.num_emp);
    rs.setField(QStringLiteral("type_das"), l.declaration.type);
    rs.setField(QStringLiteral("sal_annuel"), l.sal_annuel);
    rs.setField(QStringLiteral("nbj_travail"), l.nbj_travail);
    rs.setField(QStringLiteral("type_dure"), texte(l.type_dure));
    // date_es is written as the variant it holds, so an invalid one becomes Null, while the four
    // text columns go through texte and are stored as "" rather than Null.
    rs.setField(QStringLiteral("date_es"), l.date_es);
    rs.setField(QStringLiteral("type_date_es"), texte(l.type_date_es));
    rs.setField(QStringLiteral("Confirme"), texte(l.Confirme));
    rs.setField(QStringLiteral("MotifDuree"), texte(l.MotifDuree));
    rs.update();
  } catch (...) {
    rs.cancelUpdate();
    throw;
  }
}

}  // namespace

void ajouterLigne(platform::Connection& cnx, const LigneDas& l, const QString& dateSaisie) {
  // The rule takes the connection it is handed, not cnx, and reads the employee's dates only when
  // the guarded write runs it, after the window's questions; l and dateSaisie are captured by
  // reference and live until writeKeepingRules returns.
  const platform::WriteRule autresLignes = [&](platform::Connection& c) {
    return refusAutresLignes(datesDesLignes(c, l.declaration, l.num_salarie, l.cpt_z), dateSaisie);
  };
  platform::writeKeepingRules(
      cnx, {regleEnteteExiste(l.declaration), registres::RegleSalarieExiste(l.num_salarie, l.cpt_z), autresLignes},
      [&] { ecrireLigne(cnx, l); });
}

void modifierLigne(platform::Connection& cnx, platform::HeldRow& ligne, const Modification& m) {
  // The employee and the declaration are written back as they are.
  platform::HeldRow::Values v;
  // The five key columns are copied from the held row's own values, so the update writes them back
  // unchanged.
  for (const char* c : {"num_salarie", "type_das", "num_emp", "annee", "cpt_z"}) {
    const QString nom = QString::fromLatin1(c);
    v.append({nom, ligne.value(nom)});
  }
  v.append({QStringLiteral("sal_annuel"), m.sal_annuel});
  v.append({QStringLiteral("nbj_travail"), m.nbj_travail});
  v.append({QStringLiteral("type_dure"), texte(m.type_dure)});
  // The date and the movement are added only when set; an empty optional leaves its column out of
  // the update, so the stored value stays.
  if (m.date_es) v.append({QStringLiteral("date_es"), *m.date_es});
  if (m.type_date_es) v.append({QStringLiteral("type_date_es"), *m.type_date_es});
  v.append({QStringLiteral("Confirme"), texte(m.Confirme)});
  v.append({QStringLiteral("MotifDuree"), texte(m.MotifDuree)});
  // The declaration is rebuilt from the held row, so the header rule and the totals concern the
  // line's own declaration, whatever the window shows.
  const Declaration d{vb::textOr(ligne.value(QStringLiteral("num_emp"))), ligne.value(QStringLiteral("annee")).toInt(),
                      ligne.value(QStringLiteral("type_das")).toInt()};
  const platform::WriteRule salarie = registres::RegleSalarieExiste(
      vb::textOr(ligne.value(QStringLiteral("num_salarie"))), ligne.value(QStringLiteral("cpt_z")).toInt());
  platform::writeKeepingRules(cnx, {regleEnteteExiste(d, kEnteteDisparueModification), salarie}, [&] {
    // The totals are computed after the row's update, so they already count the new salary: lines
    // of 100 and 200, with 200 changed to 250, store 350 and 2.
    ligne.update(v);
    ecrireTotaux(cnx, d, calculerTotaux(cnx, d));
  });
}

QList<QVariant> datesDesLignes(platform::Connection& cnx, const Declaration& d, const QString& num_salarie, int cpt_z) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select date_es from ligne_das where annee = ? and num_emp = ? and type_das = ? and "
                         "num_salarie = ? and cpt_z = ?"),
          cnx, {d.annee, d.num_emp, d.type, num_salarie, cpt_z});
  QList<QVariant> out;
  const int n = rs.recordCount();
  // Each row gives one date; a Null date_es stays a Null variant, which rule 6 reads as a line
  // without date. An employee without lines gives an empty list.
  for (int i = 0; i < n; ++i) out << rs.valueAt(i, 0);
  return out;
}

std::optional<Salarie> chercherSalarie(platform::Connection& cnx, const QString& num_salarie, int cpt_z) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select nom, prenom, date_naiss, num_cpt_ccp, num_cpt_banc from salarie where num_salarie = ? "
                         "and cpt_z = ?"),
          cnx, {num_salarie, cpt_z});
  // No employee with this number and cpt_z gives none; otherwise the first row, with the birth
  // date and both accounts kept as variants so a Null survives.
  if (rs.empty()) return std::nullopt;
  return Salarie{vb::textOr(rs.valueAt(0, 0)), vb::textOr(rs.valueAt(0, 1)), rs.valueAt(0, 2), rs.valueAt(0, 3),
                 rs.valueAt(0, 4)};
}

std::optional<Employeur> chercherEmployeur(platform::Connection& cnx, const QString& num_emp) {
  platform::Recordset rs;
  // Both sides are trimmed, so an employer number stored or passed with blanks around it still
  // matches.
  rs.open(QStringLiteral("select rais_soc, adresse from employeur where trim(num_emp) = ?"), cnx, {vb::Trim(num_emp)});
  if (rs.empty()) return std::nullopt;
  return Employeur{vb::textOr(rs.valueAt(0, 0)), vb::textOr(rs.valueAt(0, 1))};
}

}  // namespace das
