#pragma once
// Single-byte Windows-1252 text files with CR LF after every line (the last
// one included). Reading accepts CR LF, LF and CR endings; a final line end
// does not make an extra empty line.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Windows-1252 <-> Unicode. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same
// value and are written back as those bytes. encode() reports the first
// character that has no byte in the code page (nullopt when all encode).
QString decodeWindows1252(const QByteArray& bytes);
std::optional<QByteArray> encodeWindows1252(const QString& text, int* badIndex = nullptr);

// The lines of a text held in memory, as readTextLines cuts a file.
QStringList splitTextLines(const QByteArray& bytes);

// The bytes of a whole file. nullopt (and *error, in French) when it cannot
// be opened or read.
std::optional<QByteArray> readFileBytes(const QString& path, QString* error = nullptr);

// Reads a whole file into lines; every byte reads. nullopt (and *error, in
// French) when it cannot be opened or read.
std::optional<QStringList> readTextLines(const QString& path, QString* error = nullptr);

// Line reader over a file, as the old sequential file reading worked: open,
// readLine() while !atEnd(), lineNumber() of the last line read.
class TextReader {
 public:
  bool open(const QString& path);  // false when it cannot be opened or read
  QString errorString() const { return error_; }
  bool atEnd() const { return next_ >= lines_.size(); }
  QString readLine();  // empty text past the end
  int lineNumber() const { return next_; }
  void close();

 private:
  QStringList lines_;
  int next_ = 0;
  QString error_;
};

// Writes lines, each followed by CR LF. false (and *error) when a character
// cannot be written in Windows-1252 or the file cannot be written.
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// The French message of a file that could not be written, naming it, for a
// system error number (errno): disc full, no permission, no folder ...
QString fileWriteError(const QString& path, int reason);

}  // namespace platform
