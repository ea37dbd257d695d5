#pragma once
// The identity checks of an employee before it is written, over the values
// the entry and modification windows show. The two windows run the same
// rules, with a few texts and places of their own (FenetreSalarie).
//
// A NUL in any typed text is refused first (rule 30, naming its box).
// Blocking rules stop at the first one broken: its box is shown and the
// check answers false. Gathered warnings are shown together at the end, and
// the user decides whether to save anyway. The boxes go through the UI
// service; no widget is touched here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Connection;
}

// Which window runs the checks (or the save).
enum class FenetreSalarie { Ajout, Modification };

// What an employee window shows, control by control.
struct EmployeeInput {
  QString numSS;          // num_salmask as shown: 10 characters, blanks where nothing was typed
  QString cle;            // clemask as shown: 2 characters
  QString dateNaiss;      // MskDate: "__/__/____" when empty
  bool presume = false;   // presumeCheck
  QString sf;             // the chosen entry of sfedit ("C", "M"), "" when none
  int sexe = -1;          // CmbSexe: 0 "Masculin", 1 "Féminin", -1 none
  bool etranger = false;  // etrangerCheck
  int nationalite = -1;   // position of the chosen CmbNationalite entry, -1 none
  QString commune;        // the chosen CmbCommune entry ("Code   Libelle"), "" when none
  QString acteNaiss;      // MskNumActeNaiss: "_____" when empty
  QString nin;            // MskNin: 18 characters
  QString fonction;       // the chosen CmbFonction entry (Libelle, 99 blanks, Code), "" when none
  QString nom;            // NomEdit (nomedit)
  QString prenom;         // PrenomEdit (prenomedit)
  QString prenomPere;
  QString nomMere;
  QString prenomMere;
  QString adresse;  // adredit; a line break is "\n"
  // The address as the opener loaded it, while adredit still shows it
  // untouched: stored back byte for byte.
  std::optional<QString> adresseIntacte;
  QString ville;
  QString codePostal;  // c_postalEdit
  QString telephone;   // MskNTel
  QString cin;         // TxtPIN
  QString email;       // TxtEmail
  QString ccp;         // num_cpt_ccpedit
  QString banque;      // num_cpt_bancedit: 20 characters
};

// The national nationality: the fourth entry of the list, code "004".
constexpr int kNationaliteNationale = 3;

// What the check decided.
struct ConstatSalarie {
  bool accepte = false;
  int regle = 0;    // the blocking rule that refused (0: none, or a refusal of the gathered warnings)
  QString message;  // the text of that rule's box
  QString focus;    // objectName of the control that gets the focus, "" when it does not move
  QString codeFonction = QStringLiteral("0000");  // the trade code to store as IdFonction
  QStringList avertissements;                     // the gathered warnings, in order
  QString texteAvertissements;                    // the gathered text as shown (each warning between carriage returns)
  bool erreur = false;                            // an unexpected failure was shown in the common error box
};

// The employee holding a NIN, found by rule 8.
struct ProprietaireNin {
  QString nom;
  QString prenom;
};

// Another employee holding the NIN: the entry window counts a row whose name,
// or first name, or birth date differs from the typed ones; the modification
// window only a row where all three differ. Names are compared trimmed and
// upper-cased; a Null value never differs. The first such row in table order.
std::optional<ProprietaireNin> chercherProprietaireNin(platform::Connection& cnx, const QString& nin,
                                                       const QString& nom, const QString& prenom,
                                                       const QDate& dateNaiss, FenetreSalarie fenetre);

// The rules, in the window's order. today gives the current year for the age
// rules. Shows its boxes (and the Yes/No questions of the trade and of the
// gathered warnings) through the UI service.
ConstatSalarie Verif_Salarie(const EmployeeInput& saisie, FenetreSalarie fenetre, platform::Connection& cnx,
                             const QDate& today);
