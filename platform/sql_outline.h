#pragma once
// Inside platform/ only: the outline of a query as written, to tell a select
// from one table (whose rows a recordset keeps by rowid) from anything else.
#include <QString>
#include <QVector>

namespace platform::detail {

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

QVector<Token> tokenize(const QString& sql);
// The name a name token stands for, without its quotes.
QString nameOf(const Token& t);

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

Outline outlineOf(const QString& sql);

QString withoutFinalSemicolon(const QString& sql);

}  // namespace platform::detail
