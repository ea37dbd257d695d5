#pragma once
// The engine's failures as the clerk reads them: SQLite's result codes and
// English texts turned into French.
#include <QString>

class QSqlError;

namespace platform {

// The French text of an engine failure (SQLite's result code, its English
// text): locked, read-only, disc full, damaged, input/output, the constraint
// failures; any other text as it stands.
QString engineMessage(int code, const QString& text);
// Throws VbError(40002) with that text.
[[noreturn]] void throwEngineError(const QSqlError& error);

// What another copy of the program (or another computer) did, as the clerk
// reads it: it holds the file under a lock; it changed, or deleted, the row a
// window was opened on.
const QString& lockedText();
const QString& changedByOtherText();
const QString& deletedByOtherText();
// Whether a failure's text tells one of them (alone or within a longer text).
bool byAnotherCopy(const QString& text);

}  // namespace platform
