#pragma once
// The rules of a CI header, over the texts its windows show: the checks of a
// new header (Verif_entete), the charge proposals and amount warnings of the
// header window, and the checks of the header modification window. No widget
// here: the windows gather a SaisieEntete or a SaisieModifEntete, call these,
// then show the refusal and move the focus.
//
// The charge questions are Yes/No boxes asked through the UI service. A
// reading that the rules leave to fail (a headcount of 40000, an amount beyond
// the currency range, a charge box without a number in the modification)
// throws platform::VbError, which the window's trap shows in the common error
// box.
#include <QDate>
#include <QList>
#include <QString>

namespace ci {

// The charge rates, applied to the declared indemnity total.
constexpr double kTauxChargePat = 0.26;      // social-security charge, ChargePat
constexpr double kTauxChargeCp = 0.1221;     // paid-leave charge, ChargeCp
constexpr double kTauxChargeCi = 0.375 / 100;  // bad-weather charge, ChargeCi

// A refused check: the text of its warning and the control (objectName) that
// then takes the focus, "" when the focus stays where it is. An empty message
// with ok false is a question answered No (nothing more is shown).
struct Refus {
  bool ok = true;
  QString message;
  QString focus;
};

// The entry frame of the header window, control by control.
struct SaisieEntete {
  QString employeur;      // text of cmbemp, "" when none chosen
  QString reference;      // MskReference as typed
  QString banque;         // the chosen CmbBnq code, "" when none
  QString compte;         // MskNCompteBnq as shown (prompts included)
  QString codeAgence;     // MskAgbnq as shown
  QString libelleAgence;  // txtAgBnq
  QString dateArret;      // MskDateArret
  QString dateReprise;    // MskDateReprise
  QString montant;        // sumEdit
  QString charge26;       // SS26
  QString charge1221;     // SS1221
  QString charge0375;     // SS0375
  QString effectif;       // total_salEdit
  QString heures;         // the chosen CmbHS entry, "" when none
  QString telephone;      // TxtTelephone
};

// The site's account as the fund's check reads it from the file (the stored
// text trimmed): Verif_CompteBanque. Its refusal gives the fund's own text.
bool CompteAccepteParLeFonds(const QString& compte);
Refus RefusCompteDuFonds(const QString& compte, const QString& focus);

// A CI reference as stored: the employer's 8 digits followed by 1 to 10
// digits of the site, digits only.
bool ReferenceEnChiffres(const QString& reference);

// The checks of a new header, in order (a NUL in any typed text first, then
// rules 1 to 24); today is the day the
// header is entered.
Refus Verif_entete(const SaisieEntete& s, const QDate& today);

// The declared amount as its box shows it: read under the user's locale, 0
// for a text that is no number there.
double MontantDeclare(const QString& montant);

// What a charge box proposes when it gets the focus: the charge the header's
// check expects (ChargeAttendue) for the declared amount read as MontantDeclare
// does, in the plain text form of a number; "0" when that amount is not above
// zero.
QString PropositionCharge(const QString& montant, double taux);

// The boxes whose focus loss warns about an amount.
enum class BoiteMontant { Somme, Charge26, Charge1221, Charge0375 };
// The warning of a box left with that text, "" when none.
QString AvertissementMontant(BoiteMontant boite, const QString& texte);

// The charge expected for a declared amount: the amount read as a currency
// amount times the rate, written with the picture "## ### ### ###.00".
QString ChargeAttendue(const QString& montant, double taux);

// The dates of one line of a declaration, with its employee (name and first
// name empty when the employee is gone); a date that is not stored is invalid.
struct DatesLigneCi {
  QString numero;  // N_SecSoc
  QString nom;
  QString prenom;
  QDate arret;
  QDate reprise;
};

// The first line that the site's stop and resume dates contradict: a line
// stopped before the site stopped, or resumed after the site resumed. The
// refusal names the line's employee and dates; the focus goes to the site's
// date at fault.
Refus DatesContreLignes(const QList<DatesLigneCi>& lignes, const QDate& arret, const QDate& reprise);

// The header modification window, control by control.
struct SaisieModifEntete {
  QString employeurEntete;  // N_employeur of the header being changed
  QString reference;        // Mskreference as shown ("_" where nothing was typed)
  QString montant;          // sumedit
  QString effectif;         // totaledit
  QString charge26;         // SS26
  QString charge1221;       // SS1221
  QString charge0375;       // SS0375
  QString dateArret;        // MskDateArret
  QString dateReprise;      // MskDateReprise
  QString libelleAgence;    // txtAgBnq
  QString compte;           // MskNCompteBnq
  QString heures;           // the chosen CmbHS entry, "" when none
  QList<DatesLigneCi> lignes;  // the declaration's lines, for the site's dates
};

// The checks of "Enregistrer" (a NUL in any typed text first, then steps 1
// to 12), with the reference in digits
// only, the site's dates against the declaration's lines and the weekly hours
// chosen. The three charge questions offer the expected amount; on Yes the
// charge text of s is replaced by it.
Refus VerifierModification(SaisieModifEntete& s, const QDate& today);

// The reference the modification stores: the text without its "_".
QString NouvelleReference(const QString& reference);

// What leaving the modification window's amount box leaves in it: the
// amount's plain text when it reads as a currency amount, otherwise the text
// with its separator swapped once (as the line windows do).
QString TexteMontantQuitte(const QString& texte);

// One swap of the decimal separator of a typed amount: every "," becomes "."
// when a "," stands at the second position or later; otherwise every "."
// becomes "," when a "." stands there; otherwise the text as it is.
QString EchangerSeparateur(const QString& texte);

}  // namespace ci
