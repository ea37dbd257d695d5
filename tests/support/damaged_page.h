#pragma once
// A database file with one page of a table overwritten, as a disc fault
// leaves it: the table's rows before that page read, the others do not.
#include <QString>

namespace testing_support {

// Overwrites the middle leaf page of the table (in the table's own order)
// with bytes SQLite cannot read, and bumps the file's change counter so that
// connections already open drop what they cached. The file must not be in a
// transaction. Returns the page number, or 0 when the table has fewer than
// three leaf pages.
int endommagerPage(const QString& dbPath, const QString& table);

}  // namespace testing_support
