#pragma once
// The declaration a DAC window works on, and the queries of its lines.
//
// Each lines window (and its entry and modification windows) keeps its own
// copy of the declaration it was opened for: adding a header or exporting in
// the header window meanwhile changes the header window's public values, not
// the declaration whose lines are shown.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace dac {

struct DeclarationDac {
  QString employeur;  // without surrounding blanks
  QString periode;
  int type = 1;
  bool operator==(const DeclarationDac&) const = default;
};

// A query and its bound values.
struct Requete {
  QString sql;
  QVariantList params;
};

// The lines of a declaration, fields in the order of the window that opens
// them: the header window's button, or its double click (also the order of
// the lines window's own list of all lines).
enum class OrdreChamps { Bouton, DoubleClic };
Requete requeteLignes(const DeclarationDac& d, OrdreChamps ordre);
// The lines whose employee number begins with the typed text.
Requete requeteRecherche(const DeclarationDac& d, const QString& debutNumero);
// The shown selection sorted by one of its fields; cpt_z is named with its
// table. nullopt for a name that is not a field of the lines.
std::optional<Requete> requeteTriee(const Requete& base, const QString& champ);

// Whether a code names a period: a four-digit year, then "01" to "12" or
// "T1" to "T4".
bool periodeConnue(const QString& code);
// First and last day of a known period (through Bornes_Periode); nullopt for
// a code that names no period, in which case DebutPeriode and FinPeriode
// keep what they held.
std::optional<std::pair<QDate, QDate>> bornes(const QString& code);

}  // namespace dac
