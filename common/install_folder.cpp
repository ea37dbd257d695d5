/*
 * Resolves paths under the installation folder: the folder set when there is one, else the default
 * in the home folder.
 */
#include "common/install_folder.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {
QString g_folder;
}  // namespace

QString defaultInstallFolder() { return QDir::home().filePath(QStringLiteral("DAS_VELMORANT")); }

void setInstallFolder(const QString& folder) { g_folder = folder; }

// An empty folder restores the default: after setInstallFolder(""), installPath("expor") points
// into DAS_VELMORANT again.
QString installFolder() { return g_folder.isEmpty() ? defaultInstallFolder() : g_folder; }

QString installPath(const QString& relative) { return QDir(installFolder()).filePath(relative); }

QString databasePath() { return installPath(QStringLiteral("Data/das.db")); }

QString existingExportFolder() {
  const QString expor = installPath(QStringLiteral("expor"));
  return QFileInfo(expor).isDir() ? expor : QString();
}

}  // namespace common
