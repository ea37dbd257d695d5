#include "platform/database.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/statement.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace platform {

namespace {

constexpr int kPageSize = 128;
constexpr int kCachedRows = 16 * kPageSize;
constexpr int kBusyMilliseconds = 1000;

const QString kNoCurrent = QStringLiteral(
    "BOF ou EOF est égal à True, ou l'enregistrement actuel a été supprimé. L'opération demandée nécessite un "
    "enregistrement actuel.");
const QString kClosed = QStringLiteral("Opération non autorisée si l'objet est fermé.");
const QString kReadOnly =
    QStringLiteral("Le jeu d'enregistrements ne peut pas être mis à jour : il ne porte pas sur une seule table.");
const QString kRowGone = QStringLiteral(
    "L'enregistrement est introuvable dans la table : il a été supprimé ou sa clé a changé depuis sa lecture.");

const QString kDeletedByOther = QStringLiteral(
    "Un autre utilisateur a supprimé cet enregistrement depuis que vous l'avez lu (autre poste ou autre copie du "
    "programme). Rien n'a été enregistré : fermez la fenêtre et rouvrez-la pour voir les enregistrements tels "
    "qu'ils sont maintenant.");
const QString kChanged = QStringLiteral(
    "Un autre utilisateur a modifié ou supprimé cet enregistrement depuis que vous l'avez lu (autre poste ou autre "
    "copie du programme). Rien n'a été enregistré : fermez la fenêtre et rouvrez-la pour voir l'enregistrement tel "
    "qu'il est maintenant.");

}  // namespace

QString engineMessage(int code, const QString& text) {
  auto has = [&](const char* part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); };
  const int primary = code & 0xff;
  // The constraint failures the windows meet, in the words a French user of
  // the old engine saw.
  if (has("UNIQUE constraint failed") || has("PRIMARY KEY must be unique"))
    return QStringLiteral(
        "Les modifications apportées à la table n'ont pas été effectuées car elles auraient créé des doublons "
        "dans l'index, la clé primaire ou la relation. Modifiez les données du ou des champs contenant les données "
        "en double, supprimez l'index ou redéfinissez-le afin de permettre les entrées en double et réessayez.");
  static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
  if (auto m = notNull.match(text); m.hasMatch())
    return QStringLiteral("Le champ '%1' ne peut pas contenir une valeur Null.").arg(m.captured(1));
  if (has("no such table"))
    return QStringLiteral("Table introuvable : %1").arg(text.section(QLatin1Char(':'), 1).trimmed());
  // What the file or the disc refuses: by the engine's code, or by its text
  // where the driver lost the code.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || has("database is locked") ||
      has("database table is locked"))
    return QStringLiteral(
        "La base de données est utilisée en ce moment par un autre poste ou une autre copie du programme. "
        "L'opération n'a pas été faite : réessayez dans quelques instants.");
  if (primary == SQLITE_READONLY || has("readonly database"))
    return QStringLiteral(
        "La base de données est en lecture seule (le fichier das.db ou son dossier est protégé en écriture) : "
        "l'opération n'a pas été enregistrée. Faites donner le droit d'écriture sur le dossier Data, puis "
        "relancez le programme.");
  if (primary == SQLITE_FULL || has("database or disk is full"))
    return QStringLiteral(
        "Le disque de la base de données est plein : l'opération n'a pas été enregistrée. Libérez de la place "
        "sur le disque, puis recommencez.");
  if (primary == SQLITE_NOTADB || has("file is not a database"))
    return QStringLiteral(
        "Le fichier n'est pas une base de données reconnue, ou son début est endommagé. Gardez une copie du "
        "fichier et restaurez la dernière sauvegarde, ou faites réparer le fichier.");
  if (primary == SQLITE_CORRUPT || has("malformed"))
    return QStringLiteral(
        "La base de données est endommagée : une partie du fichier das.db est illisible. L'opération a été "
        "arrêtée et rien n'a été enregistré. Gardez une copie du fichier et restaurez la dernière sauvegarde, "
        "ou faites réparer le fichier.");
  if (primary == SQLITE_IOERR || has("disk I/O error"))
    return QStringLiteral(
        "Erreur de lecture ou d'écriture du disque sur le fichier de la base de données. L'opération a été "
        "arrêtée : vérifiez le disque (ou la connexion au dossier partagé), puis recommencez.");
  if (primary == SQLITE_CANTOPEN || has("unable to open database file"))
    return QStringLiteral(
        "Le fichier de la base de données (ou son journal) ne peut pas être ouvert : vérifiez que le dossier "
        "Data existe et que vous avez le droit d'y écrire.");
  if (primary == SQLITE_PERM || primary == SQLITE_AUTH)
    return QStringLiteral("L'accès à la base de données est refusé : vérifiez vos droits sur le dossier Data.");
  return text;
}

void throwEngineError(const QSqlError& e) {
  bool numbered = false;
  const int code = e.nativeErrorCode().toInt(&numbered);
  throw VbError(err::Database,
                engineMessage(numbered ? code : 0, e.databaseText().isEmpty() ? e.text() : e.databaseText()));
}

namespace {

[[noreturn]] void fail(const QSqlError& e) { throwEngineError(e); }

// QSqlQuery::next() is false at the end of the rows and also when a step
// fails (a damaged page, a lock): the loops that read call this after.
void failIfStepFailed(const QSqlQuery& q) {
  if (q.lastError().isValid()) fail(q.lastError());
}

// The same for a statement kept prepared: it is finished first, so that no
// statement stays open on the file.
void finishChecked(QSqlQuery& q) {
  const QSqlError e = q.lastError();
  q.finish();
  if (e.isValid()) fail(e);
}

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params, bool forwardOnly = true) {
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

// ------------------------------------------------- SQLite's own view of a query

sqlite3* handleOf(QSqlDatabase& db) {
  const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
    throw VbError(err::Database, QStringLiteral("La base de données n'est pas ouverte."));
  return *static_cast<sqlite3* const*>(h.constData());
}

// A statement compiled by SQLite, only to learn about it (never stepped
// except for EXPLAIN).
class Compiled {
 public:
  Compiled(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    code_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, &tail);
    if (code_ != SQLITE_OK) {
      error_ = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (!stmt_) {
      error_ = QStringLiteral("La requête est vide.");
    } else if (tail && !QByteArray(tail).trimmed().isEmpty()) {
      error_ = QStringLiteral("Une seule instruction SQL peut être exécutée à la fois.");
    }
  }
  ~Compiled() { sqlite3_finalize(stmt_); }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
  QString error_;
};

// A checked write and what it reads to judge a refusal run as one
// transaction: a savepoint, which nests in the caller's transaction or, when
// there is none, is a transaction of its own committed at its release. No
// other copy can commit between the check and the write. On a failure nothing
// of it stays (when the engine has already rolled back, there is nothing left
// to undo).
template <class Write>
auto asOneTransaction(Connection& cnx, Write&& write) {
  sqlite3* h = handleOf(cnx.db());
  const bool own = sqlite3_get_autocommit(h) != 0;
  Statement(cnx, QStringLiteral("savepoint checked_write")).execute();
  try {
    auto result = write();
    Statement(cnx, QStringLiteral("release checked_write")).execute();
    return result;
  } catch (...) {
    try {
      if (own) {
        if (!sqlite3_get_autocommit(h)) Statement(cnx, QStringLiteral("rollback")).execute();
      } else {
        Statement(cnx, QStringLiteral("rollback to checked_write")).execute();
        Statement(cnx, QStringLiteral("release checked_write")).execute();
      }
    } catch (const std::exception&) {
    }
    throw;
  }
}

// An aggregate (count, sum, max, a window function...) anywhere in the query:
// its rows are not rows of a table.
bool aggregates(sqlite3* db, const QString& sql) {
  Compiled explain(db, QStringLiteral("explain ") + sql);
  if (!explain.ok()) return true;
  while (sqlite3_step(explain.get()) == SQLITE_ROW) {
    const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(explain.get(), 1));
    if (!op) continue;
    const QByteArray code(op);
    if (code.startsWith("Agg") || code == "Count") return true;
  }
  return false;
}

// ------------------------------------------------------------ query's outline

// SQL split into tokens the way SQLite reads them: strings, quoted names and
// comments are never taken for keywords.
struct Token {
  enum Kind { Word, QuotedName, String, Number, Parameter, Symbol };
  Kind kind = Symbol;
  int begin = 0;
  int end = 0;
  int depth = 0;  // parentheses around the token
  QString text;
  bool is(const char* word) const {
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  bool isName() const { return kind == Word || kind == QuotedName; }
};

QVector<Token> tokenize(const QString& sql) {
  auto wordStart = [](QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; };
  auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; };
  QVector<Token> out;
  const int n = int(sql.size());
  int depth = 0;
  int i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const int e = int(sql.indexOf(QLatin1String("*/"), i + 2));
      i = e < 0 ? n : e + 2;
      continue;
    }
    Token t;
    t.begin = i;
    t.depth = depth;
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      const QChar close = c == u'[' ? QChar(u']') : c;
      int j = i + 1;
      while (j < n) {
        if (sql[j] == close) {
          if (close != u']' && j + 1 < n && sql[j + 1] == close) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      t.kind = c == u'\'' ? Token::String : Token::QuotedName;
      i = std::min(j + 1, n);
    } else if (wordStart(c)) {
      int j = i + 1;
      while (j < n && wordChar(sql[j])) ++j;
      t.kind = Token::Word;
      i = j;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
      int j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'.' ||
                       ((sql[j] == u'+' || sql[j] == u'-') && (sql[j - 1] == u'e' || sql[j - 1] == u'E'))))
        ++j;
      t.kind = Token::Number;
      i = j;
    } else if (c == u'?') {
      int j = i + 1;
      while (j < n && sql[j].isDigit()) ++j;
      t.kind = Token::Parameter;
      i = j;
    } else if ((c == u':' || c == u'@' || c == u'$') && i + 1 < n && wordChar(sql[i + 1])) {
      int j = i + 1;
      while (j < n && wordChar(sql[j])) ++j;
      t.kind = Token::Parameter;
      i = j;
    } else {
      t.kind = Token::Symbol;
      ++i;
      if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        depth = std::max(0, depth - 1);
        t.depth = depth;
      }
    }
    t.end = i;
    t.text = sql.mid(t.begin, t.end - t.begin);
    out.append(t);
  }
  return out;
}

QString nameOf(const Token& t) {
  if (t.kind != Token::QuotedName) return t.text;
  QString inner = t.text.mid(1, t.text.size() - 2);
  if (t.text.startsWith(QLatin1Char('['))) return inner;
  const QString quote = t.text.left(1);
  return inner.replace(quote + quote, quote);
}

// A select from one table, cut into its parts as written:
// select <list> from <table> [[as] alias] [where ...] [order by ...].
struct Outline {
  bool oneTable = false;
  QString table;      // as the query names it, unquoted
  QString qualifier;  // the name that qualifies the table's rowid in the query
  QString list;
  QString from;
  QString rest;
  bool ordered = false;
};

Outline outlineOf(const QString& sql) {
  QVector<Token> toks = tokenize(sql);
  Outline o;
  if (toks.isEmpty() || !toks[0].is("select")) return o;
  int i = 1;
  if (i < toks.size() && toks[i].is("distinct")) return o;
  if (i < toks.size() && toks[i].is("all")) ++i;
  const int listBegin = i;
  int from = -1;
  for (int k = listBegin; k < toks.size() && from < 0; ++k) {
    // A value bound in the select list would shift the parameters of the
    // queries that read rows by rowid.
    if (toks[k].kind == Token::Parameter) return o;
    if (toks[k].depth == 0 && toks[k].is("from")) from = k;
  }
  if (from <= listBegin) return o;
  static const QStringList clauseWords{
      QStringLiteral("where"),     QStringLiteral("group"),     QStringLiteral("having"), QStringLiteral("window"),
      QStringLiteral("order"),     QStringLiteral("limit"),     QStringLiteral("union"),  QStringLiteral("except"),
      QStringLiteral("intersect"), QStringLiteral("returning"), QStringLiteral("values")};
  auto clauseWord = [&](const Token& t) {
    return t.depth == 0 && t.kind == Token::Word && clauseWords.contains(t.text.toLower());
  };
  const int first = from + 1;
  int fromEnd = first;
  while (fromEnd < toks.size() && !clauseWord(toks[fromEnd])) ++fromEnd;
  const int names = fromEnd - first;
  if (names < 1 || names > 3 || !toks[first].isName()) return o;
  const Token* alias = nullptr;
  if (names == 2) {
    if (!toks[first + 1].isName() || toks[first + 1].is("as")) return o;
    alias = &toks[first + 1];
  } else if (names == 3) {
    if (!toks[first + 1].is("as") || !toks[first + 2].isName()) return o;
    alias = &toks[first + 2];
  }
  for (int k = fromEnd; k < toks.size(); ++k) {
    const Token& t = toks[k];
    if (t.kind == Token::Symbol && t.text == QLatin1String(";")) return o;
    if (!clauseWord(t)) continue;
    if (t.is("order")) {
      o.ordered = true;
    } else if (!t.is("where")) {
      return o;  // group by, having, limit, union ...: not one row per row of the table
    }
  }
  auto span = [&](int a, int b) { return sql.mid(toks[a].begin, toks[b].end - toks[a].begin); };
  o.oneTable = true;
  o.table = nameOf(toks[first]);
  o.qualifier = alias ? alias->text : toks[first].text;
  o.list = span(listBegin, from - 1);
  o.from = span(first, fromEnd - 1);
  o.rest = fromEnd < toks.size() ? span(fromEnd, int(toks.size()) - 1) : QString();
  return o;
}

QString withoutFinalSemicolon(const QString& sql) {
  QString s = sql.trimmed();
  while (s.endsWith(QLatin1Char(';'))) s = s.chopped(1).trimmed();
  return s;
}

// ------------------------------------------------------------------ values

enum Kind { Other, Date, DateTime, Currency, Real, Integer, Text };

int kindOf(const QString& type) {
  if (type.contains(QLatin1String("DATETIME")) || type.contains(QLatin1String("TIMESTAMP"))) return DateTime;
  if (type.contains(QLatin1String("DATE"))) return Date;
  if (type.contains(QLatin1String("CURRENCY"))) return Currency;
  if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("REAL")) ||
      type.contains(QLatin1String("FLOAT")))
    return Real;
  if (type.contains(QLatin1String("INT"))) return Integer;
  if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) return Text;
  return Other;
}

// Null as a caller may hand it: an empty variant, a null text (the driver
// writes it as Null), an invalid date.
bool isNullValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString:
      return v.toString().isNull();
    case QMetaType::QDate:
      return !v.toDate().isValid();
    case QMetaType::QDateTime:
      return !v.toDateTime().isValid();
    default:
      return false;
  }
}

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");
const QString kIsoDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

[[noreturn]] void typeMismatch() { throw VbError(err::TypeMismatch, QStringLiteral("Incompatibilité de type")); }

std::optional<QDateTime> parseDateTime(const QString& text) {
  const QString t = vb::Trim(text);
  if (auto d = vb::parseDate(t.left(10))) {
    if (t.size() == 10) return QDateTime(*d, QTime(0, 0));
    for (const char* f : {" HH:mm:ss", " HH:mm"}) {
      const QTime time = QTime::fromString(t.mid(10), QLatin1String(f));
      if (time.isValid()) return QDateTime(*d, time);
    }
    return std::nullopt;
  }
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return std::nullopt;
}

QVariant nullValue() { return QVariant(QMetaType(QMetaType::QString)); }

// "yyyy-MM-dd" at the start of a stored text; read by hand, as a list reads
// thousands of them and Qt's format parser is slow.
QDate isoDate(const QString& text) {
  if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return {};
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      const char16_t c = text[i].unicode();
      if (c < u'0' || c > u'9') return {};
      parts[p] = parts[p] * 10 + (c - u'0');
    }
  return QDate(parts[0], parts[1], parts[2]);
}

}  // namespace

// How the rows of a source are reached: a single base table whose rowids are
// kept in order, or (materialized) the whole result in memory.
struct Recordset::Plan {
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

// ---------------------------------------------------------------- Connection

Connection::Connection() : name_(QStringLiteral("cnx-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Connection::~Connection() { close(); }

void Connection::open(const QString& path) {
  close();
  if (!QFileInfo(path).isFile())
    throw VbError(err::Database, QStringLiteral("Fichier de base de données introuvable : %1").arg(path));
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  // Another copy of the program writing: the engine retries for one second,
  // then the clerk gets the French message and may try again (the driver's
  // five seconds froze the window).
  db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
  if (!db_.open()) {
    QSqlError e = db_.lastError();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    fail(e);
  }
  path_ = path;
  try {
    scalar(QStringLiteral("select count(*) from sqlite_master"));
  } catch (...) {
    close();
    throw;
  }
}

void Connection::close() {
  if (!db_.isValid()) return;
  // The statements the open recordsets keep go before the file closes.
  for (Recordset* rs : std::as_const(*recordsets_))
    if (rs->plan_) {
      rs->plan_->statements.clear();
      rs->plan_->writes.clear();
    }
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  transactionDepth_ = 0;
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

bool Connection::readOnly() {
  if (sqlite3_db_readonly(handleOf(db_), "main") == 1) return true;
  // The journal is written beside the file: a folder that refuses it makes
  // every write fail too.
  const QFileInfo file(path_);
  return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

bool Connection::quickCheck(int milliseconds) {
  sqlite3* h = handleOf(db_);
  // The check runs as one step of the engine: a watcher interrupts it when
  // the time is up (only while it runs; an interrupt that comes after its
  // end is cleared by the engine before the next statement).
  std::mutex m;
  std::condition_variable over;
  bool done = false;
  std::thread watcher([&] {
    std::unique_lock lock(m);
    if (!over.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return done; })) sqlite3_interrupt(h);
  });
  bool sound = true;
  QString busy;
  {
    Compiled check(h, QStringLiteral("pragma quick_check(1)"));
    if (!check.ok()) {
      if ((check.code() & 0xff) == SQLITE_BUSY || (check.code() & 0xff) == SQLITE_LOCKED)
        busy = engineMessage(check.code(), check.error());
      else
        sound = false;
    } else {
      const int rc = sqlite3_step(check.get());
      if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        sound = text && qstrcmp(text, "ok") == 0;
      } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        // Another copy holds the file: nothing was checked, nothing is damaged.
        busy = engineMessage(rc, QString::fromUtf8(sqlite3_errmsg(h)));
      } else {
        // Interrupted: as far as it went, the file is sound.
        sound = rc == SQLITE_INTERRUPT || rc == SQLITE_DONE;
      }
    }
    std::lock_guard lock(m);
    done = true;
  }
  over.notify_all();
  watcher.join();
  if (!busy.isEmpty()) throw VbError(err::Database, busy);
  return sound;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db_, sql, params);
  return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
  QSqlQuery q = run(db_, sql, params);
  if (!q.next()) {
    failIfStepFailed(q);
    return {};
  }
  const QVariant v = q.value(0);
  // The driver gives a Null as a null value of the column's type.
  if (v.isNull()) return {};
  return v;
}

void Connection::beginTrans() {
  if (!db_.transaction()) fail(db_.lastError());
  ++transactionDepth_;
}

void Connection::commitTrans() {
  if (!db_.commit()) fail(db_.lastError());
  transactionDepth_ = 0;
  settleHeldRows(true);
}

void Connection::rollbackTrans() {
  const bool undone = db_.rollback();
  transactionDepth_ = 0;
  settleHeldRows(false);
  if (!undone) return;
  // The rows a recordset holds may be rows the rollback took away (or brought
  // back): each reads them again. A copy, as a recordset may close another.
  // After one fails (another copy holds the file), the others are only
  // marked to be read again: each would wait the busy time for nothing.
  const QList<Recordset*> open = *recordsets_;
  bool read = true;
  for (Recordset* rs : open)
    if (recordsets_->contains(rs) && !rs->afterRollback(read)) read = false;
}

bool Connection::tableExists(const QString& table) {
  return scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and lower(name)=lower(?)"),
                {table})
             .toInt() > 0;
}

QStringList Connection::columnNames(const QString& table) {
  QStringList out;
  if (!isIdentifier(table)) return out;
  QSqlQuery q = run(db_, QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next()) out << q.value(1).toString();
  failIfStepFailed(q);
  return out;
}

QString Connection::columnType(const QString& table, const QString& column) {
  if (!isIdentifier(table)) return {};
  QSqlQuery q = run(db_, QStringLiteral("pragma table_info(\"%1\")").arg(table), {});
  while (q.next())
    if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return q.value(2).toString().toUpper();
  failIfStepFailed(q);
  return {};
}

// ----------------------------------------------------------------- Recordset

QSqlQuery& Recordset::statement(const QString& sql) {
  auto it = plan_->statements.find(sql);
  if (it != plan_->statements.end()) return **it;
  if (plan_->statements.size() > 32) plan_->statements.clear();
  auto q = std::make_shared<QSqlQuery>(connection_->db());
  q->setForwardOnly(true);
  if (!q->prepare(sql)) fail(q->lastError());
  return *plan_->statements.insert(sql, q).value();
}

std::optional<qint64> Recordset::runNative(const QString& sql, const QVariantList& values, int* changed) {
  auto it = plan_->writes.find(sql);
  if (it == plan_->writes.end()) {
    if (plan_->writes.size() > 32) plan_->writes.clear();
    it = plan_->writes.insert(sql, std::make_shared<Statement>(*connection_, sql));
  }
  // A statement that failed runs no more: the next write prepares it again.
  const std::shared_ptr<Statement> st = *it;
  try {
    if (changed) {
      *changed = st->execute(values);
      return std::nullopt;
    }
    return st->firstInteger(values);
  } catch (...) {
    plan_->writes.remove(sql);
    throw;
  }
}

// Runs a prepared statement; the caller reads it, then finish()es it so that
// no statement stays open on the file.
QSqlQuery& Recordset::execute(const QString& sql, const QVariantList& values) {
  QSqlQuery& q = statement(sql);
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) {
    const QSqlError e = q.lastError();
    q.finish();
    fail(e);
  }
  return q;
}

Recordset::Recordset(QObject* parent) : QObject(parent) {}
Recordset::~Recordset() { detach(); }

void Recordset::attach(Connection& connection) {
  if (registry_ == connection.recordsets_) return;
  detach();
  registry_ = connection.recordsets_;
  registry_->append(this);
}

void Recordset::detach() {
  if (!registry_) return;
  registry_->removeAll(this);
  registry_.reset();
}

void Recordset::readColumns(void* statement) {
  auto* st = static_cast<sqlite3_stmt*>(statement);
  const int n = sqlite3_column_count(st);
  fields_.clear();
  fieldTypes_.clear();
  fieldKinds_.clear();
  plan_->write.clear();
  for (int i = 0; i < n; ++i) {
    fields_ << QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
    fieldTypes_ << QString::fromUtf8(sqlite3_column_decltype(st, i)).toUpper();
    fieldKinds_ << kindOf(fieldTypes_.last());
    const QString database = QString::fromUtf8(sqlite3_column_database_name(st, i));
    const QString table = QString::fromUtf8(sqlite3_column_table_name(st, i));
    const bool own = database == QLatin1String("main") && !plan_->table.isEmpty() &&
                     table.compare(plan_->table, Qt::CaseInsensitive) == 0;
    plan_->write << (own ? QString::fromUtf8(sqlite3_column_origin_name(st, i)) : QString());
  }
}

void Recordset::buildPlan() {
  plan_ = std::make_unique<Plan>();
  materialized_ = true;
  const QString src = source_.trimmed();
  plan_->sql = isIdentifier(src) ? QStringLiteral("select * from %1").arg(quoted(src)) : withoutFinalSemicolon(source_);
  sqlite3* db = handleOf(connection_->db());
  Compiled query(db, plan_->sql);
  if (!query.ok()) throw VbError(err::Database, engineMessage(query.code(), query.error()));

  const Outline o = outlineOf(plan_->sql);
  if (o.oneTable) {
    // Only a table of the main file has rowids to keep (a view, a virtual or
    // temporary table is read whole).
    QSqlQuery q = run(connection_->db(),
                      QStringLiteral("select name, type, sql, (select count(*) from sqlite_temp_master where name = "
                                     "? collate nocase) from sqlite_master where name = ? collate nocase"),
                      {o.table, o.table});
    const bool found = q.next();
    failIfStepFailed(q);
    if (found && q.value(1).toString() == QLatin1String("table") &&
        !q.value(2).toString().trimmed().startsWith(QLatin1String("create virtual"), Qt::CaseInsensitive) &&
        q.value(3).toInt() == 0 && !aggregates(db, plan_->sql)) {
      const QString rid = o.qualifier + QStringLiteral(".rowid");
      // The rowids are read through the query itself, so that its order and
      // its conditions may name the select list's columns (an alias, a
      // column number); SQLite keeps only the rowid of the inner query.
      QString keys =
          QStringLiteral("select \"__rid\" from (select %1, %2 as \"__rid\" from %3").arg(o.list, rid, o.from);
      if (!o.rest.isEmpty()) keys += QLatin1Char('\n') + o.rest;
      // Without an order of its own, a source gives its rows in table order
      // (rowid order; SQLite would otherwise walk whichever index covers it).
      if (!o.ordered) keys += QStringLiteral("\norder by ") + rid;
      keys += QStringLiteral(")");
      // With the rows, the count of other connections' commits they were
      // read at (the writes' check tells this program's own changes by it).
      const QString rows =
          QStringLiteral("select %1, %2, (select data_version from pragma_data_version) from %3 where %2 in (")
              .arg(o.list, rid, o.from);
      // A table without rowid fails here.
      if (Compiled(db, keys).ok() && Compiled(db, rows + QStringLiteral("?)")).ok()) {
        plan_->table = q.value(0).toString();
        plan_->keysSql = keys;
        plan_->rowsSql = rows;
        materialized_ = false;
      }
    }
  }
  readColumns(query.get());
  if (!materialized_) {
    // The columns an update or delete checks: every column of the table
    // read, once each.
    QStringList seen;
    for (int i = 0; i < plan_->write.size(); ++i) {
      const QString& column = plan_->write[i];
      if (column.isEmpty() || seen.contains(column, Qt::CaseInsensitive)) continue;
      seen << column;
      plan_->checked << i;
      plan_->checkSql += QStringLiteral(" and %1 is ?").arg(quoted(column));
    }
  }
}

void Recordset::loadRows() {
  QSqlQuery q = run(connection_->db(), plan_->sql, params_);
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) row[i] = fromStored(i, q.value(i));
    rows.append(row);
  }
  failIfStepFailed(q);
  rows_ = std::move(rows);
}

namespace {
quint64 nextOpening() {
  static std::atomic<quint64> last{0};
  return ++last;
}
}  // namespace

void Recordset::open(const QString& source, Connection& connection, const QVariantList& params) {
  const bool wasOpen = open_;
  try {
    reopen(nextOpening(), source, connection, params);
  } catch (...) {
    // Closed on the way: the rows held before are gone all the same.
    if (wasOpen && !open_) emit openingChanged();
    throw;
  }
  emit openingChanged();
}

void Recordset::reopen(quint64 opening, const QString& source, Connection& connection, const QVariantList& params) {
  if (open_) closeRows();
  opening_ = opening;
  connection_ = &connection;
  source_ = source;
  params_ = params;
  buildPlan();
  rows_.clear();
  keys_.clear();
  keysLoaded_ = false;
  readFailed_ = false;
  cache_.clear();
  if (materialized_) {
    loadRows();
    keysLoaded_ = true;
  } else {
    // The bound values are checked now, as the rows are read only on need
    // (limit 0: no row is read or sorted).
    run(connection.db(), plan_->keysSql + QStringLiteral("\nlimit 0"), params_);
  }
  attach(connection);
  open_ = true;
  pos_ = 0;
  deletedCurrent_ = false;
  mode_ = Mode::None;
  emit reset();
}

void Recordset::close() {
  if (!open_) return;
  closeRows();
  emit openingChanged();
}

void Recordset::closeRows() {
  detach();
  plan_->statements.clear();
  plan_->writes.clear();
  open_ = false;
  readFailed_ = false;
  mode_ = Mode::None;
  keys_.clear();
  rows_.clear();
  cache_.clear();
  keysLoaded_ = false;
  pos_ = -1;
  opening_ = nextOpening();
  emit reset();
}

void Recordset::requery() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  commitPending();
  const QString src = source_;
  const QVariantList params = params_;
  reopen(opening_, src, *connection_, params);
}

void Recordset::refreshFields() {
  if (!open_) return;
  int keep = pos_;
  const QString src = source_;
  const QVariantList params = params_;
  reopen(opening_, src, *connection_, params);
  if (keep >= 0 && keep < recordCount()) setPos(keep);
}

bool Recordset::afterRollback(bool read) {
  if (!open_) return true;
  cache_.clear();
  if (!read) {
    // Another re-read failed just before: this one would wait and fail the same.
    if (!materialized_ && keysLoaded_) {
      keysLoaded_ = false;
      readFailed_ = true;
    }
    return true;
  }
  const int before = pos_;
  try {
    if (materialized_) {
      loadRows();
    } else if (keysLoaded_) {
      // The current row stays current when it is still there (a deleted
      // one whose delete was undone included).
      const bool anchored = deletedCurrent_ || (pos_ >= 0 && pos_ < keys_.size());
      const qint64 anchor = deletedCurrent_ ? deletedKey_ : anchored ? keys_[pos_] : 0;
      keysLoaded_ = false;
      ensureKeys();
      const int at = anchored ? int(keys_.indexOf(anchor)) : -1;
      if (at >= 0) {
        pos_ = at;
        deletedCurrent_ = false;
      }
    }
  } catch (const std::exception&) {
    // Read again on the next need; the rows a materialized one held stay.
    if (!materialized_) {
      keysLoaded_ = false;
      readFailed_ = true;
    }
    return false;
  }
  const int n = materialized_ ? int(rows_.size()) : keysLoaded_ ? int(keys_.size()) : -1;
  if (n >= 0 && pos_ > n) pos_ = n;
  emit reset();
  if (pos_ != before || n >= 0) emit currentChanged(!deletedCurrent_ && pos_ >= 0 && pos_ < n ? pos_ : -1);
  return true;
}

void Recordset::ensureKeys() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (keysLoaded_) return;
  QSqlQuery q = run(connection_->db(), plan_->keysSql, params_);
  keys_.clear();
  maxKey_ = 0;
  while (q.next()) {
    keys_.append(q.value(0).toLongLong());
    maxKey_ = std::max(maxKey_, keys_.last());
  }
  if (q.lastError().isValid()) {
    keys_.clear();
    failIfStepFailed(q);
  }
  keysLoaded_ = true;
  readFailed_ = false;
}

int Recordset::recordCount() {
  ensureKeys();
  return materialized_ ? int(rows_.size()) : int(keys_.size());
}

bool Recordset::bof() {
  int n = recordCount();
  return n == 0 || pos_ < 0;
}

bool Recordset::eof() {
  int n = recordCount();
  return n == 0 || pos_ >= n;
}

void Recordset::setPos(int pos) {
  bool moved = pos != pos_ || deletedCurrent_;
  pos_ = pos;
  deletedCurrent_ = false;
  int n = recordCount();
  if (moved) emit currentChanged(pos_ >= 0 && pos_ < n ? pos_ : -1);
}

void Recordset::moveFirst() {
  commitPending();
  setPos(recordCount() > 0 ? 0 : -1);
}

void Recordset::moveLast() {
  commitPending();
  int n = recordCount();
  setPos(n > 0 ? n - 1 : -1);
}

void Recordset::moveNext() {
  commitPending();
  int n = recordCount();
  if (deletedCurrent_) {
    setPos(std::min(pos_, n));
    return;
  }
  if (eof()) throw VbError(err::NoCurrentRecord, kNoCurrent);
  setPos(pos_ + 1);
}

void Recordset::movePrevious() {
  commitPending();
  // After a delete, the row before the deleted one (or BOF), as moveNext
  // goes to the row after it, even when no row is left.
  if (deletedCurrent_) {
    setPos(std::max(pos_ - 1, -1));
    return;
  }
  if (bof()) throw VbError(err::NoCurrentRecord, kNoCurrent);
  setPos(pos_ - 1);
}

int Recordset::absolutePosition() {
  int n = recordCount();
  if (deletedCurrent_ || pos_ < 0 || pos_ >= n) return -1;
  return pos_ + 1;
}

void Recordset::setAbsolutePosition(int position) {
  commitPending();
  int n = recordCount();
  if (position < 1 || position > n) throw VbError(err::NoCurrentRecord, kNoCurrent);
  setPos(position - 1);
}

int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

const QVector<QVariant>& Recordset::rowValues(int row) {
  if (materialized_) return rows_[row];
  return cachedRow(row).values;
}

Recordset::CachedRow& Recordset::cachedRow(int row) {
  const qint64 key = keys_[row];
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    fetchAround(row);
    it = cache_.find(key);
  }
  it->used = ++tick_;
  return *it;
}

// How many times other connections have committed to the file: a row read
// at one count and found changed at the same count was changed by this
// program itself.
qint64 Recordset::dataVersion() { return runNative(QStringLiteral("pragma data_version"), {}, nullptr).value_or(-1); }

// Reads the rows of the page around a row that are not in the cache yet:
// after a write, only the written row is read again.
void Recordset::fetchAround(int row) {
  const int first = row / kPageSize * kPageSize;
  const int last = std::min<int>(first + kPageSize, int(keys_.size()));
  QVariantList ids;
  for (int i = first; i < last; ++i)
    if (!cache_.contains(keys_[i])) ids << keys_[i];
  if (cache_.size() + ids.size() > kCachedRows) {
    // Keep the half read most lately.
    QVector<quint64> used;
    used.reserve(cache_.size());
    for (const auto& r : std::as_const(cache_)) used << r.used;
    auto middle = used.begin() + used.size() / 2;
    std::nth_element(used.begin(), middle, used.end());
    const quint64 keepFrom = *middle;
    for (auto it = cache_.begin(); it != cache_.end();) it = it->used < keepFrom ? cache_.erase(it) : std::next(it);
  }
  // One statement for a page, one for a row: the marks left over take Null,
  // which matches no rowid.
  const int marks = ids.size() == 1 ? 1 : kPageSize;
  QVariantList values = ids;
  while (values.size() < marks) values << QVariant(QMetaType(QMetaType::LongLong));
  QSqlQuery& q = execute(
      plan_->rowsSql + QStringList(marks, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'), values);
  const quint64 tick = ++tick_;
  const int n = int(fields_.size());
  while (q.next()) {
    CachedRow r;
    r.values.resize(n);
    r.stored.resize(n);
    for (int i = 0; i < n; ++i) {
      r.stored[i] = q.value(i);
      r.values[i] = fromStored(i, r.stored[i]);
    }
    r.used = tick;
    r.version = q.value(n + 1).toLongLong();
    cache_.insert(q.value(n).toLongLong(), std::move(r));
  }
  // A failed step is no end of the rows: the rows read so far go too.
  if (q.lastError().isValid()) {
    for (const QVariant& id : std::as_const(ids)) cache_.remove(id.toLongLong());
    finishChecked(q);
  }
  q.finish();
  // A row deleted by someone else since the keys were read reads as Null.
  for (const QVariant& id : std::as_const(ids)) {
    if (cache_.contains(id.toLongLong())) continue;
    CachedRow gone;
    gone.values.resize(n);
    gone.stored.resize(n);
    gone.used = tick;
    gone.missing = true;
    cache_.insert(id.toLongLong(), std::move(gone));
  }
}

void Recordset::requireCurrent() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (deletedCurrent_ || bof() || eof()) throw VbError(err::NoCurrentRecord, kNoCurrent);
}

int Recordset::requireField(const QString& name) const {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  const int i = fieldIndex(name);
  if (i < 0)
    throw VbError(err::ItemNotFound,
                  QStringLiteral("Impossible de trouver l'objet dans la collection correspondant au nom ou à la "
                                 "référence ordinale demandé : %1")
                      .arg(name));
  return i;
}

QVariant Recordset::field(const QString& name) { return field(requireField(name)); }

QVariant Recordset::field(int index) {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (index < 0 || index >= fields_.size())
    throw VbError(err::ItemNotFound, QStringLiteral("Numéro de champ hors limites : %1").arg(index));
  if (mode_ != Mode::None) return buffer_[index];
  requireCurrent();
  return rowValues(pos_)[index];
}

QVariant Recordset::valueAt(int row, int column) {
  if (!open_ || row < 0 || row >= recordCount() || column < 0 || column >= fields_.size()) return {};
  if (mode_ == Mode::Editing && row == pos_) return buffer_[column];
  return rowValues(row)[column];
}

void Recordset::setField(const QString& name, const QVariant& value) {
  const int i = requireField(name);
  if (materialized_) throw VbError(err::Database, kReadOnly);
  if (plan_->write[i].isEmpty())
    throw VbError(err::FieldNotUpdatable, QStringLiteral("Le champ '%1' ne peut pas être mis à jour : il est calculé "
                                                         "par la requête.")
                                              .arg(fields_[i]));
  const QVariant stored = toStored(i, value);
  if (mode_ == Mode::None) {
    requireCurrent();
    const CachedRow& row = cachedRow(pos_);
    buffer_ = row.values;
    editKey_ = keys_[pos_];
    // What the row held when it was read: the write checks it still does.
    original_ = row;
    dirty_.fill(false, fields_.size());
    mode_ = Mode::Editing;
  }
  buffer_[i] = fromStored(i, stored);
  dirty_[i] = true;
}

void Recordset::addNew() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (materialized_) throw VbError(err::Database, kReadOnly);
  commitPending();
  buffer_ = QVector<QVariant>(fields_.size());
  dirty_.fill(false, fields_.size());
  mode_ = Mode::Adding;
}

void Recordset::cancelUpdate() { mode_ = Mode::None; }

void Recordset::commitPending() {
  if (mode_ != Mode::None) update();
}

void Recordset::update() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (mode_ == Mode::None) return;
  QStringList cols;
  QVariantList values;
  for (int i = 0; i < fields_.size(); ++i) {
    if (!dirty_[i]) continue;
    cols << quoted(plan_->write[i]);
    values << toStored(i, buffer_[i]);
  }
  const QString table = quoted(plan_->table);
  if (mode_ == Mode::Adding) {
    // The keys are read before the insert: read after it, they would already
    // hold the new row, which would then be appended a second time.
    ensureKeys();
    QString sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values returning rowid").arg(table)
                                 : QStringLiteral("insert into %1 (%2) values (%3) returning rowid")
                                       .arg(table, cols.join(QLatin1Char(',')),
                                            QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QSqlQuery& q = execute(sql, values);
    const bool added = q.next();  // a trigger may have dropped the row
    const qint64 rid = added ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!added) throw VbError(err::Database, QStringLiteral("L'enregistrement n'a pas été ajouté à la table."));
    mode_ = Mode::None;
    dropStaleKey(rid);
    keys_.append(rid);
    maxKey_ = std::max(maxKey_, rid);
    cache_.remove(rid);
    emit reset();
    pos_ = -2;  // force the signal
    setPos(int(keys_.size()) - 1);
    return;
  }
  QStringList sets;
  for (const auto& c : cols) sets << c + QStringLiteral("=?");
  const QString update = QStringLiteral("update %1 set %2 where rowid=?").arg(table, sets.join(QLatin1Char(',')));
  // Optimistic locking: the row is written only while it holds what was
  // read; otherwise someone else changed it, or this program did (then the
  // row is written by its rowid alone, as the change is the program's own).
  auto attempt = [&](bool checked) {
    QVariantList all = values;
    all << editKey_;
    if (checked)
      for (int c : std::as_const(plan_->checked)) all << original_.stored[c];
    return runNative(update + (checked ? plan_->checkSql : QString()) + QStringLiteral(" returning rowid"), all,
                     nullptr);
  };
  if (original_.missing) throw VbError(err::RowDeleted, kRowGone);
  const qint64 now = asOneTransaction(*connection_, [&] {
    std::optional<qint64> written = attempt(true);
    if (!written) {
      whoChanged(editKey_, original_.version);
      written = attempt(false);
      if (!written) throw VbError(err::RowDeleted, kRowGone);
    }
    return *written;
  });
  mode_ = Mode::None;
  // Only the written row is read again, when next needed (with its computed
  // columns and what the table made of the values); a new rowid follows it.
  cache_.remove(editKey_);
  cache_.remove(now);
  int at = pos_ >= 0 && pos_ < keys_.size() && keys_[pos_] == editKey_ ? pos_ : int(keys_.indexOf(editKey_));
  if (at < 0) return;
  const int stale = now != editKey_ ? dropStaleKey(now) : -1;
  if (stale >= 0 && stale < at) --at;
  keys_[at] = now;
  maxKey_ = std::max(maxKey_, now);
  if (stale >= 0)
    emit reset();
  else
    emit rowChanged(at);
}

// ------------------------------------------------------------------ HeldRow

namespace {
QVariant storedValue(int kind, const QVariant& value);
}  // namespace

struct HeldRow::State {
  Connection* cnx = nullptr;
  QString table;         // as the schema names it
  qint64 key = 0;        // the row's rowid
  QStringList fields;    // the recordset's fields
  QStringList write;     // per field: the table's column, empty when computed
  QVector<int> kinds;    // per field: how its values are stored
  QVector<int> checked;  // the fields a write compares
  QString checkSql;      // " and <column> is ?" for each of them
  QVector<QVariant> values;
  QVector<QVariant> stored;
  qint64 version = 0;  // other connections' commits when read
  bool gone = false;   // deleted by another user
  // Written inside a transaction: taken at its commit.
  struct Written {
    qint64 key = 0;
    QVector<QVariant> values;
    QVector<QVariant> stored;
    qint64 version = 0;
  };
  std::optional<Written> pending;

  int indexOf(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
      if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  void take(const Written& w) {
    key = w.key;
    values = w.values;
    stored = w.stored;
    version = w.version;
  }
};

HeldRow::HeldRow() = default;
HeldRow::~HeldRow() { release(); }

void HeldRow::hold(Recordset& rs) {
  release();
  rs.requireCurrent();
  if (rs.materialized_) throw VbError(err::Database, kReadOnly);
  const qint64 key = rs.keys_.value(rs.pos_);
  // The row as the recordset shows it (a refused save had it read again).
  const Recordset::CachedRow& row = rs.cachedRow(rs.pos_);
  auto st = std::make_shared<State>();
  st->cnx = rs.connection_;
  st->table = rs.plan_->table;
  st->key = key;
  st->fields = rs.fields_;
  st->write = rs.plan_->write;
  st->kinds = rs.fieldKinds_;
  st->checked = rs.plan_->checked;
  st->checkSql = rs.plan_->checkSql;
  st->values = row.values;
  st->stored = row.stored;
  st->version = row.version;
  // Already gone from the table when the list read it.
  st->gone = row.missing;
  state_ = std::move(st);
  rs_ = &rs;
}

void HeldRow::release() {
  state_.reset();
  rs_ = nullptr;
}

bool HeldRow::held() const { return state_ && rs_; }

bool HeldRow::gone() const { return state_ && state_->gone; }

QVariant HeldRow::value(const QString& field) const {
  if (!state_) throw VbError(err::NoCurrentRecord, kNoCurrent);
  const int i = state_->indexOf(field);
  if (i < 0)
    throw VbError(err::ItemNotFound,
                  QStringLiteral("Impossible de trouver l'objet dans la collection correspondant au nom ou à la "
                                 "référence ordinale demandé : %1")
                      .arg(field));
  return state_->values[i];
}

namespace {

// Why a checked write of a held row found nothing to write: another user
// deleted the row (it is then gone for good) or changed it. Returns when
// only this program changed it (no other connection committed since the row
// was read): the write then goes by rowid alone.
void judgeHeldRow(Connection& cnx, const QString& table, qint64 key, qint64 version, bool& gone) {
  const bool there = Statement(cnx, QStringLiteral("select 1 from %1 where rowid=?").arg(quoted(table))).exists({key});
  const bool others = Statement(cnx, QStringLiteral("pragma data_version")).firstInteger().value_or(-1) != version;
  if (!there) {
    if (!others) throw VbError(err::RowDeleted, kRowGone);
    gone = true;
    throw VbError(err::RowDeleted, kDeletedByOther);
  }
  if (others) throw VbError(err::WriteConflict, kChanged);
}

}  // namespace

void HeldRow::requireSavable() const {
  if (!held()) throw VbError(err::NoCurrentRecord, kNoCurrent);
  // A row another user deleted stays deleted: nothing is tried again.
  if (state_->gone) throw VbError(err::RowDeleted, kDeletedByOther);
}

void HeldRow::update(const Values& values) {
  requireSavable();
  const std::shared_ptr<State> st = state_;
  QStringList sets;
  QVariantList written;
  for (const auto& [name, value] : values) {
    const int i = st->indexOf(name);
    if (i < 0) (void)this->value(name);  // throws the unknown field's error
    if (st->write[i].isEmpty())
      throw VbError(err::FieldNotUpdatable,
                    QStringLiteral("Le champ '%1' ne peut pas être mis à jour : il est calculé par la requête.")
                        .arg(st->fields[i]));
    sets << quoted(st->write[i]) + QStringLiteral("=?");
    written << storedValue(st->kinds[i], value);
  }
  if (sets.isEmpty()) return;
  Connection& cnx = *st->cnx;
  const QString sql =
      QStringLiteral("update %1 set %2 where rowid=?").arg(quoted(st->table), sets.join(QLatin1Char(',')));
  auto attempt = [&](bool checked) {
    QVariantList all = written;
    all << st->key;
    if (checked)
      for (int c : std::as_const(st->checked)) all << st->stored[c];
    return Statement(cnx, sql + (checked ? st->checkSql : QString()) + QStringLiteral(" returning rowid"))
        .firstInteger(all);
  };
  // The row as the table now holds it, read in the same savepoint: what the
  // next save compares against.
  QStringList columns;
  QVector<int> read;
  for (int i = 0; i < st->write.size(); ++i)
    if (!st->write[i].isEmpty()) {
      columns << quoted(st->write[i]);
      read << i;
    }
  State::Written fresh{0, st->values, st->stored, st->version};
  const qint64 before = st->key;
  try {
    fresh.key = asOneTransaction(cnx, [&] {
      std::optional<qint64> now = attempt(true);
      if (!now) {
        judgeHeldRow(cnx, st->table, st->key, st->version, st->gone);
        now = attempt(false);
        if (!now) throw VbError(err::RowDeleted, kRowGone);
      }
      QSqlQuery q = run(cnx.db(),
                        QStringLiteral("select %1, (select data_version from pragma_data_version) from %2 where "
                                       "rowid=?")
                            .arg(columns.join(QLatin1Char(',')), quoted(st->table)),
                        {*now});
      if (!q.next()) {
        failIfStepFailed(q);
        throw VbError(err::RowDeleted, kRowGone);
      }
      for (int k = 0; k < read.size(); ++k) {
        fresh.stored[read[k]] = q.value(k);
        fresh.values[read[k]] = ColumnReading(st->kinds[read[k]])(q.value(k));
      }
      fresh.version = q.value(int(read.size())).toLongLong();
      return *now;
    });
  } catch (const VbError& e) {
    if (e.number() == err::WriteConflict || e.number() == err::RowDeleted) refused(before);
    throw;
  }
  // Inside a transaction (which may still be undone) the held row takes the
  // written values at its commit.
  if (!sqlite3_get_autocommit(handleOf(cnx.db()))) {
    st->pending = fresh;
    cnx.heldWritten_.append(st);
  } else {
    st->take(fresh);
  }
  if (rs_) rs_->heldRowChanged(st->table, before, fresh.key);
}

void HeldRow::remove() {
  requireSavable();
  const std::shared_ptr<State> st = state_;
  Connection& cnx = *st->cnx;
  const QString del = QStringLiteral("delete from %1 where rowid=?").arg(quoted(st->table));
  auto attempt = [&](bool checked) {
    QVariantList all{st->key};
    if (checked)
      for (int c : std::as_const(st->checked)) all << st->stored[c];
    return Statement(cnx, del + (checked ? st->checkSql : QString())).execute(all);
  };
  try {
    asOneTransaction(cnx, [&] {
      if (attempt(true) < 1) {
        judgeHeldRow(cnx, st->table, st->key, st->version, st->gone);
        if (attempt(false) < 1) throw VbError(err::RowDeleted, kRowGone);
      }
      return true;
    });
  } catch (const VbError& e) {
    if (e.number() == err::WriteConflict || e.number() == err::RowDeleted) refused(st->key);
    throw;
  }
  if (rs_) rs_->heldRowDeleted(st->table, st->key);
  release();
}

void HeldRow::refused(qint64 key) {
  // The list shows the row as the file holds it now (changed, or gone); the
  // window keeps comparing against what it holds.
  if (rs_ && state_) rs_->heldRowChanged(state_->table, key, key);
}

void HeldRow::moveTo() {
  Recordset* rs = rs_;
  int at = -1;
  if (rs && state_ && rs->open_ && !rs->materialized_ &&
      rs->plan_->table.compare(state_->table, Qt::CaseInsensitive) == 0) {
    rs->ensureKeys();
    at = int(rs->keys_.indexOf(state_->key));
  }
  if (at < 0)
    throw VbError(err::NoCurrentRecord,
                  QStringLiteral("La ligne ouverte dans cette fenêtre ne fait plus partie de la liste : aucune "
                                 "modification. Veuillez rouvrir la fenêtre SVP."));
  rs->commitPending();
  rs->setPos(at);
}

void Connection::settleHeldRows(bool committed) {
  const auto written = std::exchange(heldWritten_, {});
  for (const auto& w : written)
    if (const auto st = w.lock(); st && st->pending) {
      if (committed) st->take(*st->pending);
      st->pending.reset();
    }
}

void Recordset::heldRowChanged(const QString& table, qint64 key, qint64 now) {
  // Reopened on another table since: its rows are not that row.
  if (!open_ || materialized_ || plan_->table.compare(table, Qt::CaseInsensitive) != 0) return;
  cache_.remove(key);
  cache_.remove(now);
  if (!keysLoaded_) return;
  int at = int(keys_.indexOf(key));
  if (at < 0) return;
  const int stale = now != key ? dropStaleKey(now) : -1;
  if (stale >= 0 && stale < at) --at;
  keys_[at] = now;
  maxKey_ = std::max(maxKey_, now);
  if (stale >= 0)
    emit reset();
  else
    emit rowChanged(at);
}

void Recordset::heldRowDeleted(const QString& table, qint64 key) {
  if (!open_ || materialized_ || plan_->table.compare(table, Qt::CaseInsensitive) != 0) return;
  cache_.remove(key);
  if (!keysLoaded_) return;
  const int at = int(keys_.indexOf(key));
  if (at < 0) return;
  keys_.remove(at);
  if (at == pos_ && !deletedCurrent_) {
    deletedCurrent_ = true;
    deletedKey_ = key;
  } else if (at < pos_) {
    --pos_;
  }
  emit reset();
  if (deletedCurrent_) emit currentChanged(-1);
}

void Recordset::readValuesAgain() {
  if (!open_) return;
  if (materialized_) {
    loadRows();
    emit reset();
    return;
  }
  if (!keysLoaded_) {
    cache_.clear();
    return;
  }
  QList<int> shown;
  for (int i = 0; i < keys_.size(); ++i)
    if (cache_.contains(keys_[i])) shown << i;
  cache_.clear();
  for (int i : std::as_const(shown)) emit rowChanged(i);
}

// After a write that found the row changed: throws unless this program
// itself changed it (no other connection committed since the row was read).
void Recordset::whoChanged(qint64 key, qint64 version) {
  QSqlQuery& q = execute(QStringLiteral("select 1 from %1 where rowid=?").arg(quoted(plan_->table)), {key});
  const bool there = q.next();
  finishChecked(q);
  const bool others = dataVersion() != version;
  if (!there) throw VbError(err::RowDeleted, others ? kDeletedByOther : kRowGone);
  if (others) throw VbError(err::WriteConflict, kChanged);
}

// A rowid the table gives to a new or renumbered row may be that of a row
// deleted by someone else that this recordset still lists: that entry goes,
// or two positions would show the same row. Returns the entry's index, or -1.
int Recordset::dropStaleKey(qint64 key) {
  if (key > maxKey_) return -1;
  const int stale = int(keys_.indexOf(key));
  if (stale < 0) return -1;
  keys_.remove(stale);
  if (stale == pos_ && !deletedCurrent_) {
    deletedCurrent_ = true;
    deletedKey_ = key;
  } else if (stale < pos_) {
    --pos_;
  }
  return stale;
}

void Recordset::deleteCurrent() {
  if (!open_) throw VbError(err::ObjectClosed, kClosed);
  if (materialized_) throw VbError(err::Database, kReadOnly);
  if (mode_ == Mode::Adding) {
    mode_ = Mode::None;
    return;
  }
  mode_ = Mode::None;
  requireCurrent();
  const qint64 key = keys_[pos_];
  // As update(): only the row as it was read.
  const CachedRow& row = cachedRow(pos_);
  if (row.missing) throw VbError(err::RowDeleted, kRowGone);
  const QString del = QStringLiteral("delete from %1 where rowid=?").arg(quoted(plan_->table));
  auto remove = [&](bool checked) {
    QVariantList all{key};
    if (checked)
      for (int c : std::as_const(plan_->checked)) all << row.stored[c];
    int n = 0;
    runNative(del + (checked ? plan_->checkSql : QString()), all, &n);
    return n;
  };
  asOneTransaction(*connection_, [&] {
    if (remove(true) < 1) {
      whoChanged(key, row.version);
      if (remove(false) < 1) throw VbError(err::RowDeleted, kRowGone);
    }
    return true;
  });
  keys_.remove(pos_);
  cache_.remove(key);
  deletedKey_ = key;
  deletedCurrent_ = true;
  emit reset();
  emit currentChanged(-1);
}

namespace {
// A value as a column of that kind stores it.
QVariant storedValue(int kind, const QVariant& value) {
  if (isNullValue(value)) return nullValue();
  // A date left blank is no date.
  if ((kind == Date || kind == DateTime) && value.typeId() == QMetaType::QString &&
      vb::Trim(value.toString()).isEmpty())
    return nullValue();
  switch (kind) {
    case Date: {
      if (value.typeId() == QMetaType::QDate) return value.toDate().toString(kIsoDate);
      if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date().toString(kIsoDate);
      const QString s = value.toString();
      if (auto d = vb::parseDate(s)) return d->toString(kIsoDate);
      if (QDate::fromString(s, kIsoDate).isValid()) return s;
      typeMismatch();
    }
    case DateTime: {
      if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(kIsoDateTime);
      if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0)).toString(kIsoDateTime);
      if (auto dt = parseDateTime(value.toString())) return dt->toString(kIsoDateTime);
      typeMismatch();
    }
    case Currency:
    case Real: {
      double d = value.typeId() == QMetaType::QString ? vb::CDbl(value.toString()) : value.toDouble();
      return kind == Currency ? vb::CCur(d) : d;
    }
    case Integer:
      if (value.typeId() == QMetaType::QString) return vb::CLng(value.toString());
      if (value.typeId() == QMetaType::Double) return vb::CLng(value.toDouble());
      return value.toLongLong();
    case Text:
      if (value.typeId() == QMetaType::Double) return vb::CStr(value.toDouble());
      if (value.typeId() == QMetaType::QDate) return vb::FormatDate(value.toDate());
      return value.toString();
    default:
      return value;
  }
}
}  // namespace

QVariant Recordset::toStored(int column, const QVariant& value) const {
  return storedValue(fieldKinds_[column], value);
}

QVariant Recordset::fromStored(int column, const QVariant& value) const {
  return ColumnReading(fieldKinds_[column])(value);
}

ColumnReading::ColumnReading(const QString& declaredType) : kind_(kindOf(declaredType.toUpper())) {}

QVariant ColumnReading::operator()(const QVariant& value) const {
  if (!value.isValid() || value.isNull()) return {};
  switch (kind_) {
    case Date: {
      const QDate d = isoDate(value.toString());
      return d.isValid() ? QVariant(d) : value;
    }
    case DateTime: {
      auto dt = parseDateTime(value.toString());
      return dt ? QVariant(*dt) : value;
    }
    case Integer: {
      qlonglong v = value.toLongLong();
      if (v >= INT_MIN && v <= INT_MAX) return int(v);
      return v;
    }
    case Currency:
    case Real:
      return value.toDouble();
    default:
      return value;
  }
}

}  // namespace platform
