#pragma once
// The rules of a CI line, over the texts of the line entry and modification
// windows: the indemnity (75 % of hours times the hourly wage), the default
// hours of a stop, and Valider_Saisie. No widget here.
#include <QDate>
#include <QString>
#include <optional>

#include "ci/header_checks.h"

namespace ci {

// What the two line windows show of a line.
struct SaisieLigne {
  QString dateEmbauche;  // MskDateEmbauche
  QString dateArret;     // MskDateArret
  QString dateReprise;   // MskDateReprise
  QString heures;        // TxtNbHeure
  QString salaire;       // TxtMtHoraire
};

// The declaration a lines window was opened for: its reference as stored,
// its employer and the site's stop and resume dates.
struct DeclarationCi {
  QString reference;
  QString employeur;
  QDate arret;
  QDate reprise;
};

// Calcul_Indemnite: the hourly wage as the box keeps it (its decimal
// separator swapped once when it did not read as a currency amount) and the
// indemnity label's text, hours (read leniently) x wage x 0.75 with the
// picture "## ### ### ###.00". When the wage still does not read, the label
// shows "0" and `calculee` is false.
struct Indemnite {
  QString salaire;
  QString libelle;
  bool calculee = false;
};
Indemnite Calcul_Indemnite(const QString& heures, const QString& salaire);

// The hours of a stop: (resume - stop, in days) x 8, when both texts are
// dates.
std::optional<QString> HeuresParDefaut(const QString& dateArret, const QString& dateReprise);

// Which window checks the line: the modification also keeps the line's stop
// date not before the site's.
enum class FenetreLigne { Ajout, Modification };

// Valider_Saisie: the rules in order against the site's dates, after a NUL
// in any typed text (refused first, naming its box). The question
// about more than 200 hours is asked through the UI service; answered No, the
// result is a refusal without message. Hours must be a whole number that is
// not negative, and the hourly wage not negative: a line can never be stored
// with a negative indemnity.
Refus Valider_Saisie(const SaisieLigne& s, const DeclarationCi& d, FenetreLigne fenetre);

// The values a line is stored with, converted from the texts. Throws
// platform::VbError when a text does not convert.
struct ValeursLigne {
  int heures = 0;        // Nb_Heure
  double salaire = 0;    // Salaire_Horaire
  double indemnite = 0;  // Mt_Indemnise: the label's amount, to the cent
};
ValeursLigne ConvertirLigne(const QString& heures, const QString& salaire, const QString& libelleIndemnite);

// The indemnity a label stands for, as the line would be stored with it: the
// label read with the decimal separator it was written with; 0 when it does
// not read. The line windows refuse a line whose indemnity is 0.
double IndemniteDuLibelle(const QString& libelleIndemnite);

}  // namespace ci
