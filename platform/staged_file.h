#pragma once
// The bytes of a file made before its path is known, kept on disc rather
// than in memory: written in order into a temporary file of the program's
// own (in the system's temporary folder, readable by the user alone), read
// back from the first byte as often as needed, then put at the chosen path
// whole or not at all (writeFileFrom). The temporary file has no name in
// the folder from its making on: only its open descriptors reach it, so the
// system gives its room back when the object and its readers are gone, even
// when the program is killed.
#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace platform {

class StagedFile {
 public:
  // `name`: the name of the file being made, which the messages give. The
  // temporary file is made at once; failed() tells when it cannot be.
  explicit StagedFile(QString name);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Adds bytes at the end, written through at once (a full disc is seen
  // here, not later). false once anything failed: nothing more is added.
  bool append(const QByteArray& bytes);
  bool failed() const { return !error_.isEmpty(); }
  // Why, in French, naming the file being made and the temporary folder.
  QString error() const { return error_; }
  qint64 size() const { return size_; }

  // A device of its own over the bytes added, read from the first, through
  // a descriptor of its own (never a name); nullptr (and *error) when none
  // can be had.
  std::unique_ptr<QIODevice> open(QString* error = nullptr) const;
  // The bytes put at path through a temporary file beside it, renamed into
  // place once complete; false and *error (as writeFileBytes says it) when
  // anything fails, a previous file then left as it was.
  bool writeTo(const QString& path, QString* error = nullptr) const;

 private:
  void fail(int reason);

  QString name_;
  int fd_ = -1;
  qint64 size_ = 0;
  QString error_;
};

// The message of a file that could not be made in the temporary folder
// (for a system error number): names the file and the folder; a full disc
// said as such.
QString stagingError(const QString& name, int reason);

}  // namespace platform
