/*
 * Runs the Qt driver's SQLite queries so that every failure is thrown as an engine error, checks
 * and quotes identifiers, and reaches the raw sqlite3 handle under the driver. OwnThread keeps a
 * connection's engine on the thread that opened it. Objects destroyed on another thread are parked
 * in it and destroyed on the owner's next require(), which then throws once, or at close().
 * InterruptAfter runs a watcher thread that calls sqlite3_interrupt when its scope outlives the
 * given time.
 */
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

// The error is copied before finish() and thrown only after it, so a failed query still has its
// statement closed.
void finishChecked(QSqlQuery& q) {
  const QSqlError e = q.lastError();
  q.finish();
  if (e.isValid()) fail(e);
}

// Binds positionally in list order; a failed prepare or exec throws, so any query returned has
// run.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params, bool forwardOnly) {
  QSqlQuery q(db);
  q.setForwardOnly(forwardOnly);
  if (!q.prepare(sql)) fail(q.lastError());
  for (const auto& p : params) q.addBindValue(p);
  if (!q.exec()) fail(q.lastError());
  return q;
}

// For example t_1 matches, while 1t, a-b and the empty string do not.
bool isIdentifier(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

// Each inner double quote is doubled: a"b becomes "a""b".
QString quoted(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The driver hands its handle over as a QVariant; the type name is compared before the cast, so
// another driver or an unopened database throws VbError instead.
sqlite3* handleOf(const QSqlDatabase& db) {
  const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
    throw VbError(err::Database, QStringLiteral("La base de données n'est pas ouverte."));
  return *static_cast<sqlite3* const*>(h.constData());
}

// ----------------------------------------------------------------- OwnThread

OwnThread::OwnThread() : owner_(std::this_thread::get_id()) {}

void OwnThread::refuse() {
  throw VbError(err::Database, QStringLiteral("La base de données est utilisée par un autre fil d'exécution que "
                                              "celui qui l'a ouverte : l'opération n'a pas été faite."));
}

// The parked objects are swapped out under the lock and destroyed outside it, on the own thread.
// With report false, strayed_ stays set, so the next require() with report true still throws once.
void OwnThread::letGo(bool report) {
  std::vector<std::shared_ptr<void>> left;
  bool strayed = false;
  {
    const std::lock_guard lock(mutex_);
    left.swap(left_);
    if (report) strayed = strayed_.exchange(false, std::memory_order_acq_rel);
  }
  // Destroyed here, on the own thread: their statements are finalized.
  left.clear();
  if (strayed) refuse();
}

// On the owner thread, `left` is destroyed when the parameter goes out of scope. After close() it
// is dropped here, on whatever thread.
void OwnThread::leave(std::shared_ptr<void> left) noexcept {
  if (std::this_thread::get_id() == owner_) return;
  const std::lock_guard lock(mutex_);
  if (closed_) return;
  left_.push_back(std::move(left));
  strayed_.store(true, std::memory_order_release);
}

// The swapped objects are destroyed when `left` goes out of scope, after the lock is released.
// closed_ makes every later leave() drop at once.
void OwnThread::close() noexcept {
  std::vector<std::shared_ptr<void>> left;
  {
    const std::lock_guard lock(mutex_);
    left.swap(left_);
    closed_ = true;
  }
}

// ------------------------------------------------------------ InterruptAfter

InterruptAfter::InterruptAfter(sqlite3* handle, std::chrono::milliseconds time)
    : watcher_([this, handle, time] {
        std::unique_lock lock(mutex_);
        // wait_for with a predicate is false only when the time ran out with stopped_ still false.
        if (!over_.wait_for(lock, time, [this] { return stopped_.load(); })) sqlite3_interrupt(handle);
      }) {}

InterruptAfter::~InterruptAfter() {
  {
    // Setting the flag under the mutex keeps the watcher from checking it and then missing the
    // notify.
    const std::lock_guard lock(mutex_);
    stopped_.store(true);
  }
  over_.notify_all();
  watcher_.join();
}

}  // namespace platform::detail
