#pragma once
// Rules of the campaign years and of the declaration periods, without widgets.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

namespace campagne {

// The years a year list offers: the current year and the `avant` years
// before it, newest first.
QStringList AnneesProposees(int anneeCourante, int avant);

// The campaign label: "du 01/07/" N-1 " au 30/06/" and the year as typed.
QString Libelle(int annee, const QString& texteSaisi);

// The check of a typed campaign year against the current year.
struct Verification {
  enum class Etat { Valide, Vide, Incorrecte, NonConforme } etat = Etat::Vide;
  int16_t annee = 0;
  QString message;     // the refusal, empty when valid
  bool focus = false;  // the refusal gives the focus back to the year box
};
Verification Verifier(const QString& texte, int anneeCourante);

// Labels longer than the `compagne` column (the year typed between many blanks).
constexpr int kLargeurLibelle = 50;
// The longest year text whose label the column holds.
constexpr int kLongueurSaisie = kLargeurLibelle - 23;

// The 1-based position in rs (`annee`) of the year; 0 when absent. Left on
// the row found, or on the last row.
int Position(platform::Recordset& rs, int annee);
inline const QString kAnneeExiste = QStringLiteral("Année déja créée!");
// Adds the year with its label through rs (the shared list), the year
// checked again over the table as it is written: a year another copy added
// meanwhile throws platform::RuleRefusal (kAnneeExiste), and nothing is
// written.
void AjouterAnnee(platform::Connection& cnx, platform::Recordset& rs, int annee, const QString& libelle);

// The four period codes of a quarter ("T1".."T4") of a year: its three months
// then the quarter itself ("201107", "201108", "201109", "2011T3"). Empty for
// an unknown quarter.
QStringList CodesTrimestre(const QString& annee, const QString& trimestre);

// Whether rs holds the code (walks it; left on the row found, or on the last).
bool PeriodeExiste(platform::Recordset& rs, const QString& code);

inline const QString kPeriodeExiste = QStringLiteral("la période est déja créée!");
// Adds the periods with `Etat` "N" through rs, all in one transaction on cnx:
// on a failure none stays, rs is requeried and the error goes on. The
// quarter (the last code) that another copy added meanwhile throws
// platform::RuleRefusal (kPeriodeExiste), and nothing is written.
void AjouterPeriodes(platform::Connection& cnx, platform::Recordset& rs, const QStringList& codes);

}  // namespace campagne
