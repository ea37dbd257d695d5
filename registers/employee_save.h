#pragma once
// Writing an employee: a new one (entry window) or a change (modification
// window). Both run the identity checks first, then the account rules, then
// write the row. A change of the stored number carries the employee's DAS, CI
// and DAC lines along, in the same transaction as the row.
//
// The save works on the values of the window and changes some of them as
// it goes (family situation, account placeholder, cleaned postal account,
// identity-card number, the number put back after a refused change): the
// window shows them again afterwards, whether the save went through or not.
#include <QString>
#include <QVariantMap>

#include "registers/employee_checks.h"

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

// The bank account of an employee without one.
inline const QString kSansCompteBancaire = QStringLiteral("00000000000000000000");

struct ResultatEnregistrement {
  bool enregistre = false;
  QString focus;                                  // objectName of the control that gets the focus after a refusal
  QString codeFonction = QStringLiteral("0000");  // the trade code the checks found
};

// The postal account reduced to its digits, without its leading zeros unless
// it has 20 digits (a RIP).
QString nettoyerCcp(const QString& texte);

// The row of `salarie` as the window writes it (every column but Num_Salarie,
// cpt_z and profes), from checked values and the trade code of the checks.
QVariantMap colonnesSalarie(const EmployeeInput& saisie, const QString& codeFonction, FenetreSalarie fenetre);

// Rewrites the employee of the DAS, CI and DAC lines: the lines whose number
// begins with the former 10 characters, or equals the former stored number,
// and whose counter is cpt take the new 12-character number; when only the
// key changed, the lines equal to the former stored number alone. Returns the
// number of lines changed. Runs in the caller's transaction.
int renumeroterLignes(platform::Connection& cnx, const QString& ancien10, const QString& ancienStocke,
                      const QString& nouveau12, int cpt);

// "Créer" of the entry window: adds the employee through rs_sal (reopened on
// the whole table). Shows every box itself; an unexpected failure goes to the
// common error box.
ResultatEnregistrement enregistrerNouveauSalarie(EmployeeInput& saisie, platform::Connection& cnx,
                                                 platform::Recordset& rs_sal);

// "Enregistrer" of the modification window: changes the current row of
// rs_sal. ancienNumSS and ancienneCleSS are what the number boxes showed
// when the window opened; a refused change of number puts them back into
// saisie.numSS and saisie.cle.
ResultatEnregistrement enregistrerSalarieModifie(EmployeeInput& saisie, const QString& ancienNumSS,
                                                 const QString& ancienneCleSS, platform::Connection& cnx,
                                                 platform::Recordset& rs_sal);
