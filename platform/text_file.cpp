#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// Windows-1252 differs from Latin-1 in 0x80-0x9F only. 0 marks the five bytes
// the code page leaves undefined.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

bool isUndefined(unsigned char b) { return b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] == 0; }

std::optional<char> encodeChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  if (c >= 0x80 && c <= 0x9F && isUndefined(static_cast<unsigned char>(c))) return char(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == c) return char(0x80 + i);
  return std::nullopt;
}

QString fileLabel(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

QString decodeWindows1252(const QByteArray& bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (char raw : bytes) {
    const auto b = static_cast<unsigned char>(raw);
    // An undefined byte keeps its own code point (a control character), as
    // the fund's machines read it.
    *out++ = (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80]) ? QChar(kHighControls[b - 0x80]) : QChar(b);
  }
  return text;
}

std::optional<QByteArray> encodeWindows1252(const QString& text, int* badIndex) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    const auto b = encodeChar(text[i].unicode());
    if (!b) {
      if (badIndex) *badIndex = i;
      return std::nullopt;
    }
    bytes.append(*b);
  }
  return bytes;
}

QStringList splitTextLines(const QByteArray& bytes) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char b = bytes[i];
    if (b == '\r' || b == '\n') {
      lines << decodeWindows1252(bytes.mid(start, i - start));
      if (b == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines << decodeWindows1252(bytes.mid(start));
  return lines;
}

std::optional<QByteArray> readFileBytes(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2").arg(path, file.errorString());
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path, file.errorString());
    return std::nullopt;
  }

  if (error) error->clear();
  return bytes;
}

std::optional<QStringList> readTextLines(const QString& path, QString* error) {
  const auto bytes = readFileBytes(path, error);
  if (!bytes) return std::nullopt;
  return splitTextLines(*bytes);
}

bool TextReader::open(const QString& path) {
  close();
  auto lines = readTextLines(path, &error_);
  if (!lines) return false;
  lines_ = std::move(*lines);
  return true;
}

QString TextReader::readLine() {
  if (atEnd()) return QString();
  return lines_[next_++];
}

void TextReader::close() {
  lines_.clear();
  next_ = 0;
  error_.clear();
}

std::optional<QByteArray> encodeTextLines(const QString& path, const QStringList& lines, QString* error) {
  QByteArray bytes;
  for (int l = 0; l < lines.size(); ++l) {
    int bad = -1;
    const auto encoded = encodeWindows1252(lines[l], &bad);
    if (!encoded || lines[l].contains(QChar(0))) {
      if (bad < 0) bad = int(lines[l].indexOf(QChar(0)));
      if (error) {
        *error = QStringLiteral(
                     "Le caractère « %1 » (U+%2) de la ligne %3 ne peut pas être écrit dans le fichier « %4 » "
                     "(Windows-1252).")
                     .arg(lines[l][bad])
                     .arg(QString::number(lines[l][bad].unicode(), 16).toUpper().rightJustified(4, u'0'))
                     .arg(l + 1)
                     .arg(fileLabel(path));
      }
      return std::nullopt;
    }
    bytes += *encoded;
    bytes += "\r\n";
  }
  return bytes;
}

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  // Unbuffered: a buffered write that the disc cuts short is not reported by
  // commit(), which would then put a truncated file in place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = QStringLiteral("Impossible d'écrire le fichier « %1 » : %2").arg(path, file.errorString());
    return false;
  }
  if (error) error->clear();
  return true;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error) {
  // Everything is encoded first: a line that cannot be written leaves the
  // file untouched.
  const std::optional<QByteArray> bytes = encodeTextLines(path, lines, error);
  return bytes && writeFileBytes(path, *bytes, error);
}

}  // namespace platform
