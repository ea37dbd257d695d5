/*
 * Runs the database steps of DAC headers and lines on the program's connection, every value bound
 * rather than pasted into the text. calculerTotaux reads a declaration's lines once, forward,
 * summing the amounts exactly in ten-thousandths and counting lines and entries; ecrireTotaux then
 * stores those figures in the header found by its key. ajouterEntete, ajouterLigne and
 * modifierLigne hand platform::writeKeepingRules a list of rules together with their write step.
 * Those rules read the database again through the connection they are given, so a refusal reflects
 * what other copies have done since the window checked.
 */
#include "dac/lignes_dac.h"

#include <cmath>

#include "common/montant.h"
#include "common/programme.h"
#include "platform/column_reading.h"
#include "platform/database.h"
#include "platform/forward_recordset.h"
#include "platform/long_work.h"
#include "platform/rule_write.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"

namespace vb = platform::vb;

namespace dac {

namespace {
// The placeholders take the line's key in the order valeursCle gives it. Only the column is
// trimmed, so the bound employer must already be without blanks to match.
const QString kCleLigne =
    QStringLiteral(" where NumSalarie = ? and cpt_z = ? and Periode = ? and Type_Dac = ? and trim(NumEmployeur) = ?");

// The order must follow kCleLigne's placeholders: employee, cpt_z, period, type, employer.
QVariantList valeursCle(const CleLigne& c) {
  return {c.num, c.cpt, c.declaration.periode, c.declaration.type, c.declaration.employeur};
}

// Any unit other than Heures, Aucune included, is stored as "J", and any movement other than
// Sortie as "E". modifierLigne writes the same mapping.
void ecrireValeurs(platform::Recordset& rs, const Verdict& v, UniteDuree unite, Mouvement mouvement) {
  rs.setField(QStringLiteral("Assiette"), v.assiette);
  rs.setField(QStringLiteral("NBJT"), v.duree);
  rs.setField(QStringLiteral("Type_Nbjt"), unite == UniteDuree::Heures ? QStringLiteral("H") : QStringLiteral("J"));
  rs.setField(QStringLiteral("Type_ES"), mouvement == Mouvement::Sortie ? QStringLiteral("S") : QStringLiteral("E"));
  rs.setField(QStringLiteral("Date_ES"), v.date);
}
}  // namespace

platform::Connection& connexion() { return common::Principal()->cnx; }

QString jointureSalaries() {
  return QStringLiteral(
      " from Ligne_Dac l inner join salarie s on s.cpt_z = l.cpt_z and s.num_salarie = l.NumSalarie "
      "where trim(l.NumEmployeur) = ? and l.Periode = ? and l.Type_Dac = ? order by l.rowid");
}

// Only text values are converted, and only their first ten characters are read as yyyy-MM-dd. For
// example, "1985-03-07 00:00:00" gives 7 March 1985, while "07/03/1985" or any non-text value
// comes back unchanged.
QVariant dateLue(const QVariant& valeur) {
  if (valeur.typeId() != QMetaType::QString) return valeur;
  const QDate d = QDate::fromString(valeur.toString().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? QVariant(d) : valeur;
}

std::optional<qint64> dixMill(double montant) { return MontantEnDixMilliemes(montant); }

TotauxDac calculerTotaux(platform::Connection& cnx, const DeclarationDac& d) {
  platform::ForwardRecordset rs;
  rs.open(QStringLiteral("select Assiette, Type_ES, NumSalarie from Ligne_Dac where Periode = ? and "
                         "trim(NumEmployeur) = ? and Type_Dac = ? order by rowid"),
          cnx, {d.periode, d.employeur, d.type});
  // The amounts as a recordset reads them, by the column's declared type.
  const platform::ColumnReading montantLu(QStringLiteral("Currency"));
  // The amounts are read through montantLu, so each value is the currency the column keeps, not
  // the raw driver value.
  TotauxDac t;
  while (rs.next()) {
    ++t.lignes;
    // Three columns a line: a step every few thousand lines is still many a second.
    if (t.lignes % 4096 == 0)
      platform::workStep(t.lignes, 0, QStringLiteral("Contrôle des totaux : %1 lignes lues").arg(t.lignes));
    const QVariant montant = montantLu(rs.value(0));
    // Once horsLimite is set, no further amount is summed, but the lines and entries are still
    // counted. The sum then holds only the amounts before the one that failed.
    if (!vb::isNull(montant) && !t.horsLimite) {
      const auto d = dixMill(montant.toDouble());
      // An amount that has no ten-thousandths form, or one that would overflow the running sum, is
      // recorded and ends the summing.
      if (!d || !AjouterSansDebordement(t.assietteDixMill, *d)) {
        t.horsLimite = montant.toDouble();
      } else if (!t.horsCentime && !MontantEnCentimes(montant.toDouble())) {
        t.horsCentime = montant.toDouble();
        t.salarieHorsCentime = vb::Trim(vb::textOr(rs.value(2)));
      }
    }
    // Entries are counted on every line, whatever its amount, including a null one.
    if (vb::textOr(rs.value(1)) == QLatin1String("E")) ++t.presents;
  }
  return t;
}

// Effectif_Calc receives the line count as currency, and Assiette_Calc the exact sum divided back,
// e.g. 1234500 ten-thousandths gives 123.45. The result is true when at least one header row was
// updated.
bool ecrireTotaux(platform::Connection& cnx, const DeclarationDac& d, const TotauxDac& t) {
  // By the header's key: a recordset's row may be stale.
  return cnx.execute(QStringLiteral("update Entete_Dac set Assiette_Calc = ?, Effectif_Reel = ?, Effectif_Calc = ? "
                                    "where trim(NumEmployeur) = ? and Periode = ? and Type_Dac = ?"),
                     {vb::CCur(t.assiette()), t.presents, vb::CCur(double(t.lignes)), d.employeur, d.periode, d.type}) >
         0;
}

// The position is 1-based and is put back only when it still exists after requery. For example, a
// list on row 5 of 5 that loses a row now counts 4, so it stays where requery left it.
void relire(platform::Recordset& rs) {
  if (!rs.isOpen()) return;
  const int position = rs.absolutePosition();
  rs.requery();
  if (position >= 1 && position <= rs.recordCount()) rs.setAbsolutePosition(position);
}

// Walks rows 1 to recordCount by absolute position; the type is read as an integer.
QVector<CleEntete> lireEntetes(platform::Connection& cnx) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select NumEmployeur, Periode, Type_Dac from Entete_Dac"), cnx);
  QVector<CleEntete> out;
  for (int i = 1; i <= rs.recordCount(); ++i) {
    rs.setAbsolutePosition(i);
    out.append({vb::textOr(rs.field(0)), vb::textOr(rs.field(1)), rs.field(2).toInt()});
  }
  return out;
}

int ajouterEntete(platform::Connection& cnx, platform::Recordset& rs, const QString& employeur, const QString& periode,
                  bool complementaire, const ValeursDeclarees& v) {
  // Each call reads every header again through the connection it is given, so the principal rule
  // and the numbering at the write both see the database as it is at that moment.
  auto numerotation = [&](platform::Connection& c) {
    return numeroDac(lireEntetes(c), employeur, periode, complementaire);
  };
  const platform::WriteRule principale = [&](platform::Connection& c) {
    return numerotation(c).issue == Numerotation::Issue::PrincipaleExiste ? kPrincipaleExiste : QString();
  };
  int numero = 0;
  // The employer rule is listed before the principal one. If a rule refuses or the write throws,
  // the exception passes on and no number is returned.
  platform::writeKeepingRules(cnx, {registres::RegleEmployeurExiste(employeur), principale}, [&] {
    numero = numerotation(cnx).numero;
    rs.addNew();
    rs.setField(QStringLiteral("Periode"), periode);
    rs.setField(QStringLiteral("NumEmployeur"), employeur);
    rs.setField(QStringLiteral("Type_Dac"), numero);
    rs.setField(QStringLiteral("Assiette"), v.assiette);
    rs.setField(QStringLiteral("Effectif_total"), v.effectif);
    rs.setField(QStringLiteral("Effectif_Reel"), 0);
    // cancelUpdate drops the half-filled new row from the shared list before the failure is passed
    // on.
    try {
      rs.update();
    } catch (...) {
      rs.cancelUpdate();
      throw;
    }
  });
  return numero;
}

bool aDesLignes(platform::Connection& cnx, const DeclarationDac& d) {
  return cnx.scalar(QStringLiteral("select count(*) from Ligne_Dac where trim(NumEmployeur) = ? and Periode = ? and "
                                   "Type_Dac = ?"),
                    {d.employeur, d.periode, d.type})
             .toInt() > 0;
}

// d is captured by value, so the rule can run after the caller's declaration has gone. An empty
// text lets the delete go on.
platform::WriteRule regleSansLignes(const DeclarationDac& d) {
  return [d](platform::Connection& cnx) {
    if (!aDesLignes(cnx, d)) return QString();
    return QStringLiteral("Impossible de supprimer l'entête DAC, supprimez ses lignes DAC d'abord!");
  };
}

// The employer is trimmed here before it is bound. The wording of the refusal depends on
// modification: "modifiée" when true, "ajoutée" otherwise.
QString refusEnteteDisparue(platform::Connection& cnx, const DeclarationDac& d, bool modification) {
  if (cnx.scalar(QStringLiteral("select count(*) from Entete_Dac where trim(NumEmployeur) = ? and Periode = ? and "
                                "Type_Dac = ?"),
                 {vb::Trim(d.employeur), d.periode, d.type})
          .toInt() > 0)
    return {};
  return QStringLiteral(
             "L'entête de cette DAC n'existe plus : un autre poste ou une autre copie du programme l'a supprimée. La "
             "ligne n'a pas été %1.")
      .arg(modification ? QStringLiteral("modifiée") : QStringLiteral("ajoutée"));
}

bool ligneExiste(platform::Connection& cnx, const DeclarationDac& d, const QString& num, int cpt) {
  return cnx.scalar(QStringLiteral("select count(*) from Ligne_Dac") + kCleLigne, valeursCle({num, cpt, d})).toInt() >
         0;
}

// Matches the same employer, period, employee and cpt_z under any type other than d.type.
bool dansAutreDeclaration(platform::Connection& cnx, const DeclarationDac& d, const QString& num, int cpt) {
  return cnx.scalar(QStringLiteral("select count(*) from Ligne_Dac where trim(NumEmployeur) = ? and Periode = ? and "
                                   "NumSalarie = ? and cpt_z = ? and Type_Dac <> ?"),
                    {d.employeur, d.periode, num, cpt, d.type})
             .toInt() > 0;
}

QString refusLigneExistante(platform::Connection& cnx, const DeclarationDac& d, const QString& num, int cpt) {
  if (!ligneExiste(cnx, d, num, cpt)) return {};
  return QStringLiteral("Vous avez déja créer une ligne pour ce salarié, ajout impossible !");
}

void ajouterLigne(platform::Connection& cnx, const CleLigne& cle, const Verdict& v, UniteDuree unite,
                  Mouvement mouvement) {
  // Both lambdas capture cle by reference, which holds because writeKeepingRules runs them within
  // this call.
  const platform::WriteRule uneLigne = [&](platform::Connection& c) {
    return refusLigneExistante(c, cle.declaration, cle.num, cle.cpt);
  };
  const platform::WriteRule entete = [&](platform::Connection& c) { return refusEnteteDisparue(c, cle.declaration); };
  // Rules are checked in this order: header still there, employee still there, then no line of
  // that employee in the declaration.
  platform::writeKeepingRules(cnx, {entete, registres::RegleSalarieExiste(cle.num, cle.cpt), uneLigne}, [&] {
    platform::Recordset rs;
    // A condition that is never true opens the table's columns without reading a row, ready for
    // addNew.
    rs.open(QStringLiteral("select * from Ligne_Dac where 1 = 0"), cnx);
    rs.addNew();
    rs.setField(QStringLiteral("NumSalarie"), cle.num);
    rs.setField(QStringLiteral("cpt_z"), cle.cpt);
    rs.setField(QStringLiteral("Periode"), cle.declaration.periode);
    rs.setField(QStringLiteral("NumEmployeur"), cle.declaration.employeur);
    rs.setField(QStringLiteral("Type_Dac"), cle.declaration.type);
    ecrireValeurs(rs, v, unite, mouvement);
    rs.update();
  });
}

void modifierLigne(platform::Connection& cnx, platform::HeldRow& ligne, const Verdict& v, UniteDuree unite,
                   Mouvement mouvement) {
  // The employee and the declaration key come from the held row itself, not from the window's
  // values.
  const platform::WriteRule salarie = registres::RegleSalarieExiste(
      vb::textOr(ligne.value(QStringLiteral("NumSalarie"))), ligne.value(QStringLiteral("cpt_z")).toInt());
  const DeclarationDac d{vb::Trim(vb::textOr(ligne.value(QStringLiteral("NumEmployeur")))),
                        vb::textOr(ligne.value(QStringLiteral("Periode"))), ligne.value(QStringLiteral("Type_Dac")).toInt()};
  const platform::WriteRule entete = [d](platform::Connection& c) { return refusEnteteDisparue(c, d, true); };
  // The header's totals wait for the lines window (its closing or a delete).
  platform::writeKeepingRules(cnx, {entete, salarie}, [&] {
    ligne.update(
        {{QStringLiteral("Assiette"), v.assiette},
         {QStringLiteral("NBJT"), v.duree},
         {QStringLiteral("Type_Nbjt"), unite == UniteDuree::Heures ? QStringLiteral("H") : QStringLiteral("J")},
         {QStringLiteral("Type_ES"), mouvement == Mouvement::Sortie ? QStringLiteral("S") : QStringLiteral("E")},
         {QStringLiteral("Date_ES"), v.date}});
  });
}

}  // namespace dac
