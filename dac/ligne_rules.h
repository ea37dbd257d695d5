#pragma once
// The checks of one DAC line (Valider_Saisie of the entry and modification
// windows), over the values the window gathered. The period bounds, the
// minimum hourly wage (103.85), 176 hours a month and 528 a quarter.
//
// Numbers are read once, by the locale's rules, and the limits compare the
// very values that are stored: "7,5" is 7.5 for the limits as for the row.
// The worked duration goes into an integer column: a duration with a
// fraction that passes the limits is refused rather than rounded.
#include <QDate>
#include <QString>
#include <functional>

namespace dac {

enum class Mouvement { Aucun, Entree, Sortie };
enum class UniteDuree { Aucune, Jours, Heures };
enum class FenetreLigne { Saisie, Modification };

struct SaisieLigne {
  Mouvement mouvement = Mouvement::Aucun;
  QString date;  // the date box as shown ("__/__/____" when empty)
  UniteDuree unite = UniteDuree::Aucune;
  QString duree;
  QString assiette;
  QString numSalarie;  // the chosen employee's (entry) or the line's (modification)
  QString periode;     // the declaration's period code
};

struct Verdict {
  enum class Issue {
    Valide,     // the line may be written with the values below
    Refusee,    // `message` goes in a warning box; the entry stays as typed
    Non,        // the user answered No; the entry stays as typed
    Abandonnee  // No to the question on a number-less newcomer (entry window): the entry is dropped
  } issue = Issue::Refusee;
  QString message;
  QDate date;
  int duree = 0;
  double assiette = 0;  // rounded to 4 decimals, as the currency column keeps it
};

// A NUL in a typed text is refused before every rule, naming its box.
// confirmer asks a Yes/No question and answers true for Yes.
Verdict Valider_Saisie(const SaisieLigne& s, FenetreLigne fenetre,
                       const std::function<bool(const QString&)>& confirmer);

// The text of a number-less employee's number ("00" in front).
bool numeroProvisoire(const QString& numSalarie);

}  // namespace dac
