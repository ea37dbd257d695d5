#pragma once
// DAS lines without widgets: the queries of the lines list, the totals of a
// declaration stored in its header, writing a new or changed line, and the
// look-ups the line windows make (the employee, the employee's other lines).
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "das/entete_das.h"

namespace platform {
class Connection;
class HeldRow;
class Recordset;
}  // namespace platform

namespace das {

// A query text with its bound values.
struct Requete {
  QString sql;
  QVariantList params;
};

// The twelve columns of `ligne_das`, in the list's order.
extern const QStringList kColonnesLigne;

// Every line of the declaration, in table order.
Requete requeteLignes(const Declaration& d);
// The lines whose `num_salarie` begins with the text.
Requete requeteRecherche(const Declaration& d, const QString& debut);
// The query ordered by one of the twelve columns (ascending); none for
// another field.
std::optional<Requete> requeteTriee(const Requete& base, const QString& champ);

// The computed totals of a declaration: the sum of its lines' `sal_annuel`
// (a line without salary adds nothing) and the number of its lines.
struct Totaux {
  double somme = 0;
  int32_t nombre = 0;
};
Totaux calculerTotaux(platform::Connection& cnx, const Declaration& d);
// Stores the totals in the declaration's header, found by its key (never
// through a recordset's row, which may be stale): the caller reads the shared
// header recordset again. Returns false when the header no longer exists.
bool ecrireTotaux(platform::Connection& cnx, const Declaration& d, const Totaux& t);

// A line as the windows write it.
struct LigneDas {
  QString num_salarie;
  int cpt_z = 1;
  Declaration declaration;
  double sal_annuel = 0;
  int32_t nbj_travail = 0;
  QString type_dure;
  QVariant date_es;  // a QDate, or invalid for none (stored as Null)
  QString type_date_es;
  QString Confirme;
  QString MotifDuree;
};
// Adds the line to `ligne_das`, under rule 6 of the entry window checked
// again over the employee's lines in the database, with the date box's text
// the window checked (dateSaisie): another copy may have added a line while
// the window asked its questions. Its header and its employee are looked for
// again too: another copy may have deleted or renumbered them. A broken rule
// throws platform::RuleRefusal with its text, and nothing is written.
void ajouterLigne(platform::Connection& cnx, const LigneDas& l, const QString& dateSaisie);
// Writes the changed values into the line a modification window holds (by
// its rowid, against the values it was opened with), and its header's totals
// computed again from the lines in the database, in one transaction: on a
// failure nothing is written. The employee and the declaration stay; a
// declaration or an employee another copy deleted or renumbered meanwhile
// refuses the write (platform::RuleRefusal).
struct Modification {
  double sal_annuel = 0;
  int32_t nbj_travail = 0;
  QString type_dure;
  std::optional<QDate> date_es;         // none: the date stays as it was
  std::optional<QString> type_date_es;  // none: the movement stays as it was
  QString Confirme;
  QString MotifDuree;
};
void modifierLigne(platform::Connection& cnx, platform::HeldRow& ligne, const Modification& m);

// The `date_es` of each line of the declaration for the employee.
QList<QVariant> datesDesLignes(platform::Connection& cnx, const Declaration& d, const QString& num_salarie, int cpt_z);

// The employee of a line, as the line windows show it.
struct Salarie {
  QString nom;
  QString prenom;
  QVariant date_naiss;
  QVariant num_cpt_ccp;
  QVariant num_cpt_banc;
};
std::optional<Salarie> chercherSalarie(platform::Connection& cnx, const QString& num_salarie, int cpt_z);

// The employer of a declaration: raison sociale and address.
struct Employeur {
  QString rais_soc;
  QString adresse;
};
std::optional<Employeur> chercherEmployeur(platform::Connection& cnx, const QString& num_emp);

}  // namespace das
