#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstdlib>

#include "platform/text_file.h"

namespace platform {

namespace {

// The temporary folder as the messages name it: the one the system was
// told, even missing (Qt then gives no path).
QString temporaryFolderName() {
  const QString t = QDir::tempPath();
  return QDir::toNativeSeparators(t.isEmpty() ? qEnvironmentVariable("TMPDIR") : t);
}

// A file of the user alone in folder, with no name there: made unnamed
// where the file system can, else named and unlinked at once. -1 and errno
// when it cannot be made.
int openUnnamed(const QString& folder) {
  const QByteArray dir = QFile::encodeName(folder);
#ifdef O_TMPFILE
  const int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) return fd;
  // A file system (or kernel) without unnamed files: the name below.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
  QByteArray path = dir + "/velmorant-export-XXXXXX.tmp";
  const int named = ::mkostemps(path.data(), 4, O_CLOEXEC);
  if (named < 0) return -1;
  ::unlink(path.constData());
  return named;
}

// The staged bytes read through a descriptor of the reader's own, at its
// own position (pread): readers go side by side, from any thread, and the
// writer's offset is never moved.
class StagedReader : public QIODevice {
 public:
  explicit StagedReader(int fd) : fd_(fd) { QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  ~StagedReader() override { ::close(fd_); }

  // Qt calls these, from whichever thread reads (no guard of the event
  // loop's there): each catches for itself, though nothing in them throws.
  qint64 size() const override {
    try {
      struct stat st {};
      return ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
    } catch (...) {
      return 0;
    }
  }
  bool seek(qint64 pos) override {
    try {
      if (!QIODevice::seek(pos)) return false;
      offset_ = pos;
      return true;
    } catch (...) {
      return false;
    }
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    try {
      ssize_t n;
      do n = ::pread(fd_, data, size_t(maxSize), off_t(offset_));
      while (n < 0 && errno == EINTR);
      if (n < 0) return -1;
      offset_ += n;
      return n;
    } catch (...) {
      return -1;
    }
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  int fd_;
  qint64 offset_ = 0;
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
  errno = 0;
  fd_ = openUnnamed(folder);
  if (fd_ < 0) fail(errno ? errno : EACCES);
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) ::close(fd_);
}

void StagedFile::fail(int reason) {
  if (error_.isEmpty()) error_ = stagingError(name_, reason);
}

bool StagedFile::append(const QByteArray& bytes) {
  if (failed()) return false;
  // Written at the end, each call through to the system: a disc that takes
  // no more fails here, with the system's reason.
  const char* p = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    errno = 0;
    const ssize_t n = ::pwrite(fd_, p, size_t(left), off_t(size_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing with no error is a disc that took no more.
      fail(n < 0 && errno ? errno : ENOSPC);
      // What was written is of no use: its room is given back now.
      if (::ftruncate(fd_, 0) == 0) size_ = 0;
      return false;
    }
    p += n;
    left -= n;
    size_ += n;
  }
  return true;
}

std::unique_ptr<QIODevice> StagedFile::open(QString* error) const {
  if (failed()) {
    if (error) *error = error_;
    return nullptr;
  }
  errno = 0;
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = stagingError(name_, errno ? errno : EIO);
    return nullptr;
  }
  return std::make_unique<StagedReader>(fd);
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
