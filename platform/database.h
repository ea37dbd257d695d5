#pragma once
// The one database connection and the recordsets the windows work through.
//
// A Recordset behaves as a client-side cursor: it is opened on a table name or
// on SQL text (with bound parameters), holds a current row, and every write
// (add-new + update, change + update, delete) goes to the database at once
// through the base table's rowid, so tables without a key work too.
//
// Scale: the recordset keeps only the ordered rowids of its rows (loaded on
// first need) and fetches row values in pages, with a small cache. SQLite
// itself judges the source: a select from one table (aliases, expressions,
// order by a select-list name or a column number allowed) is kept as rowids;
// anything else (joins, group by, distinct, aggregates, limit, union, views)
// is read whole into memory and is read-only.
//
// Writes (optimistic locking): update() and deleteCurrent() act only while
// the row still holds every value of the table's columns the recordset read;
// when another connection (another copy of the program) changed the row, or
// deleted it and put another under its rowid, they fail with VbError(3197),
// and with VbError(3167) when the row is no longer in its table; nothing is
// written and the recordset stays as it was. A row that only this connection
// changed behind the recordset is written as before. A changed rowid (an
// INTEGER PRIMARY KEY) follows the row. After a rollback, the open recordsets
// of the connection read their rows again, keeping the current row when it is
// still there.
//
// A window that shows a row to change holds it (HeldRow): its save goes to
// that row by its rowid and compares against the values the window was
// opened with, not against what the recordset shows meanwhile (after a
// rollback, a requery, a reopening by another window).
//
// Reads: a step that fails (a damaged page, a lock) throws VbError(40002)
// with a French text; it never reads as the end of the rows.
//
// Values: Null stays an invalid QVariant (never 0 or ""); an invalid QDate or
// QDateTime, or a blank text for a date, is written as Null. Date columns hold
// "yyyy-MM-dd" text in the file and are read as QDate; a date may be written
// as a QDate or as "dd/MM/yyyy" text. DateTime columns hold "yyyy-MM-dd
// hh:mm:ss" and are read as QDateTime. Currency columns are rounded to 4
// decimals on write. Types follow each column's origin, joined tables too.
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace platform {

// The French text of an engine failure (SQLite's result code, its English
// text): locked, read-only, disc full, damaged, input/output, the constraint
// failures; any other text as it stands.
QString engineMessage(int code, const QString& text);
// Throws VbError(40002) with that text.
[[noreturn]] void throwEngineError(const QSqlError& error);

// How a recordset reads the stored values of a column of a declared type
// ("Integer", "double", "Date", "char(12)"...): a date from its
// "yyyy-MM-dd" text, a whole number as int when it fits, a real as double,
// anything else as stored; Null stays an invalid QVariant. For a reader that
// walks rows without a recordset and must see the same values.
class ColumnReading {
 public:
  explicit ColumnReading(const QString& declaredType);
  QVariant operator()(const QVariant& stored) const;

 private:
  friend class Recordset;
  friend class HeldRow;
  explicit ColumnReading(int kind) : kind_(kind) {}
  int kind_;
};

class Recordset;

// The row a window shows to be changed, held from the moment the window reads
// it. The held row owns its identity (its table and rowid) and the values it
// was read with (the snapshot): a save or delete goes through it, to that
// rowid, while the row still holds the snapshot's values, whatever the
// recordset it came from shows now (moved, read again after a rollback,
// reopened by another window on other rows). A save refused because another
// user changed the row stays refused until the window holds the row again
// (the clerk reopens it; the list then shows the other user's values). Once
// another user deleted the row, every further save or delete is refused with
// the same French text and touches nothing. After a save the held row holds
// the written values: at once, or, inside a transaction, when it commits.
// Let go on destruction.
class HeldRow {
 public:
  // Column values by field name, as Recordset::setField takes them.
  using Values = QList<std::pair<QString, QVariant>>;

  HeldRow();
  ~HeldRow();
  HeldRow(const HeldRow&) = delete;
  HeldRow& operator=(const HeldRow&) = delete;

  // Holds the current row of the recordset as the recordset shows it (a row
  // held before is let go). Throws as Recordset::field does when there is no
  // current row, and VbError(40002) for a read-only recordset.
  void hold(Recordset& rs);
  void release();
  // Whether a row is held (and the recordset it came from still exists).
  bool held() const;
  // Whether another user deleted the row: every save is refused.
  bool gone() const;
  // The value of a field of the recordset as the row was held, or as this
  // window last saved it. Throws VbError(3265) for an unknown field and
  // VbError(3021) when no row is held.
  QVariant value(const QString& field) const;

  // Writes the values into the held row, by its rowid, only while the row
  // holds every value of the snapshot; otherwise throws VbError(3197) (another
  // user changed it) or VbError(3167) (another user deleted it), writing
  // nothing. The check and the write are one savepoint (nested in the
  // caller's transaction, if any). The recordset the row came from reads
  // that row again.
  void update(const Values& values);
  // Deletes the held row, under the same check; it is then let go.
  void remove();
  // Throws as a save would, before any write, when no row is held or when
  // another user deleted it: a save that would be refused asks nothing.
  void requireSavable() const;

  // Puts the recordset back on the held row, wherever it was moved; throws
  // VbError(3021) with a French text when its rows no longer include it.
  void moveTo();

 private:
  friend class Connection;
  struct State;
  std::shared_ptr<State> state_;
  QPointer<Recordset> rs_;
  void refused(qint64 key);
};

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an SQLite file (which must exist and be a database). Throws VbError.
  void open(const QString& path);
  void close();
  bool isOpen() const;
  // Whether the file (or its folder, where the journal goes) refuses writes.
  bool readOnly();
  // SQLite's quick check of the file's structure, for at most about the
  // given time (a large file is checked as far as it gets): false when it
  // finds damage. Throws VbError(40002) when another copy holds the file.
  bool quickCheck(int milliseconds);
  QString path() const { return path_; }

  // Runs a statement with bound values; returns the number of rows changed.
  // Open recordsets do not see its changes before their requery.
  // Throws VbError(40002, the engine's message) on failure.
  int execute(const QString& sql, const QVariantList& params = {});
  // First column of the first row, or an invalid QVariant when there is none.
  QVariant scalar(const QString& sql, const QVariantList& params = {});

  void beginTrans();
  void commitTrans();
  // Undoes the transaction; the open recordsets read their rows again.
  void rollbackTrans();
  bool inTransaction() const { return transactionDepth_ > 0; }

  // Schema facts.
  bool tableExists(const QString& table);
  QStringList columnNames(const QString& table);                    // table order
  QString columnType(const QString& table, const QString& column);  // declared type, upper-case

  QSqlDatabase& db() { return db_; }

 private:
  friend class Recordset;
  friend class HeldRow;
  QSqlDatabase db_;
  QString name_;
  QString path_;
  int transactionDepth_ = 0;
  // The open recordsets, told of a rollback. Shared so that a recordset can
  // leave the list whichever of the two goes first.
  std::shared_ptr<QList<Recordset*>> recordsets_ = std::make_shared<QList<Recordset*>>();
  // Held rows written inside the open transaction: they take the written
  // values at its commit, and keep the former ones at its rollback.
  QList<std::weak_ptr<HeldRow::State>> heldWritten_;
  void settleHeldRows(bool committed);
};

class Recordset : public QObject {
  Q_OBJECT
 public:
  explicit Recordset(QObject* parent = nullptr);
  ~Recordset() override;

  // Opens on a table name ("salarie") or SQL text ("select * from ... where x = ?").
  // An open recordset is closed first (reopen in place). Throws VbError when
  // the source cannot be opened (missing table, bad SQL).
  void open(const QString& source, Connection& connection, const QVariantList& params = {});
  void close();
  bool isOpen() const { return open_; }
  // Re-runs the same source: the rows added or removed by others show up.
  void requery();
  // Reads the values of its rows again when next needed (after a write by
  // SQL that did not go through it); the rows and the current row stay.
  void readValuesAgain();
  // Reads the field list again after a change of the schema.
  void refreshFields();
  QString source() const { return source_; }
  // Which opening the rows are: another number after every open or close, the
  // same after a requery (see OwnRows).
  quint64 opening() const { return opening_; }
  // Its rows could not be read again after a rollback (another copy holds
  // the file): what it holds is unknown until it is reopened, requeried or
  // read again by a command. The operation that rolled back has told the
  // clerk; a list shows nothing of it and asks nothing meanwhile.
  bool readFailed() const { return readFailed_; }

  int recordCount();  // throws when closed
  bool bof();
  bool eof();
  bool empty() { return recordCount() == 0; }  // "holds no row"
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  // 1-based position of the current row; -1 when at BOF/EOF or empty.
  int absolutePosition();
  void setAbsolutePosition(int position);  // throws when out of 1..recordCount

  QStringList fieldNames() const { return fields_; }
  bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
  int fieldIndex(const QString& name) const;  // without regard to case; -1 when absent
  // Value of a field of the current row; throws VbError(3265) for an unknown
  // field and VbError(3021) when there is no current row.
  QVariant field(const QString& name);
  QVariant field(int index);
  QVariant operator[](const QString& name) { return field(name); }
  // Changes a field of the current row (or of the row being added); the row is
  // written by update(). A field computed by the query (no column of the
  // table behind it) throws VbError(3164).
  void setField(const QString& name, const QVariant& value);

  void addNew();
  void update();  // writes the row being added or changed; on failure the change stays pending
  // Gives the pending change up; a changed row that a window holds is read
  // again when next needed.
  void cancelUpdate();
  bool editing() const { return mode_ != Mode::None; }
  void deleteCurrent();  // the deleted row stays current until the next move

  // For views: the value at a 0-based row without moving the current row.
  QVariant valueAt(int row, int column);
  bool updatable() const { return !materialized_; }
  Connection* connection() const { return connection_; }

 signals:
  // The rows changed as a whole (open, close, requery, add, delete).
  void reset();
  // Another opening: the recordset was opened (on any rows) or closed, not
  // requeried. A window that shares it and keeps rows of its own there
  // learns at once that they are gone (OwnRows).
  void openingChanged();
  // The current row moved (0-based row, -1 for none).
  void currentChanged(int row);
  // The values of one row changed (0-based).
  void rowChanged(int row);

 private:
  friend class Connection;
  friend class HeldRow;
  enum class Mode { None, Adding, Editing };
  struct Plan;
  struct CachedRow {
    QVector<QVariant> values;
    QVector<QVariant> stored;  // as the file holds them, for the writes' check
    quint64 used = 0;
    qint64 version = 0;    // the file's change count of other connections when read
    bool missing = false;  // no longer in the table when read
  };
  void buildPlan();
  void readColumns(void* statement);
  void loadRows();
  void ensureKeys();
  const QVector<QVariant>& rowValues(int row);
  CachedRow& cachedRow(int row);
  qint64 dataVersion();
  void whoChanged(qint64 key, qint64 version);
  void fetchAround(int row);
  void requireCurrent();
  int requireField(const QString& name) const;  // its index, or throws
  void commitPending();
  void setPos(int pos);
  void attach(Connection& connection);
  void detach();
  // Reads the rows again after a rollback; false when that failed. With
  // read false, only marks them to be read again on the next need.
  bool afterRollback(bool read);
  // open() without a new opening: keeps the one given.
  void reopen(quint64 opening, const QString& source, Connection& connection, const QVariantList& params);
  void closeRows();
  QSqlQuery& statement(const QString& sql);  // prepared once per source
  QSqlQuery& execute(const QString& sql, const QVariantList& values);
  // Runs a statement on SQLite itself: its first value, and the rows changed.
  std::optional<qint64> runNative(const QString& sql, const QVariantList& values, int* changed);
  int dropStaleKey(qint64 key);
  QVariant toStored(int column, const QVariant& value) const;
  QVariant fromStored(int column, const QVariant& value) const;

  Connection* connection_ = nullptr;
  std::shared_ptr<QList<Recordset*>> registry_;  // the connection's list this recordset is in
  QString source_;
  QVariantList params_;
  quint64 opening_ = 0;
  bool open_ = false;
  bool readFailed_ = false;
  bool materialized_ = false;
  std::unique_ptr<Plan> plan_;
  QStringList fields_;
  QVector<QString> fieldTypes_;  // declared types of the columns ("DATE", "CURRENCY", ...)
  QVector<int> fieldKinds_;      // the same, classified once
  bool keysLoaded_ = false;
  QVector<qint64> keys_;             // rowids in the recordset's order
  qint64 maxKey_ = 0;                // the largest rowid keys_ ever held
  QVector<QVector<QVariant>> rows_;  // all rows when materialized
  // Values of the rows read lately, by rowid: a write changes only its row.
  QHash<qint64, CachedRow> cache_;
  quint64 tick_ = 0;
  int pos_ = -1;  // 0-based current row; -1 = BOF, count = EOF
  bool deletedCurrent_ = false;
  qint64 deletedKey_ = 0;  // rowid of the deleted current row
  Mode mode_ = Mode::None;
  qint64 editKey_ = 0;  // rowid of the row being changed
  QVector<QVariant> buffer_;
  CachedRow original_;  // the row being changed, as read
  QVector<bool> dirty_;
  // A held row was written or refused (HeldRow): the recordset reads that
  // row again when next needed; a new rowid takes the former one's place.
  void heldRowChanged(const QString& table, qint64 key, qint64 now);
  void heldRowDeleted(const QString& table, qint64 key);
};

}  // namespace platform
