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
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "registers/employee_checks.h"

namespace platform {
class Connection;
class HeldRow;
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
// cpt_z and profes, see professionAEcrire), from checked values and the trade
// code of the checks.
QVariantMap colonnesSalarie(const EmployeeInput& saisie, const QString& codeFonction, FenetreSalarie fenetre);

// The width of `profes`.
constexpr int kLargeurProfession = 50;

// The profession a trade entry stands for: its label (the entry without the
// code at its end), trimmed and cut to the column.
QString professionDeFonction(const QString& entreeFonction);

// What a save writes in `profes`: the chosen trade's label; nothing (the
// stored profession stays) when no trade is chosen, or when the trade is the
// one already stored and a profession is stored with it (an imported free
// text stays until another trade is picked). ancienCode and ancienneProfession
// are the row's IdFonction and profes before the save (Null for a new row).
std::optional<QString> professionAEcrire(const QString& entreeFonction, const QString& codeFonction,
                                         const QVariant& ancienCode, const QVariant& ancienneProfession);

// Gives every employee stored with a trade of Metiers_ZUNK and no profession
// that trade's label (trimmed, cut to the column), in one transaction.
// Returns the number of employees changed. Throws on a database failure,
// leaving the table as it was.
int remplirProfessions(platform::Connection& cnx);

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

// "Enregistrer" of the modification window: changes the employee the window
// holds (ligne, held from rs_sal), by its rowid, checked against the values it
// was opened with; its counter and former number are the held ones. rs_sal is
// read again after a save. ancienNumSS and ancienneCleSS are what the number boxes showed
// when the window opened; a refused change of number puts them back into
// saisie.numSS and saisie.cle.
ResultatEnregistrement enregistrerSalarieModifie(EmployeeInput& saisie, const QString& ancienNumSS,
                                                 const QString& ancienneCleSS, platform::Connection& cnx,
                                                 platform::HeldRow& ligne, platform::Recordset& rs_sal);
