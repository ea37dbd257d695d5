#include "platform/sql_engine.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include "platform/engine_error.h"
#include "platform/vb_error.h"

namespace platform::detail {

[[noreturn]] void fail(const QSqlError& e) { throwEngineError(e); }

void failIfStepFailed(const QSqlQuery& q) {
  if (q.lastError().isValid()) fail(q.lastError());
}

void finishChecked(QSqlQuery& q) {
  const QSqlError e = q.lastError();
  q.finish();
  if (e.isValid()) fail(e);
}

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params, bool forwardOnly) {
  QSqlQuery q(db);
  q.setForwardOnly(forwardOnly);
  if (!q.prepare(sql)) fail(q.lastError());
  for (const auto& p : params) q.addBindValue(p);
  if (!q.exec()) fail(q.lastError());
  return q;
}

bool isIdentifier(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

QString quoted(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

sqlite3* handleOf(QSqlDatabase& db) {
  const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
    throw VbError(err::Database, QStringLiteral("La base de données n'est pas ouverte."));
  return *static_cast<sqlite3* const*>(h.constData());
}

}  // namespace platform::detail
