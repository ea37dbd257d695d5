#pragma once
// DAS headers without widgets: the numbering of a new or changed header, the
// checks of its two declared amounts, and the database steps the header
// windows run (creation, deletion, change of kind with its lines).
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <variant>

#include "platform/rule_write.h"

namespace platform {
class Connection;
class HeldRow;
class Recordset;
}  // namespace platform

namespace das {

// A declaration: the key its header and its lines share (the lines carry the
// number as `type_das`).
struct Declaration {
  QString num_emp;
  int annee = 0;
  int type = 0;
  bool operator==(const Declaration&) const = default;
};

// A row of `entete_das`. The four amounts stay as read: Null is kept (a
// header whose lines were never opened has no computed totals).
struct EnteteDas {
  QString num_emp;
  int annee = 0;
  int Type = 0;
  QVariant sum_annuel;
  QVariant total_salarie;
  QVariant sum_calc;
  QVariant total_calc;
  Declaration declaration() const { return {num_emp, annee, Type}; }
};

// The current row of a recordset on `entete_das`; none when it has no current row.
std::optional<EnteteDas> lireEntete(platform::Recordset& rs);
// The header a modification window holds, as it was read (or last saved);
// none when it holds none.
std::optional<EnteteDas> lireEntete(const platform::HeldRow& ligne);

// ---- Numbering of a new header

enum class IssueNumero {
  Numero,           // `numero` is the new header's number
  Question,         // no header for that employer and year: ask, Yes gives 2
  PrincipaleExiste  // a principal header exists already
};
struct Numerotation {
  IssueNumero issue = IssueNumero::Numero;
  int numero = 0;
};
// The number of a new header from the numbers of the headers of the same
// employer and year: a complementary one follows the highest; a principal
// one is 1 unless one exists.
Numerotation numeroterNouvelle(const QList<int>& typesExistants, bool complementaire);
// The numbers of the headers of an employer and year.
QList<int> typesExistants(platform::Connection& cnx, const QString& num_emp, int annee);

// ---- Declared amounts

struct Montants {
  double somme = 0;
  int16_t nombre = 0;
};

// The refusal of a NUL character in either typed amount, naming the box;
// empty when neither holds one.
QString refusNulMontants(const QString& somme, const QString& nombre);
// The amounts typed for a new header: the values, or the text of the first
// refusal (a NUL first). A count beyond a 16-bit integer throws the conversion error.
std::variant<Montants, QString> verifierMontantsCreation(const QString& somme, const QString& nombre);
// The amounts of a changed header: both numeric and above 0, or none (the
// window says "Valeurs incorrectes!"). A count beyond a 16-bit integer throws.
std::optional<Montants> verifierMontantsModification(const QString& somme, const QString& nombre);

// ---- Database steps

// The refusal of a principal header where one exists.
inline const QString kPrincipaleExiste = QStringLiteral("Une Das existe avec la même année et numéro employeur");
// Adds the header of the employer and year through rs (the shared header
// recordset) and writes it, numbered as numeroterNouvelle numbers it over the
// headers in the database at the write: another copy may have added one
// since the window numbered it. A principal header found there throws
// platform::RuleRefusal (kPrincipaleExiste), and so does an employer another
// copy deleted or renumbered meanwhile; nothing is written. Returns the
// number written.
int ajouterEntete(platform::Connection& cnx, platform::Recordset& rs, const QString& num_emp, int annee,
                  bool complementaire, const Montants& m);
// Whether the declaration has lines.
bool aDesLignes(platform::Connection& cnx, const Declaration& d);
// Whether a header with that key exists.
bool enteteExiste(platform::Connection& cnx, const Declaration& d);
// The refusal of a line whose header is gone (deleted, or renumbered by a
// change of principal and complementary): the add window checks it when the
// clerk clicks, and every write of a line checks it again.
inline const QString kEnteteDisparue =
    QStringLiteral("L'entête de cette DAS n'existe plus : la ligne ne peut pas être ajoutée.");
inline const QString kEnteteDisparueModification =
    QStringLiteral("L'entête de cette DAS n'existe plus : la ligne ne peut pas être modifiée.");
platform::WriteRule regleEnteteExiste(const Declaration& d, const QString& refus = kEnteteDisparue);
// The guard of a header's delete: it has no line. Checked when the clerk
// confirms and again at the delete's write.
inline const QString kLignesDabord =
    QStringLiteral("Impossible de supprimer l'entête, supprimez ses lignes DAS d'abord!");
platform::WriteRule regleSansLignes(const Declaration& d);

// The number of a changed header. `principaleAuChargement`: the header was
// the principal one when the window opened; `complementaire`: the box is
// ticked now. Returns the new number, or none when a principal header of
// that employer and year exists already (the change to principal is refused).
std::optional<int> numeroModifie(platform::Connection& cnx, const EnteteDas& e, bool principaleAuChargement,
                                 bool complementaire);
// The refusal of a change to principal where a principal header exists (an
// information box).
inline const QString kPrincipaleExisteModification =
    QStringLiteral("Opération non autorisée, pour cause d'éxistence de DAS principal");
// Writes the changed number and amounts into the header a window holds (e,
// as it holds it) and moves the header's lines to the new number, in one
// transaction: on a failure (another user changed or deleted the header)
// nothing is changed and the error goes on. The number is numeroModifie's,
// over the headers in the database at the write: a principal header another
// copy added since the window numbered it throws platform::RuleRefusal
// (kPrincipaleExisteModification, information icon). Returns the number
// written.
int modifierEntete(platform::Connection& cnx, platform::HeldRow& ligne, const EnteteDas& e, bool principaleAuChargement,
                   bool complementaire, const Montants& m);

}  // namespace das
