/*
 * Splits SQL text into tokens, each with its offsets and its parenthesis depth. It then recognises
 * a single-table select, select <list> from <table> [[as] alias] with only where and order by
 * clauses, and cuts it into text spans. Any other shape gives an Outline with oneTable false.
 */
#include "platform/sql_outline.h"

#include <QStringList>
#include <algorithm>

namespace platform::detail {

// depth counts the open parentheses: in f(a), f and ( are at 0, a is at 1, and ) is back at 0.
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
    // A line comment runs to the newline; an unclosed block comment takes the rest of the text.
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
    // A doubled closing quote stays inside the token (it''s), but not for brackets. An unclosed
    // quote runs to the end of the text.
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
        // Clamped at zero, so a stray ) cannot make the later depths negative.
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

// `"a""b"` gives a"b, while [a b] only loses its brackets.
QString nameOf(const Token& t) {
  if (t.kind != Token::QuotedName) return t.text;
  QString inner = t.text.mid(1, t.text.size() - 2);
  if (t.text.startsWith(QLatin1Char('['))) return inner;
  const QString quote = t.text.left(1);
  return inner.replace(quote + quote, quote);
}

Outline outlineOf(const QString& sql) {
  QVector<Token> toks = tokenize(sql);
  Outline o;
  if (toks.isEmpty() || !toks[0].is("select")) return o;
  int i = 1;
  // distinct rows need not match one row each of the table, so that shape is rejected.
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
  // No top-level from, or nothing between select and from.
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
    // Two names: table then alias; "t as" with no alias is rejected.
    if (!toks[first + 1].isName() || toks[first + 1].is("as")) return o;
    alias = &toks[first + 1];
  } else if (names == 3) {
    if (!toks[first + 1].is("as") || !toks[first + 2].isName()) return o;
    alias = &toks[first + 2];
  }
  // Only top-level clause words count, so a group by inside a subquery in the where clause is
  // accepted. A semicolon anywhere rejects the query.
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
  // The alias keeps its quotes as written, since it is put back into the SQL text to qualify the
  // rowid.
  o.qualifier = alias ? alias->text : toks[first].text;
  o.list = span(listBegin, from - 1);
  o.from = span(first, fromEnd - 1);
  // From the first clause word to the end, or empty when the from part closes the query.
  o.rest = fromEnd < toks.size() ? span(fromEnd, int(toks.size()) - 1) : QString();
  return o;
}

// "select 1 ; ; " becomes "select 1": every trailing semicolon is removed along with the
// surrounding spaces.
QString withoutFinalSemicolon(const QString& sql) {
  QString s = sql.trimmed();
  while (s.endsWith(QLatin1Char(';'))) s = s.chopped(1).trimmed();
  return s;
}

}  // namespace platform::detail
