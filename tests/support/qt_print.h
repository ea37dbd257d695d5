#pragma once
// How a test prints a Qt value it is given as a parameter: as text, not as
// the value's bytes, so that the log names the case the same way every run.
#include <QChar>
#include <QString>
#include <ostream>

// A character as itself, between quotes.
inline void PrintTo(const QChar& c, std::ostream* os) { *os << '\'' << QString(c).toStdString() << '\''; }
