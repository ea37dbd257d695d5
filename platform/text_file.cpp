#include "platform/text_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

bool printsNothing(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

QString codeOf(char32_t c) {
  return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// The code point at i and how many UTF-16 units it takes (a lone surrogate: itself, 1).
std::pair<char32_t, int> codePoint(const QString& t, qsizetype i) {
  const QChar c = t.at(i);
  if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
    return {QChar::surrogateToUcs4(c, t.at(i + 1)), 2};
  return {c.unicode(), 1};
}

}  // namespace

QString readableChar(const QString& text, qsizetype index) {
  if (index < 0 || index >= text.size()) return {};
  if (text.at(index).isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate()) --index;
  const auto [c, n] = codePoint(text, index);
  return printsNothing(c) ? codeOf(c) : text.mid(index, n);
}

QString readableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    const auto [c, n] = codePoint(text, i);
    if (printsNothing(c))
      out += codeOf(c);
    else
      out += QStringView(text).sliced(i, n);
    i += n;
  }
  return out;
}

QString decodeWindows1252(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QString(qsizetype(0), Qt::Uninitialized);
  // Latin-1 first (Qt's fast widening), then the few bytes of 0x80-0x9F the
  // table gives another character.
  QString text = QString::fromLatin1(bytes);
  const char* in = bytes.constData();
  const qsizetype n = bytes.size();
  QChar* out = nullptr;
  for (qsizetype i = 0; i < n;) {
    // Eight bytes below 0x80 at a time (most lines are ASCII).
    if (quint64 w; i + 8 <= n && (std::memcpy(&w, in + i, 8), (w & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    const auto b = static_cast<unsigned char>(in[i++]);
    // An undefined byte keeps its own code point (a control character), as
    // the fund's machines read it.
    if ((b & 0xE0) != 0x80 || !kHighControls[b - 0x80]) continue;
    if (!out) out = text.data();
    out[i - 1] = QChar(kHighControls[b - 0x80]);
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

TextReader::~TextReader() { close(); }

bool TextReader::open(const QString& path) {
  close();
  path_ = path;
  auto* file = new QFile(path);
  device_ = file;
  eof_ = false;
  if (!file->open(QIODevice::ReadOnly)) {
    const QString e = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2").arg(path, file->errorString());
    close();
    error_ = e;
    return false;
  }
  // The first block: a file that opens but cannot be read (a folder) fails here.
  fill();
  if (failed_) {
    const QString e = error_;
    close();
    error_ = e;
    return false;
  }
  return true;
}

bool TextReader::openBytes(const QByteArray& bytes) {
  close();
  buffer_ = bytes;
  return true;
}

bool TextReader::fill() {
  if (eof_ || failed_) return false;
  constexpr qint64 kBlock = 64 * 1024;
  if (pos_ > 0) {
    buffer_.remove(0, pos_);
    pos_ = 0;
  }
  const qsizetype old = buffer_.size();
  buffer_.resize(old + kBlock);
  const qint64 n = device_->read(buffer_.data() + old, kBlock);
  if (n < 0) {
    buffer_.resize(old);
    fail(line_ == 0 ? QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path_, device_->errorString())
                    : QStringLiteral("Impossible de lire le fichier « %1 » après la ligne %2 : %3")
                          .arg(path_)
                          .arg(line_)
                          .arg(device_->errorString()));
    return false;
  }
  buffer_.resize(old + n);
  if (n == 0) eof_ = true;
  return n > 0;
}

QString TextReader::tooLong() const {
  const QString where = path_.isEmpty() ? QString() : QStringLiteral(" du fichier « %1 »").arg(path_);
  return QStringLiteral("La ligne %1%2 dépasse %3 caractères : ce n'est pas un fichier texte de lignes.")
      .arg(line_ + 1)
      .arg(where)
      .arg(kMaxLineBytes);
}

void TextReader::fail(const QString& error) {
  failed_ = true;
  error_ = error;
  buffer_.clear();
  pos_ = 0;
}

bool TextReader::readRawLine(QByteArray& out) {
  out.clear();
  if (atEnd()) return false;
  qsizetype scanned = pos_;
  for (;;) {
    qsizetype end = -1;
    for (qsizetype i = scanned; i < buffer_.size(); ++i) {
      const char b = buffer_[i];
      if (b == '\r' || b == '\n') {
        end = i;
        break;
      }
    }
    if (end < 0) {
      scanned = buffer_.size();
      if (scanned - pos_ > kMaxLineBytes) {
        fail(tooLong());
        return false;
      }
      const qsizetype offset = scanned - pos_;
      if (!fill()) {
        if (failed_) return false;
        // The last line, without a line end.
        out = buffer_.mid(pos_);
        pos_ = buffer_.size();
        ++line_;
        return true;
      }
      scanned = pos_ + offset;
      continue;
    }
    if (end - pos_ > kMaxLineBytes) {
      fail(tooLong());
      return false;
    }
    out = buffer_.mid(pos_, end - pos_);
    ++line_;
    // CR LF is one line end: the LF may be in the next block.
    if (buffer_[end] == '\r' && end + 1 >= buffer_.size()) {
      const qsizetype offset = end - pos_;
      fill();
      if (failed_) return false;
      end = pos_ + offset;
    }
    if (buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n') ++end;
    pos_ = end + 1;
    // Knowing whether a line follows needs at least one byte ahead.
    if (pos_ >= buffer_.size()) fill();
    return true;
  }
}

QString TextReader::readLine() {
  QByteArray raw;
  if (!readRawLine(raw)) return QString();
  return decodeWindows1252(raw);
}

void TextReader::close() {
  delete device_;
  device_ = nullptr;
  buffer_.clear();
  pos_ = 0;
  eof_ = true;
  failed_ = false;
  line_ = 0;
  path_.clear();
  error_.clear();
}

namespace {

// A line of characters that are their own byte (no NUL, nothing of 0x80-0x9F
// or beyond 0xFF) copied straight into `out`; false, nothing promised about
// `out`, when the line holds another character. Most lines of an export are
// plain ASCII: 16 characters at a time while they are, then one by one.
bool copyPlainLine(QStringView line, char* out) {
  const char16_t* text = line.utf16();
  const qsizetype n = line.size();
  qsizetype start = 0;
#if defined(__SSE2__)
  const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; start + 16 <= n; start += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), notAscii);
    const __m128i nul = _mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, zero)) != 0xFFFF || _mm_movemask_epi8(nul) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + start), _mm_packus_epi16(a, b));
  }
#endif
  bool plain = true;
  for (qsizetype i = start; i < n; ++i) {
    const unsigned c = text[i];
    plain &= (c - 1u < 0x7Fu) | (c - 0xA0u < 0x60u);
  }
  if (!plain) return false;
  for (qsizetype i = start; i < n; ++i) out[i] = char(text[i]);
  return true;
}

// The line's bytes and its CR LF written at out (line.size() + 2 bytes:
// every character that can be written is one byte); false and *error,
// naming line `number` of the file, when a character cannot be.
bool encodeLineAt(const QString& line, char* out, int number, const QString& path, QString* error) {
  if (!copyPlainLine(line, out)) {
    int bad = -1;
    const auto encoded = encodeWindows1252(line, &bad);
    if (encoded && line.contains(QChar(0))) {
      if (error)
        *error = QStringLiteral(
                     "La ligne %1 contient un caractère nul (NUL), qui ne peut pas être écrit dans le "
                     "fichier « %2 ».")
                     .arg(number)
                     .arg(fileLabel(path));
      return false;
    }
    if (!encoded) {
      if (error) {
        *error = QStringLiteral(
                     "Le caractère « %1 » (%2) de la ligne %3 ne peut pas être écrit dans le fichier « %4 » "
                     "(Windows-1252).")
                     .arg(readableChar(line, bad))
                     .arg(codeOf(codePoint(line, line.at(bad).isLowSurrogate() && bad > 0 ? bad - 1 : bad).first))
                     .arg(number)
                     .arg(fileLabel(path));
      }
      return false;
    }
    std::copy(encoded->cbegin(), encoded->cend(), out);
  }
  out[line.size()] = '\r';
  out[line.size() + 1] = '\n';
  return true;
}

}  // namespace

std::optional<QByteArray> encodeTextLines(const QString& path, const QStringList& lines, QString* error) {
  // Every character is one byte: the size is known before encoding.
  qsizetype total = 0;
  for (const QString& line : lines) total += line.size() + 2;
  LineEncoder encoder(path);
  encoder.reserve(total);
  for (const QString& line : lines) {
    if (!encoder.append(line)) {
      if (error) *error = encoder.error();
      return std::nullopt;
    }
  }
  return encoder.take();
}

bool LineEncoder::append(const QString& line) {
  if (failed()) return false;
  const qsizetype at = bytes_.size();
  bytes_.resize(at + line.size() + 2);
  if (encodeLineAt(line, bytes_.data() + at, ++number_, path_, &error_)) return true;
  bytes_.resize(at);
  return false;
}

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error) {
  QBuffer source;
  source.setData(bytes);
  source.open(QIODevice::ReadOnly);
  return writeFileFrom(path, source, error);
}

bool writeFileFrom(const QString& path, QIODevice& source, QString* error) {
  constexpr qint64 kBlock = qint64(1) << 20;
  QSaveFile file(path);
  // Unbuffered: a buffered write that the disc cuts short is not reported by
  // commit(), which would then put a truncated file in place. The system's
  // reason is taken right after the call that failed.
  errno = 0;
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  int reason = errno;
  // A small file takes a block of its own size.
  const qint64 blockSize = source.isSequential() ? kBlock : std::clamp<qint64>(source.size(), 1, kBlock);
  QByteArray block(qsizetype(blockSize), Qt::Uninitialized);
  while (written) {
    const qint64 n = source.read(block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      written = false;
      reason = EIO;
      break;
    }
    errno = 0;
    // A short write with no error is a disc that took no more.
    written = file.write(block.constData(), n) == n;
    reason = errno ? errno : ENOSPC;
  }
  if (written) {
    errno = 0;
    written = file.commit();
    reason = errno;
  }
  if (!written) {
    if (error) *error = fileWriteError(path, reason);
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

QString fileWriteCheck(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return fileWriteError(path, EISDIR);
  {
    // The same temporary file as the writing makes beside the target,
    // removed with the object.
    QSaveFile essai(path);
    errno = 0;
    if (!essai.open(QIODevice::WriteOnly)) return fileWriteError(path, errno ? errno : EACCES);
  }
  if (info.exists()) return QString();
  // That temporary file may have no name until it takes the target's: the
  // name itself is tried, on a file made empty and removed at once.
  QFile nom(path);
  errno = 0;
  if (!nom.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    const int raison = errno;
    // Made meanwhile by someone else: the name is good.
    if (raison == EEXIST) return QString();
    return fileWriteError(path, raison ? raison : EACCES);
  }
  nom.close();
  nom.remove();
  return QString();
}

QString fileWriteReason(int reason) {
  QString why;
  switch (reason) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      why = QStringLiteral(
          "le disque est plein (il n'y a plus assez de place pour le fichier entier). Libérez de la place ou "
          "choisissez un autre disque, puis recommencez.");
      break;
    case EACCES:
    case EPERM:
      why = QStringLiteral(
          "vous n'avez pas le droit d'écrire dans ce dossier ou de remplacer ce fichier. Choisissez un autre "
          "dossier ou faites donner le droit d'écriture.");
      break;
    case EROFS:
      why = QStringLiteral("le disque est protégé en écriture. Choisissez un autre disque ou un autre dossier.");
      break;
    case ENOENT:
    case ENOTDIR:
      why = QStringLiteral("le dossier n'existe pas. Choisissez un dossier existant.");
      break;
    case EISDIR:
      why = QStringLiteral("un dossier porte déjà ce nom. Choisissez un autre nom de fichier.");
      break;
    case ENAMETOOLONG:
      why = QStringLiteral("le nom du fichier est trop long pour le système. Choisissez un nom plus court.");
      break;
    case EINVAL:
    case EILSEQ:
      why = QStringLiteral(
          "le disque refuse ce nom de fichier (un caractère qu'il n'accepte pas). Choisissez un autre nom.");
      break;
    case EIO:
      why = QStringLiteral("erreur de lecture ou d'écriture du disque. Vérifiez le disque, puis recommencez.");
      break;
    case ETXTBSY:
    case EBUSY:
      why = QStringLiteral("le fichier est utilisé par un autre programme. Fermez-le, puis recommencez.");
      break;
    default:
      why = reason ? QStringLiteral("le système a refusé l'écriture (erreur n° %1).").arg(reason)
                   : QStringLiteral("le système a refusé l'écriture.");
  }
  return why;
}

QString fileWriteError(const QString& path, int reason) {
  return QStringLiteral(
             "Impossible d'écrire le fichier « %1 » : %2 Le fichier précédent, s'il existait, est "
             "resté tel quel.")
      .arg(QDir::toNativeSeparators(path), fileWriteReason(reason));
}

}  // namespace platform
