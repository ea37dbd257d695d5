/*
 * Checks each write rule and then runs the write, with the database's write lock held from the
 * first rule's read until the commit, so no other connection can commit in between. A write inside
 * a caller's transaction nests in it. Otherwise the function opens a transaction of its own,
 * ending it by commit when a rule refuses and by rollback when the write fails.
 */
#include "platform/rule_write.h"

#include <sqlite3.h>

#include "platform/checked_write.h"
#include "platform/connection.h"
#include "platform/sql_engine.h"

namespace platform {

using namespace detail;

namespace {

void keep(Connection& cnx, const QList<WriteRule>& rules) {
  // The first refusal throws, so later rules never run.
  for (const WriteRule& rule : rules)
    if (const QString refusal = rule(cnx); !refusal.isEmpty()) throw RuleRefusal(refusal);
}

}  // namespace

void writeKeepingRules(Connection& cnx, const QList<WriteRule>& rules, const std::function<void()>& write) {
  sqlite3* h = handleOf(cnx.db());
  if (!sqlite3_get_autocommit(h)) {
    // A caller's transaction that has not written yet lacks the write lock, so it is refused
    // before anything is read.
    if (sqlite3_txn_state(h, "main") != SQLITE_TXN_WRITE)
      throw VbError(err::Database,
                    QStringLiteral("Écriture refusée : la transaction en cours ne tient pas encore la base de données "
                                   "en écriture, ses règles ne peuvent pas être vérifiées."));
    asOneTransaction(cnx, [&] {
      keep(cnx, rules);
      write();
      return true;
    });
    return;
  }
  cnx.beginWriteTrans();
  try {
    keep(cnx, rules);
  } catch (...) {
    // Nothing was written: the transaction ends without the open lists
    // reading their rows again, as a rollback would have them do.
    try {
      cnx.commitTrans();
    } catch (...) {
      // Rollback ends the transaction when the commit itself fails.
      cnx.rollbackTrans();
    }
    throw;
  }
  try {
    write();
    cnx.commitTrans();
  } catch (...) {
    cnx.rollbackTrans();
    throw;
  }
}

}  // namespace platform
