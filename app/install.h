#pragma once
// Laying out the installation folder on the first start.
#include <QString>

#include "common/install_folder.h"

namespace app {

// Lays the folder out: the delivered database with its five installed tables,
// the sample reference files and "expor". Never overwrites an existing file.
// false (and *error, in French) when the folder cannot be written.
bool setUpInstallation(const QString& folder, QString* error = nullptr);
// Creates the delivered database (the five installed tables at their current
// version) at dbPath, which must not exist.
bool createDeliveredDatabase(const QString& dbPath, QString* error = nullptr);

}  // namespace app
