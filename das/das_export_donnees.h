#pragma once
// The values the pre-export checks, the export file and the print-outs read
// from a DAS declaration: its header (the selected row of entete_das) and its
// lines, each joined with its employee. Read once from the database, then
// handed to plain functions that need no window.
#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <vector>

#include "das/entete_das.h"

namespace platform {
class ColumnReading;
class Connection;
class Recordset;
class Statement;
}  // namespace platform

namespace das {

// One line of the declaration joined with its employee. Every value is the
// column as a recordset reads it (an invalid QVariant when Null), and owns
// its text: a value copied from a line keeps it whatever is read after.
// salariePresent is false for a line whose employee is no longer in salarie
// (its employee columns are then all Null).
struct LigneJointe {
  bool salariePresent = true;
  // ligne_das
  QVariant num_salarie, cpt_z, sal_annuel, nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree;
  // salarie
  QVariant nom, prenom, sf, SEXE, date_naiss, lieu_naiss, adresse, profes, IdFonction, PrenomPere, NomMere, PrenomMere,
      NIN, ville, c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, banque, NumActeNaiss, agence_banque,
      Telephone, Email, CinNumber, IdNat;
};

// The lines of the header's declaration (num_emp, annee and type_das equal
// to the header's), each with its employee, in table order, walked once
// without keeping them: what an export of any size reads. Throws VbError.
class LecteurLignesJointes {
 public:
  LecteurLignesJointes(platform::Connection& cnx, const EnteteDas& entete);
  ~LecteurLignesJointes();
  LecteurLignesJointes(const LecteurLignesJointes&) = delete;
  LecteurLignesJointes& operator=(const LecteurLignesJointes&) = delete;
  // The next line, valid until the following call (its values, copied,
  // stay valid); nullptr after the last.
  const LigneJointe* suivante();
  // The next line written into `dans`; false after the last.
  bool lire(LigneJointe& dans);

 private:
  std::unique_ptr<platform::Statement> st_;
  std::vector<platform::ColumnReading> lecture_;
  LigneJointe ligne_;
};

// The same lines read ahead in a thread of their own, on that thread's own
// connection to the database file (opened there, read-only), while the
// caller works on the lines before: the walk of an export. The lines are
// handed over by lots the caller then owns, through a queue of a few lots;
// no connection is shared between the two threads.
class LecteurEnAvance {
 public:
  // chemin: the database file.
  LecteurEnAvance(const QString& chemin, const EnteteDas& entete);
  ~LecteurEnAvance();  // stops the reading and waits for it
  LecteurEnAvance(const LecteurEnAvance&) = delete;
  LecteurEnAvance& operator=(const LecteurEnAvance&) = delete;
  // The next line, valid until the following call (its values, copied,
  // stay valid); nullptr after the last. Throws what the read threw.
  const LigneJointe* suivante();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// A date column as the database gives it (a date, or its "yyyy-MM-dd" text):
// an invalid QDate when Null or unreadable.
QDate dateDe(const QVariant& valeur);
// The date written day/month/four-digit year, "" when dateDe gives none.
QString texteDate(const QVariant& valeur);

// The confirmation as the file carries it: "N" when absent, one blank when
// empty, else its first character.
QString confirmeEcrit(const QVariant& confirme);

// A text without its blanks (U+0020 only) at both ends, without a copy.
QStringView rognee(QStringView texte);

// Whether the declared totals (sum_annuel, total_salarie) differ from the
// computed ones (sum_calc, total_calc), each pair compared at 15 significant
// digits. A Null among the four throws VbError(94); the print-outs pass
// Null computed totals as 0. (The export compares with the lines
// themselves.)
bool totauxDifferent(const EnteteDas& entete);

}  // namespace das
