#include "platform/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

#include "platform/text_file.h"

namespace platform {

namespace {

// The temporary folder as the messages name it: the one the system was
// told, even missing (Qt then gives no path).
QString temporaryFolderName() {
  const QString t = QDir::tempPath();
  return QDir::toNativeSeparators(t.isEmpty() ? qEnvironmentVariable("TMPDIR") : t);
}

// A temporary file written through at once: a write the disc cuts short
// fails at that write, with the system's reason.
class ThroughTemporaryFile : public QTemporaryFile {
 public:
  using QTemporaryFile::QTemporaryFile;
  bool openThrough() { return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

}  // namespace

StagedFile::StagedFile(QString name) : name_(std::move(name)) {
  // A missing temporary folder has no path: a file would be made in the
  // current folder.
  const QString folder = QDir::tempPath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    fail(ENOENT);
    return;
  }
  auto file =
      std::make_unique<ThroughTemporaryFile>(QDir(folder).filePath(QStringLiteral("velmorant-export-XXXXXX.tmp")));
  errno = 0;
  if (!file->openThrough()) {
    fail(errno ? errno : EACCES);
    return;
  }
  file_ = std::move(file);
}

StagedFile::~StagedFile() = default;

void StagedFile::fail(int reason) {
  if (error_.isEmpty()) error_ = stagingError(name_, reason);
}

bool StagedFile::append(const QByteArray& bytes) {
  if (failed()) return false;
  if (bytes.isEmpty()) return true;
  errno = 0;
  const qint64 n = file_->write(bytes);
  if (n != bytes.size()) {
    // A short write with no error is a disc that took no more.
    fail(errno ? errno : ENOSPC);
    // What was written is of no use: its room is given back now.
    file_->resize(0);
    return false;
  }
  size_ += n;
  return true;
}

std::unique_ptr<QIODevice> StagedFile::open(QString* error) const {
  if (failed()) {
    if (error) *error = error_;
    return nullptr;
  }
  auto reader = std::make_unique<QFile>(file_->fileName());
  errno = 0;
  if (!reader->open(QIODevice::ReadOnly)) {
    if (error) *error = stagingError(name_, errno ? errno : EIO);
    return nullptr;
  }
  return reader;
}

bool StagedFile::writeTo(const QString& path, QString* error) const {
  const std::unique_ptr<QIODevice> source = open(error);
  if (!source) return false;
  // What was added, no more and no less, or nothing.
  if (source->size() != size_) {
    if (error) *error = stagingError(name_, EIO);
    return false;
  }
  return writeFileFrom(path, *source, error);
}

QString stagingError(const QString& name, int reason) {
  const QString dossier = temporaryFolderName();
  QString why;
  switch (reason) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      why = QStringLiteral(
                "le disque est plein dans le dossier temporaire « %1 », où le fichier est préparé avant d'être "
                "écrit. Libérez de la place sur ce disque, puis recommencez.")
                .arg(dossier);
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      why = QStringLiteral(
                "le dossier temporaire « %1 », où le fichier est préparé avant d'être écrit, n'accepte pas "
                "l'écriture. Faites donner le droit d'écriture sur ce dossier, puis recommencez.")
                .arg(dossier);
      break;
    case ENOENT:
    case ENOTDIR:
      why = QStringLiteral(
                "le dossier temporaire « %1 », où le fichier est préparé avant d'être écrit, n'existe pas. "
                "Faites-le recréer, puis recommencez.")
                .arg(dossier);
      break;
    default:
      why = QStringLiteral("le fichier n'a pas pu être préparé dans le dossier temporaire « %1 » : %2")
                .arg(dossier, fileWriteReason(reason));
  }
  return QStringLiteral("Impossible d'écrire le fichier « %1 » : %2 Aucun fichier n'a été écrit.").arg(name, why);
}

}  // namespace platform
