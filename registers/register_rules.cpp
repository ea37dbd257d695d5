/*
 * Implements the shared register steps: text conversion for storage, a linear lookup in a
 * recordset, and factories that wrap a check into a platform::WriteRule closure for the write
 * layer to run against a connection. Each rule copies its query and values when it is built, so it
 * can run later, both when the clerk clicks and again under the write lock. The write helpers pair
 * a change with its undoing: Ecrire cancels a failed update, and SupprimerCourante hands its
 * delete to writeKeepingRules.
 */
#include "registers/register_rules.h"

#include <QSet>

#include "platform/database.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace registres {

QString RemplacerRetours(const QString& texte) {
  QString s = texte;
  // CR LF becomes LF first, so the next step never turns a pair's CR into a blank; any CR left is
  // bare and becomes a blank without a line feed; then each LF gets a blank before it: "a\r\nb"
  // gives "a\nb", then "a \nb".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QStringLiteral("\n"), QStringLiteral(" \n"));
  return s;
}

int Position(platform::Recordset& rs, const QString& champ, const QString& valeur, int sauf) {
  // An empty recordset returns 0 without moving the cursor.
  if (rs.empty()) return 0;
  const QString cherche = vb::Trim(valeur);
  const int n = rs.recordCount();
  // Positions are 1-based. With rows "A ", "B", "A", valeur "A" and sauf 1, row 1 is skipped and 3
  // is returned.
  for (int i = 1; i <= n; ++i) {
    rs.setAbsolutePosition(i);
    if (i != sauf && vb::Trim(vb::textOr(rs.field(champ))) == cherche) return i;
  }
  return 0;
}

platform::WriteRule RegleCleLibre(const QString& table, const QString& colonne, const QString& cle,
                                  const QString& ancienne, const QString& refus) {
  const QString sql = QStringLiteral("select count(*) from %1 where trim(%2) = ?").arg(table, colonne);
  const QString cherche = vb::Trim(cle);
  // A null ancienne marks a new row. For ancienne "12 " and cle "12", gardee is true and the rule
  // passes without ever querying.
  const bool gardee = !ancienne.isNull() && vb::Trim(ancienne) == cherche;
  return [sql, cherche, gardee, refus](platform::Connection& cnx) {
    // An empty text accepts the write; any other text is the refusal.
    if (gardee || cnx.scalar(sql, {cherche}).toInt() == 0) return QString();
    return refus;
  };
}

QString RefusSalarieDisparu(platform::Connection& cnx, const QString& num_salarie, int cpt_z) {
  // The column is compared untrimmed, so both the number as given and its trimmed form are tried.
  if (cnx.scalar(QStringLiteral("select count(*) from salarie where Num_Salarie in (?, ?) and cpt_z = ?"),
                 {num_salarie, vb::Trim(num_salarie), cpt_z})
          .toInt() > 0)
    return {};
  return QStringLiteral(
             "Le salarié %1 n'existe plus dans la table des salariés : un autre poste ou une autre copie du programme "
             "l'a supprimé ou lui a donné un autre numéro. Rien n'a été enregistré.")
      .arg(vb::Trim(num_salarie));
}

platform::WriteRule RegleSalarieExiste(const QString& num_salarie, int cpt_z) {
  return [num_salarie, cpt_z](platform::Connection& cnx) { return RefusSalarieDisparu(cnx, num_salarie, cpt_z); };
}

std::function<QString(platform::Connection&, platform::Recordset&, int)> RefusSalarieDesLignes(
    const QString& champNumero) {
  return
      [champNumero, vus = QSet<QString>()](platform::Connection& cnx, platform::Recordset& lignes, int ligne) mutable {
        const QString num = vb::textOr(lignes.valueAt(ligne, lignes.fieldIndex(champNumero)));
        const int cpt = lignes.valueAt(ligne, lignes.fieldIndex(QStringLiteral("cpt_z"))).toInt();
        const QString cle = num + QLatin1Char('|') + QString::number(cpt);
        if (vus.contains(cle)) return QString();
        vus.insert(cle);
        return RefusSalarieDisparu(cnx, num, cpt);
      };
}

QString RefusEmployeurDisparu(platform::Connection& cnx, const QString& num_emp) {
  if (cnx.scalar(QStringLiteral("select count(*) from employeur where trim(num_emp) = ?"), {vb::Trim(num_emp)})
          .toInt() > 0)
    return {};
  return QStringLiteral(
             "L'employeur %1 n'existe plus dans la table des employeurs : un autre poste ou une autre copie du "
             "programme l'a supprimé ou lui a donné un autre numéro. Rien n'a été enregistré.")
      .arg(vb::Trim(num_emp));
}

platform::WriteRule RegleEmployeurExiste(const QString& num_emp) {
  return [num_emp](platform::Connection& cnx) { return RefusEmployeurDisparu(cnx, num_emp); };
}

void SupprimerCourante(platform::Connection& cnx, platform::Recordset& rs, const QList<platform::WriteRule>& regles) {
  // The delete is the write step of writeKeepingRules, which is given the rules alongside it.
  platform::writeKeepingRules(cnx, regles, [&] { rs.deleteCurrent(); });
}

void Ecrire(platform::Recordset& rs, std::initializer_list<std::pair<QString, QVariant>> champs) {
  try {
    for (const auto& [nom, valeur] : champs) rs.setField(nom, valeur);
    rs.update();
  } catch (...) {
    rs.cancelUpdate();
    throw;
  }
}

void Ecrire(platform::HeldRow& ligne, std::initializer_list<std::pair<QString, QVariant>> champs) {
  ligne.update(platform::HeldRow::Values(champs));
}

bool LigneAModifier(platform::HeldRow& ligne) {
  try {
    ligne.requireSavable();
  } catch (const platform::VbError& e) {
    // Only RowDeleted while gone() is false gives false; any other error, or RowDeleted with
    // gone() true, is rethrown.
    if (e.number() != platform::err::RowDeleted || ligne.gone()) throw;
    return false;
  }
  return true;
}

}  // namespace registres
