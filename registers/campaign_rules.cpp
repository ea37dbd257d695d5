/*
 * Holds the campaign-year and period rules without widgets. Verifier turns the year box's text
 * into a Verification, with a state, a message and a focus flag for the window. Position and
 * PeriodeExiste walk a recordset row by row, moving its current row as they go. AjouterAnnee and
 * AjouterPeriodes write through platform::writeKeepingRules, each rechecking its key over the
 * table at write time. AjouterPeriodes also cleans up the list when the write fails partway.
 */
#include "registers/campaign_rules.h"

#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/vb_values.h"
#include "registers/register_rules.h"

namespace vb = platform::vb;

namespace campagne {

QStringList AnneesProposees(int anneeCourante, int avant) {
  QStringList annees;
  // The list gets avant + 1 entries, starting at the current year and counting down by one; avant
  // 0 gives only the current year.
  for (int i = 0; i <= avant; ++i) annees << QString::number(anneeCourante - i);
  return annees;
}

QString Libelle(int annee, const QString& texteSaisi) {
  return QStringLiteral("du 01/07/") + QString::number(annee - 1) + QStringLiteral(" au 30/06/") + texteSaisi;
}

Verification Verifier(const QString& texte, int anneeCourante) {
  using Etat = Verification::Etat;
  Verification v;
  if (texte.isEmpty()) {
    v.etat = Etat::Vide;
    v.message = QStringLiteral("Veuillez selectionner une année à ajouter");
    return v;
  }
  const QString incorrecte = QStringLiteral("Saisissez une année correcte.");
  // The typed text goes into the campaign's label: a NUL is named for what it is.
  if (QString nul = RefusNul({{QStringLiteral("Année"), texte}}); !nul.isEmpty()) {
    v.etat = Etat::Incorrecte;
    v.message = nul;
    v.focus = true;
    return v;
  }
  // Only the trimmed text must be four characters, so blanks may surround it. Year 0 is used only
  // to measure the label built around the typed text against the column width.
  if (!vb::IsNumeric(texte) || vb::Trim(texte).size() != 4 || Libelle(0, texte).size() > kLargeurLibelle) {
    v.etat = Etat::Incorrecte;
    v.message = incorrecte;
    v.focus = true;
    return v;
  }
  int16_t annee = 0;
  try {
    // CInt yields a 16-bit value and throws when the text reads as a number outside that range.
    annee = vb::CInt(texte);
  } catch (const std::exception&) {
    // Four characters that read as a number too large for a year ("9e99").
    v.etat = Etat::Incorrecte;
    v.message = incorrecte;
    v.focus = true;
    return v;
  }
  // Accepted years run from 1998 through the current year, both ends included.
  if (annee < 1998 || annee > anneeCourante) {
    v.etat = Etat::NonConforme;
    v.message = QStringLiteral(
        "Année non conforme!\r\nSaisissez une année superieure à 1997 et inferieure ou égale à l'année en cours.");
    v.focus = true;
    return v;
  }
  v.etat = Etat::Valide;
  v.annee = annee;
  return v;
}

int Position(platform::Recordset& rs, int annee) {
  // An empty list has no position to walk, so it returns 0 at once.
  if (rs.empty()) return 0;
  const int n = rs.recordCount();
  for (int i = 1; i <= n; ++i) {
    rs.setAbsolutePosition(i);
    const QVariant v = rs.field(QStringLiteral("annee"));
    // Rows with a Null `annee` are skipped instead of being read as 0.
    if (!vb::isNull(v) && v.toInt() == annee) return i;
  }
  return 0;
}

QStringList CodesTrimestre(const QString& annee, const QString& trimestre) {
  static const struct {
    const char* trimestre;
    const char* texte;
  } table[] = {{"T1", "010203T1"}, {"T2", "040506T2"}, {"T3", "070809T3"}, {"T4", "101112T4"}};
  for (const auto& t : table) {
    if (trimestre != QLatin1String(t.trimestre)) continue;
    const QString texte = QLatin1String(t.texte);
    QStringList codes;
    // Mid at positions 1, 3, 5 and 7 takes the four two-character pieces; for "T3" these are "07",
    // "08", "09" and "T3", each appended to the year.
    for (int p = 1; p <= 7; p += 2) codes << annee + vb::Mid(texte, p, 2);
    return codes;
  }
  return {};
}

bool PeriodeExiste(platform::Recordset& rs, const QString& code) {
  if (rs.empty()) return false;
  const int n = rs.recordCount();
  for (int i = 1; i <= n; ++i) {
    rs.setAbsolutePosition(i);
    // A Null `Code` reads through textOr, so the comparison needs no separate Null test.
    if (vb::textOr(rs.field(QStringLiteral("Code"))) == code) return true;
  }
  return false;
}

void AjouterAnnee(platform::Connection& cnx, platform::Recordset& rs, int annee, const QString& libelle) {
  const platform::WriteRule anneeLibre = [annee](platform::Connection& c) {
    // The count runs on the connection at write time, so it also sees years that another copy
    // added after the list was loaded.
    return c.scalar(QStringLiteral("select count(*) from annee where annee = ?"), {annee}).toInt() > 0 ? kAnneeExiste
                                                                                                       : QString();
  };
  platform::writeKeepingRules(cnx, {anneeLibre}, [&] {
    rs.addNew();
    registres::Ecrire(rs, {{QStringLiteral("annee"), annee}, {QStringLiteral("compagne"), libelle}});
  });
}

void AjouterPeriodes(platform::Connection& cnx, platform::Recordset& rs, const QStringList& codes) {
  // The quarter's own code (the last), the one the window checked.
  QList<platform::WriteRule> regles;
  // With no codes there is no rule, and the writer then adds no rows.
  if (!codes.isEmpty())
    regles << registres::RegleCleLibre(QStringLiteral("Periode"), QStringLiteral("Code"), codes.last(), QString(),
                                       kPeriodeExiste);
  try {
    platform::writeKeepingRules(cnx, regles, [&] {
      for (const auto& code : codes) {
        rs.addNew();
        rs.setField(QStringLiteral("Code"), code);
        rs.setField(QStringLiteral("Etat"), QStringLiteral("N"));
        rs.update();
      }
    });
  } catch (const platform::RuleRefusal&) {
    // A refusal comes before any addNew, so there is no pending row to cancel and no list to
    // requery.
    throw;  // refused before any row was begun
  } catch (...) {
    // The row that was being added when the failure came is dropped first.
    rs.cancelUpdate();
    // The rows added before the failure are gone from the table: forget them.
    try {
      rs.requery();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace campagne
