#pragma once
// The application's title: the title of every message box that names no
// title of its own.
#include <QString>

namespace common {

inline const QString AppTitle = QStringLiteral("DECLARATIONS VELMORANT");

}  // namespace common
