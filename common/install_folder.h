#pragma once
// The installation folder: the database "Data/das.db", the four reference
// files, "Country.txt" when the user puts it there, and the export folder
// "expor". By default the folder DAS_VELMORANT in the user's home folder;
// tests give another one.
#include <QString>

namespace common {

QString defaultInstallFolder();
void setInstallFolder(const QString& folder);
QString installFolder();
// A path inside the installation folder ("Banques.txt", "Data/das.db").
QString installPath(const QString& relative);
QString databasePath();
// The export folder "expor" when it exists, else the empty text: where the
// dialogs that choose a declaration file start.
QString existingExportFolder();

}  // namespace common
