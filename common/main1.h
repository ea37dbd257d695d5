#pragma once
// The shared routines every window uses, and the module-wide values they and a
// few windows share for the whole run.
#include <QString>
#include <exception>

#include "common/app_title.h"
#include "common/keys.h"
#include "common/text_checks.h"

class QMainWindow;
class QMdiArea;
class QWidget;

namespace platform {
class Form;
}

// Module-wide values (they start empty and live for the whole run).
extern QMainWindow* FeuillePrincipale;  // the main window, set by its start-up
extern QString SepDecimal;              // "." or ",", the locale's decimal separator
extern QString SepAutre;                // the other one
extern QString DebutPeriode;            // "dd/mm/yyyy", written by Bornes_Periode
extern QString FinPeriode;
extern QString AncienNumSS;    // number shown by the employee modification window
extern QString AncienneCleSS;  // and its key

// The main window's document area (nullptr before the main window exists).
QMdiArea* ZoneMdi();

// Places a window in the middle of the main window's client area; a window
// that is not a document child is moved down by 1015 twips. Nothing is
// clamped: a window larger than the area gets negative coordinates.
void Centrer_Feuille(platform::Form* feuille);
// The same computation on numbers (twips), for the rule's own use and tests.
void Centrer_Calcul(int largeurZone, int hauteurZone, int largeur, int hauteur, bool enfantMdi, int& gauche, int& haut);

// The common error box: the error's description, OK only, no icon, the
// application title. A write refused by one of its rules
// (platform::RuleRefusal) shows that rule's own box instead: its text with
// its icon.
void Affiche_Erreur(const std::exception& erreur);
void Affiche_Erreur(const QString& description);

// A warning box: the text, OK only, the warning icon, the application title.
void Avertir(const QString& texte);

// First and last day of a period code ("2024T1", "202402") into DebutPeriode
// and FinPeriode; an unknown code leaves both unchanged.
void Bornes_Periode(const QString& code);

// Finds the locale's decimal separator (LC_ALL, LC_NUMERIC, LANG, read from
// the environment now) into SepDecimal and SepAutre; a separator a test
// pinned wins.
void Init_Separateur();
