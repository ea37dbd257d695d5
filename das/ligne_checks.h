#pragma once
// The checks a DAS line passes before it is written: "Créer" of the entry
// window and "Enregistrer" of the modification window apply the campaign's
// rules in their own order. The rules work on the values the window read
// (typed texts, the movement, the reason list's state) and ask the window,
// through callbacks, for what only it can give: the worked duration (read
// once, at the first rule that needs it), the employee step of the entry
// window (which may open other windows), the other lines of the employee,
// and the answers to the two questions.
//
// A NUL in a typed text is refused before every rule, naming its box. The
// first rule that fails gives its message; a question answered No ends
// the check the same way. Nothing is written here.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui_service.h"

namespace das {

enum class FenetreLigne { Saisie, Modification };
enum class Mouvement { Aucun, Entree, Sortie };

// The worked duration as the duration control gives it back: the count (-1
// when the control could not read it) and the unit "H", "J" or "M".
struct Duree {
  int32_t D = 0;
  QString U;
};

// What the window read, afresh at each click.
struct SaisieLigne {
  QString numero;   // entry: the number box (10 characters, blanks included)
  QString salaire;  // the salary box
  Mouvement mouvement = Mouvement::Aucun;
  QString date;                 // the date box, "__/__/____" when nothing is typed
  bool motifActif = false;      // the reason list is enabled
  QString motif;                // the selected reason, empty when none
  int annee = 0;                // the declaration's campaign year (30 June of that year ends it)
  bool lignesPresentes = true;  // modification: the lines list holds a line
};

struct Controle {
  std::function<Duree()> duree;
  // Entry, rule 4: true when the employee exists; otherwise the window has
  // done its offer to create it and the check ends.
  std::function<bool()> salarie;
  // Entry, rule 6: the `date_es` of every line of the declaration for this
  // employee (Null for a line without date).
  std::function<QList<QVariant>()> autresLignes;
  // A question box: true for Yes.
  std::function<bool(const platform::MessageRequest&)> question;
};

enum class Focus { Aucun, Salaire, Motif };

struct Verdict {
  bool accepte = false;
  // A refusal shown by the window (empty when the check ended on a question
  // answered No or on the employee step).
  QString message;
  platform::Icon icone = platform::Icon::Warning;
  Focus focus = Focus::Aucun;
  bool activerMotif = false;  // the reason list is enabled (and takes the focus)
  // What is written when accepted.
  double salaire = 0;
  Duree duree;
  QString Confirme = QStringLiteral("N");
  QString MotifDuree;
};

Verdict verifierLigne(FenetreLigne fenetre, const SaisieLigne& saisie, const Controle& controle);

// Rule 6 of the entry window, over the `date_es` of the employee's other
// lines in the declaration and the date box's text: its refusal (a warning),
// or an empty text. The check before the questions and the line's write
// (ajouterLigne) both apply it.
QString refusAutresLignes(const QList<QVariant>& dates, const QString& date);

// ---- Derived quantities

// Hours of a duration: D hours, 8 a day, 209 a month; 0 for another unit.
// Within the limits of the duration rule (the only place it is taken) it is
// at most 2920.
int32_t heures(int32_t D, const QString& U);
// Months of a duration, to four decimals: D / 173.33 for hours, D / 26 for
// days, D for months; 0 for another unit.
double mois(int32_t D, const QString& U);
// Days available for the duration: from an entry date to 1 July of the
// year, or from 1 July of the year before to an exit date (or a date
// without movement).
int64_t joursDisponibles(Mouvement mouvement, const QDate& date, int annee);
// Whether the worked duration fits the days available.
bool dureeTientDansLesDates(const Duree& d, int64_t joursDisponibles);

// The question on the mean monthly salary, as each window words it.
QString questionSalaireMoyen(FenetreLigne fenetre, double salaire, double mois);

}  // namespace das
