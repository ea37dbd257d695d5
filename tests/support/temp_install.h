#pragma once
// A fresh installation folder in a temporary directory, laid out by the
// program's own set-up step (database with the five installed tables, the
// sample reference files, "expor").
#include <QTemporaryDir>

#include "app/install.h"

namespace testing_support {

class TempInstall {
 public:
  explicit TempInstall(bool layOut = true);
  QString path() const { return dir_.path(); }
  QString file(const QString& relative) const { return dir_.filePath(relative); }
  QString dbPath() const { return dir_.filePath(QStringLiteral("Data/das.db")); }

 private:
  QTemporaryDir dir_;
};

}  // namespace testing_support
