#pragma once
// Inside platform/ only: what a recordset's write and a held row's write
// share (optimistic locking): the texts of a refused write, and the
// savepoint that makes the check and the write one.
#include <QString>
#include <exception>

#include "platform/connection.h"
#include "platform/engine_error.h"
#include "platform/sql_engine.h"
#include "platform/statement.h"

namespace platform::detail {

inline const QString kNoCurrent = QStringLiteral(
    "BOF ou EOF est égal à True, ou l'enregistrement actuel a été supprimé. L'opération demandée nécessite un "
    "enregistrement actuel.");
inline const QString kReadOnly =
    QStringLiteral("Le jeu d'enregistrements ne peut pas être mis à jour : il ne porte pas sur une seule table.");
inline const QString kRowGone = QStringLiteral(
    "L'enregistrement est introuvable dans la table : il a été supprimé ou sa clé a changé depuis sa lecture.");

inline const QString kDeletedByOther = deletedByOtherText();
inline const QString kChanged = changedByOtherText();

// A checked write and what it reads to judge a refusal run as one
// transaction: a savepoint, which nests in the caller's transaction or, when
// there is none, is a transaction of its own committed at its release. No
// other copy can commit between the check and the write. On a failure nothing
// of it stays (when the engine has already rolled back, there is nothing left
// to undo).
template <class Write>
auto asOneTransaction(Connection& cnx, Write&& write) {
  const bool own = !cnx.inTransaction();
  Statement(cnx, QStringLiteral("savepoint checked_write")).execute();
  try {
    auto result = write();
    Statement(cnx, QStringLiteral("release checked_write")).execute();
    return result;
  } catch (...) {
    try {
      if (own) {
        if (cnx.inTransaction()) Statement(cnx, QStringLiteral("rollback")).execute();
      } else {
        Statement(cnx, QStringLiteral("rollback to checked_write")).execute();
        Statement(cnx, QStringLiteral("release checked_write")).execute();
      }
    } catch (const std::exception&) {
    }
    throw;
  }
}

}  // namespace platform::detail
