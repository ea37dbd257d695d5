#pragma once
// The installation folder: the database "Data/das.db", the four reference
// files, "Country.txt" when the user puts it there, and the export folder
// "expor". By default the folder DAS_VELMORANT in the user's home folder;
// tests give another one.
#include <QString>

namespace app {

QString defaultInstallFolder();
void setInstallFolder(const QString& folder);
QString installFolder();
// A path inside the installation folder ("Banques.txt", "Data/das.db").
QString installPath(const QString& relative);
QString databasePath();

// Lays the folder out: the delivered database with its five installed tables,
// the sample reference files and "expor". Never overwrites an existing file.
// false (and *error, in French) when the folder cannot be written.
bool setUpInstallation(const QString& folder, QString* error = nullptr);
// Creates the delivered database (the five installed tables at their current
// version) at dbPath, which must not exist.
bool createDeliveredDatabase(const QString& dbPath, QString* error = nullptr);

}  // namespace app
