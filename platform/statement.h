#pragma once
// One statement of the connection, prepared once and run as often as needed
// with bound values: what the recordset's checked writes and the imports run
// row after row.
//
// Values are bound as the driver binds them: an invalid or null QVariant (a
// null text too) as Null, whole numbers, reals, bytes, any other value as its
// text.
//
// A statement is made, run, read and destroyed by the thread that opened its
// connection (connection.h): made, run or read from any other thread it
// throws VbError(err::Database) and reaches no engine. Destroyed on another
// thread, it is finalized by the connection's thread at its next use, which
// throws that error (a destructor cannot).
//
// A step that fails throws VbError(err::Database) with the engine's failure in
// French (engineMessage). The statement is then spent: every later run
// throws the same failure without reaching the engine. After a full disc, a
// lock or an interrupt the engine may have rolled the whole transaction back
// on its own; a statement run again would write outside it, one row at a
// time, and commit each.
#include <QAnyStringView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

namespace platform {

class Connection;

class Statement {
 public:
  // Compiles the SQL (one statement) on the open connection; throws VbError
  // with the engine's French text when it does not compile.
  Statement(Connection& connection, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Runs to the end; the number of rows the statement changed.
  int execute(const QVariantList& values = {});
  // Runs to the end; the first column of the first row as a whole number
  // (a rowid, a count), nullopt when there is no row.
  std::optional<qint64> firstInteger(const QVariantList& values = {});
  // Whether the statement gives at least one row (it stops at the first).
  bool exists(const QVariantList& values = {});

  // Walks the rows of a query forward, one at a time, keeping none: what is
  // read once, in order (an export). start binds the values (a walk in
  // progress ends); next moves to the following row, false after the last.
  // A step that fails throws as above and spends the statement.
  void start(const QVariantList& values = {});
  bool next();
  // The current row's columns. value gives what is stored: a whole number
  // (qlonglong), a real (double), a text (QString), bytes (QByteArray), or an
  // invalid QVariant for Null. text is the stored text (a number as the
  // engine writes it, Null as a null QString), read as the driver reads it
  // for a recordset: the same characters, a leading U+FEFF kept.
  int columnCount() const;
  // The column's declared type in its table ("" for an expression).
  QString declaredType(int column) const;
  bool isNull(int column) const;
  QVariant value(int column) const;
  QString text(int column) const;
  // Whether the column holds a text, and that text without a copy (valid
  // until the next step): the same characters as text gives.
  bool isText(int column) const;
  QAnyStringView textView(int column) const;

  // Whether a run failed: the statement runs no more.
  bool failed() const;
  QString sql() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
