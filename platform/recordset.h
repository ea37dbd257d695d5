#pragma once
// The recordsets the windows work through.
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
// A window that shows a row to change holds it (HeldRow, held_row.h).
//
// Reads: a step that fails (a damaged page, a lock) throws VbError(40002)
// with a French text; it never reads as the end of the rows.
//
// Values are read and written by the declared type of each column's origin,
// joined tables too (ColumnReading, column_reading.h).
//
// A recordset is used by the thread that opened its connection: opened,
// read (from memory too), written, requeried or closed from another, it
// throws VbError(err::Database) as the connection does. Destroyed on another
// thread, its statements are finalized by the connection's thread (see
// Statement); leaving the connection's listeners is not guarded then.
#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

#include "platform/connection.h"

namespace platform {

class Statement;
namespace detail {
class OwnThread;
}

class Recordset : public QObject, private ConnectionListener {
  Q_OBJECT
 public:
  explicit Recordset(QObject* parent = nullptr);
  ~Recordset() override;

  // Opens on a table name ("salarie") or SQL text ("select * from ... where x = ?").
  // An open recordset is closed first (reopen in place). Throws VbError when
  // the source cannot be opened (missing table, bad SQL).
  void open(const QString& source, Connection& connection, const QVariantList& params = {});
  // Opens as open() does, its rows read whole into memory at once, and
  // read-only: what it holds (and a grid over it shows) is what the source
  // gave then, whatever other copies write after, until it is read again.
  void openWhole(const QString& source, Connection& connection, const QVariantList& params = {});
  // Runs its source again now: true when it gives exactly the rows held, in
  // the same order, every value the same (its type and its nullness too).
  // For a recordset read whole only (openWhole, or a source read whole
  // anyway); throws VbError(err::Database) for another.
  bool sameRowsAsSource();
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
  friend class HeldRow;
  enum class Mode { None, Adding, Editing };
  // How the rows of a source are reached: a single base table whose rowids are
  // kept in order, or (materialized) the whole result in memory.
  struct Plan {
    QString sql;           // the query as opened
    QString table;         // base table, as the schema names it (keyset)
    QString keysSql;       // its rowids, in the query's order
    QString rowsSql;       // the values of some rowids, up to the marks
    QStringList write;     // per field: the table's column it writes; empty when computed
    QVector<int> checked;  // the fields a write compares with the row as read
    QString checkSql;      // " and <column> is ?" for each of them
    // The statements the recordset runs again and again (a page, a write).
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
    QHash<QString, std::shared_ptr<Statement>> writes;  // the checked writes, prepared once
  };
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
  // Reads the rows again after a rollback; false when that failed. With
  // read false, only marks them to be read again on the next need.
  bool readAgain(bool read) override;
  // The statements kept prepared go before the file closes.
  void closing() override;
  void openAs(bool whole, const QString& source, Connection& connection, const QVariantList& params);
  // open() without a new opening: keeps the one given.
  void reopen(quint64 opening, const QString& source, Connection& connection, const QVariantList& params);
  void closeRows();
  // The thread rule of the connection it was last opened on.
  void requireOwnThread() const;
  QSqlQuery& statement(const QString& sql);  // prepared once per source
  QSqlQuery& execute(const QString& sql, const QVariantList& values);
  // Runs a statement on SQLite itself: its first value, and the rows changed.
  std::optional<qint64> runNative(const QString& sql, const QVariantList& values, int* changed);
  void followRow(int at, qint64 key, qint64 now);
  int dropStaleKey(qint64 key);
  QVariant toStored(int column, const QVariant& value) const;
  QVariant fromStored(int column, const QVariant& value) const;

  Connection* connection_ = nullptr;
  std::shared_ptr<detail::OwnThread> ownThread_;  // connection_'s
  QString source_;
  QVariantList params_;
  quint64 opening_ = 0;
  bool open_ = false;
  bool readFailed_ = false;
  bool materialized_ = false;
  bool whole_ = false;  // opened by openWhole: never kept as rowids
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
