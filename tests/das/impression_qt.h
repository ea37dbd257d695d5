#pragma once
// Readable failure messages: gtest prints Qt texts as text.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
