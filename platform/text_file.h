#pragma once
// Single-byte Windows-1252 text files with CR LF after every line (the last
// one included). Reading accepts CR LF, LF and CR endings; a final line end
// does not make an extra empty line.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QIODevice;

namespace platform {

// Windows-1252 <-> Unicode. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same
// value and are written back as those bytes. encode() reports the first
// character that has no byte in the code page (nullopt when all encode).
QString decodeWindows1252(const QByteArray& bytes);
std::optional<QByteArray> encodeWindows1252(const QString& text, int* badIndex = nullptr);

// A character as a message shows it: a surrogate pair (an emoji) whole, and
// one that prints nothing (a control such as U+0085, a format or unassigned
// code, a lone surrogate) as its code, "U+0085". `index` may point at either
// half of a pair.
QString readableChar(const QString& text, qsizetype index);
// The text with each character that prints nothing written as its code.
QString readableText(const QString& text);

// The lines of a text held in memory, as readTextLines cuts a file.
QStringList splitTextLines(const QByteArray& bytes);

// The bytes of a whole file. nullopt (and *error, in French) when it cannot
// be opened or read.
std::optional<QByteArray> readFileBytes(const QString& path, QString* error = nullptr);

// Reads a whole file into lines; every byte reads. nullopt (and *error, in
// French) when it cannot be opened or read.
std::optional<QStringList> readTextLines(const QString& path, QString* error = nullptr);

// Line reader over a file, as the old sequential file reading worked: open,
// readLine() while !atEnd(), lineNumber() of the last line read. It reads the
// file in blocks, so its memory does not grow with the file. A line longer
// than kMaxLineBytes, or a read that fails, ends the reading: atEnd() is then
// true and failed() tells it, with errorString() naming the file and line.
class TextReader {
 public:
  static constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;

  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  bool open(const QString& path);           // false when it cannot be opened or read
  bool openBytes(const QByteArray& bytes);  // a text held in memory (no file name)
  QString errorString() const { return error_; }
  bool failed() const { return failed_; }
  bool atEnd() const { return failed_ || (pos_ >= buffer_.size() && eof_); }
  QString readLine();                 // empty text past the end
  bool readRawLine(QByteArray& out);  // the line's bytes without its end; false past the end
  qint64 lineNumber() const { return line_; }
  QString path() const { return path_; }
  void close();

 private:
  bool fill();  // more bytes at the end of buffer_; false at the end of the file
  void fail(const QString& error);
  QString tooLong() const;

  QIODevice* device_ = nullptr;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  bool eof_ = true;
  bool failed_ = false;
  qint64 line_ = 0;
  QString path_;
  QString error_;
};

// Writes lines, each followed by CR LF. false (and *error) when a character
// cannot be written in Windows-1252 or the file cannot be written.
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// The two halves of writeTextLines: the bytes of the lines (nullopt and
// *error, naming the file of `path`, when a character cannot be written),
// then those bytes put in place whole, through a temporary file, or not at
// all (false and *error).
std::optional<QByteArray> encodeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// The one encoder of the lines of a file, which encodeTextLines runs over a
// whole list and an export runs line by line as it makes them: each line
// in Windows-1252 followed by CR LF. A line that cannot be written adds
// nothing; its message (naming its number in the file and the file of
// `path`) is kept, and no line is added after it.
class LineEncoder {
 public:
  explicit LineEncoder(QString path) : path_(std::move(path)) {}
  // false when the line cannot be written (or one before it could not).
  bool append(const QString& line);
  void reserve(qsizetype bytes) { bytes_.reserve(bytes); }
  // The bytes of the lines added since the last take (the numbering goes on).
  const QByteArray& bytes() const { return bytes_; }
  QByteArray take() { return std::exchange(bytes_, QByteArray()); }
  bool failed() const { return !error_.isEmpty(); }
  QString error() const { return error_; }

 private:
  QString path_;
  QByteArray bytes_;
  int number_ = 0;
  QString error_;
};
bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same with the bytes a device gives, read to its end block after block
// (a file made elsewhere, kept out of memory): put in place whole or not at
// all. A source that cannot be read fails as a disc error.
bool writeFileFrom(const QString& path, QIODevice& source, QString* error = nullptr);
// The French message of a file that could not be written, naming it, for a
// system error number (errno): disc full, no permission, no folder ...
QString fileWriteError(const QString& path, int reason);
// Its reason alone, a sentence or two ("le disque est plein ...").
QString fileWriteReason(int reason);
// Whether a file of that name can be written there, checked before anything
// is made for it: the temporary file that the writing puts beside it is
// made and removed at once, and so is the file itself, empty, when none of
// that name exists (an existing file is not touched). Empty when it can;
// else the message above (folder missing, no right, name too long ...). A
// full disc shows only as the file is written.
QString fileWriteCheck(const QString& path);

}  // namespace platform
