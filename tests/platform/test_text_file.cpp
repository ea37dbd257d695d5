// Windows-1252 text files with CR LF line ends.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "platform/text_file.h"

namespace {

class TextFile : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Writes the raw bytes with no encoding and no line-end conversion, so a test controls exactly
  // what the reader sees. WriteOnly truncates, so a shorter file written later under the same name
  // keeps no bytes of an earlier one.
  QString writeBytes(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path(name);
  }
  // Reads the file back byte for byte, so the assertions check the exact encoding and line ends
  // that were written.
  QByteArray readBytes(const QString& name) const {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // Each test gets its own temporary directory, removed with the fixture, so tests that reuse a
  // file name never see each other's files.
  QTemporaryDir dir_;
};

TEST_F(TextFile, RoundTripInWindows1252WithCrLf) {
  // Three characters outside ASCII, an empty middle line and a last line: the empty line must come
  // back as an empty string, not be dropped.
  const QStringList lines = {QStringLiteral("Montant: 12 € ; cœur ; été"), QString(), QStringLiteral("FIN")};
  QString error;
  ASSERT_TRUE(platform::writeTextLines(path("out.txt"), lines, &error)) << error.toStdString();
  // € is 0x80, œ 0x9C, é 0xE9; every line, the last one too, ends with CR LF.
  EXPECT_EQ(readBytes("out.txt"), QByteArray("Montant: 12 \x80 ; c\x9cur ; \xe9t\xe9\r\n\r\nFIN\r\n"));
  const auto back = platform::readTextLines(path("out.txt"), &error);
  ASSERT_TRUE(back.has_value()) << error.toStdString();
  // Reading the bytes back gives the same list, so the writer's CR LF after the last line adds no
  // extra empty line on reading.
  EXPECT_EQ(*back, lines);
}

TEST_F(TextFile, EveryByteDecodesAndEncodesBack) {
  QByteArray all;
  // Byte i is placed at index i, so text[i] below is the character decoded from byte i.
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = platform::decodeWindows1252(all);
  // One character per byte: the decoder never merges or drops a byte, NUL included.
  ASSERT_EQ(text.size(), all.size());
  EXPECT_EQ(text[0x80], QChar(0x20AC));
  EXPECT_EQ(text[0x81], QChar(0x81));    // undefined: its own control character
  EXPECT_EQ(text[0x9F], QChar(0x0178));  // Ÿ, the last of the table
  // Encoding the decoded text gives all 256 bytes back, so the mapping is one to one over the
  // whole byte range, undefined bytes included.
  EXPECT_EQ(platform::encodeWindows1252(text), all);
}

// The bytes of the table decode wherever they stand among plain ones.
TEST_F(TextFile, TableBytesDecodeAmongPlainOnes) {
  // Table bytes stand after runs of 11, 5, 9 and 8 plain bytes, two of them side by side, and one
  // is the very last byte. 0xE9 lies outside the table and maps to U+00E9. The undefined 0x81 and
  // 0x8D map to the control character of their own value.
  const QByteArray bytes = QByteArray(11, 'a') + "\x80" + QByteArray(5, 'b') + "\x9f\x81" + QByteArray(9, 'c') +
                           "\xe9\x8d" + QByteArray(8, 'd') + "\x99";
  const QString text = QString(11, u'a') + QChar(0x20AC) + QString(5, u'b') + QChar(0x0178) + QChar(0x81) +
                       QString(9, u'c') + QChar(0xE9) + QChar(0x8D) + QString(8, u'd') + QChar(0x2122);
  EXPECT_EQ(platform::decodeWindows1252(bytes), text);
  EXPECT_EQ(platform::encodeWindows1252(text), bytes);
}

TEST_F(TextFile, ReadingAcceptsCrLfLfAndCr) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  // A final line end adds no empty line, but "\r\n" alone gives one empty line and an empty file
  // gives none. In "a\r\n\r\n\nb" the ends CR LF, CR LF and LF give two empty lines. A lone CR
  // followed by text is an end, as in "mixed".
  const Case cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"no final end", "a\r\nb", {"a", "b"}},
      {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
      {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"empty file", "", {}},
      {"one line end", "\r\n", {""}},
  };
  for (const auto& c : cases) {
    const QString file = writeBytes(QStringLiteral("in.txt"), c.bytes);
    const auto lines = platform::readTextLines(file);
    ASSERT_TRUE(lines.has_value()) << c.name;
    EXPECT_EQ(*lines, c.lines) << c.name;
    // The line reader cuts the same lines, from the file and from memory.
    for (bool fromFile : {true, false}) {
      platform::TextReader reader;
      ASSERT_TRUE(fromFile ? reader.open(file) : reader.openBytes(c.bytes)) << c.name;
      QStringList seen;
      while (!reader.atEnd()) seen << reader.readLine();
      EXPECT_EQ(seen, c.lines) << c.name << (fromFile ? " (file)" : " (memory)");
      // Reading to the end in the normal way leaves failed() false; only the overlong line below
      // sets it.
      EXPECT_FALSE(reader.failed()) << c.name;
    }
  }
}

// The reader holds one block at a time: a line end split between two blocks
// (CR at the end of one, LF at the start of the next) is still one line end,
// and a line longer than the limit ends the reading with the file and line named.
TEST_F(TextFile, ReaderStreamsAcrossBlocksAndRefusesAnOverlongLine) {
  constexpr int kBlock = 64 * 1024;
  // The CR of the line end sits at index kBlock + shift. With -1 the CR is the last byte of the
  // first block and the LF the first byte of the next. With -2 both fall in the first block. With
  // 0 and 1 the run of x already spans the block boundary.
  for (int shift : {-2, -1, 0, 1}) {
    QByteArray bytes(kBlock + shift, 'x');
    bytes += "\r\nB\r\n";
    const QString file = writeBytes(QStringLiteral("blocks.txt"), bytes);
    platform::TextReader reader;
    ASSERT_TRUE(reader.open(file));
    QStringList seen;
    while (!reader.atEnd()) seen << reader.readLine();
    // A line longer than one block still comes back whole, and a CR LF split across blocks gives
    // no extra empty line.
    EXPECT_EQ(seen, (QStringList{QString(kBlock + shift, 'x'), "B"})) << shift;
  }
  QByteArray longue = "A\r\n" + QByteArray(platform::TextReader::kMaxLineBytes + 1, 'y') + "\r\nC\r\n";
  const QString file = writeBytes(QStringLiteral("long.txt"), longue);
  platform::TextReader reader;
  ASSERT_TRUE(reader.open(file));
  EXPECT_EQ(reader.readLine(), "A");
  EXPECT_FALSE(reader.atEnd());
  // The overlong line comes back as an empty string and ends the reading, so line "C" is never
  // returned.
  EXPECT_EQ(reader.readLine(), QString());
  EXPECT_TRUE(reader.atEnd());
  EXPECT_TRUE(reader.failed());
  EXPECT_TRUE(reader.errorString().contains("ligne 2")) << reader.errorString().toStdString();
  EXPECT_TRUE(reader.errorString().contains(file)) << reader.errorString().toStdString();
}

TEST_F(TextFile, ANulIsNamedForWhatItIs) {
  QString error;
  EXPECT_FALSE(
      platform::writeTextLines(path("nul.txt"), {QStringLiteral("ok"), QString("a") + QChar(0) + "b"}, &error));
  // The message names the file by its bare name, not by the full path given to the writer.
  EXPECT_EQ(error,
            "La ligne 2 contient un caractère nul (NUL), qui ne peut pas être écrit dans le fichier « nul.txt ».");
}

// The bytes of the lines: a character that is its own byte, one of the
// table (0x80-0x9F), an undefined byte's control character, and the first
// line that cannot be written named with its character, wherever it stands.
TEST_F(TextFile, LinesEncodeCharacterByCharacterAndTheFirstBadOneIsNamed) {
  struct Case {
    const char* name;
    QStringList lines;
    std::optional<QByteArray> bytes;
    const char* error;
  };
  // 0x7F is written as its own byte.
  const QString del = QString(QChar(0x7F));
  // An undefined byte's control character encodes back to that same byte.
  const QString undefined = QString(QChar(0x81));
  // On success the result holds each line followed by CR LF and the error stays empty; "no lines"
  // gives empty bytes, not nullopt. On refusal the result is nullopt and the message names the
  // first bad character in line order, whether a NUL or an unencodable one. U+0080 is refused
  // because byte 0x80 belongs to the table; the message shows it as "U+0080", not as the character
  // itself.
  const Case cases[] = {
      {"ascii and latin-1", {"ab;cd", "\u00e9\u00ff\u00a0" + del}, QByteArray("ab;cd\r\n\xe9\xff\xa0\x7f\r\n"), ""},
      {"the table and an undefined byte",
       {"x", "\u20ac" + undefined + "\u0178z"},
       QByteArray("x\r\n\x80\x81\x9fz\r\n"),
       ""},
      {"no lines", {}, QByteArray(), ""},
      {"long lines, the odd character far in",
       {QString(40, u'a'), QString(20, u'b') + "\u20ac" + QString(20, u'c') + "\u00e9"},
       QByteArray(40, 'a') + "\r\n" + QByteArray(20, 'b') + "\x80" + QByteArray(20, 'c') + "\xe9\r\n",
       ""},
      {"a NUL far in a long line",
       {QString(33, u'x') + QChar(0) + QString(5, u'y')},
       std::nullopt,
       "La ligne 1 contient un caractère nul (NUL), qui ne peut pas être écrit dans le fichier « e.txt »."},
      {"a bad character far in a long line",
       {QString(16, u'x'), QString(35, u'y') + "\u0141" + QString(20, u'z')},
       std::nullopt,
       "Le caractère « \u0141 » (U+0141) de la ligne 2 ne peut pas être écrit dans le fichier « e.txt » "
       "(Windows-1252)."},
      {"a character beyond the table",
       {"ok", "\u20ac ok", "ab\u0141"},
       std::nullopt,
       "Le caractère « \u0141 » (U+0141) de la ligne 3 ne peut pas être écrit dans le fichier « e.txt » "
       "(Windows-1252)."},
      {"a control of 0x80-0x9F that is no byte",
       {QString(QChar(0x80)) + "a"},
       std::nullopt,
       "Le caractère « U+0080 » (U+0080) de la ligne 1 ne peut pas être écrit dans le fichier « e.txt » "
       "(Windows-1252)."},
      {"a bad character before a NUL",
       {QString("\u0141") + QChar(0)},
       std::nullopt,
       "Le caractère « \u0141 » (U+0141) de la ligne 1 ne peut pas être écrit dans le fichier « e.txt » "
       "(Windows-1252)."},
  };
  for (const Case& c : cases) {
    QString error;
    // The path only feeds the message, which shows it as « e.txt ».
    const auto bytes = platform::encodeTextLines(path("e.txt"), c.lines, &error);
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.name;
  }
}

TEST_F(TextFile, UndefinedBytesAndNulReadAsTheirControlCharacters) {
  // The undefined bytes and NUL, placed inside a line: reading accepts a NUL, although writing
  // refuses one.
  for (char b : {'\x81', '\x8D', '\x8F', '\x90', '\x9D', '\0'}) {
    const QString file = writeBytes(QStringLiteral("odd.txt"), QByteArray("ok\r\nx") + b + QByteArray("y\r\n"));
    QString error;
    const auto lines = platform::readTextLines(file, &error);
    ASSERT_TRUE(lines.has_value()) << int(static_cast<unsigned char>(b));
    const QString attendu = QStringLiteral("x") + QChar(static_cast<unsigned char>(b)) + QStringLiteral("y");
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("ok"), attendu})) << int(static_cast<unsigned char>(b));
    platform::TextReader reader;
    // The streaming reader must also open such a file; only the open is checked.
    EXPECT_TRUE(reader.open(file));
  }
}

TEST_F(TextFile, MissingFile) {
  QString error;
  EXPECT_FALSE(platform::readTextLines(path("absent.txt"), &error).has_value());
  EXPECT_FALSE(error.isEmpty());
  platform::TextReader reader;
  EXPECT_FALSE(reader.open(path("absent.txt")));
  // A failed open leaves atEnd() true, so a while (!atEnd()) loop stops at once.
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(TextFile, ReaderWalksTheLines) {
  const QString file = writeBytes(QStringLiteral("ref.txt"), "Alger\r\nOran\r\nEnd\r\n");
  platform::TextReader reader;
  ASSERT_TRUE(reader.open(file));
  QStringList seen;
  while (!reader.atEnd()) {
    seen << reader.readLine();
    // lineNumber() counts the lines returned so far: 1 after the first readLine, 3 after the last.
    EXPECT_EQ(reader.lineNumber(), seen.size());
  }
  EXPECT_EQ(seen, QStringList({"Alger", "Oran", "End"}));
  // Reading past the end returns an empty string.
  EXPECT_EQ(reader.readLine(), QString());  // past the end
  reader.close();
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(TextFile, ACharacterOutsideTheCodePageWritesNothing) {
  writeBytes(QStringLiteral("keep.txt"), "old\r\n");
  QString error;
  EXPECT_FALSE(platform::writeTextLines(path("keep.txt"), {QStringLiteral("ok"), QStringLiteral("Ω ici")}, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("ligne 2"))) << error.toStdString();
  // The refused write leaves the existing file with its old bytes: nothing is written before every
  // line has encoded.
  EXPECT_EQ(readBytes("keep.txt"), QByteArray("old\r\n"));
  int bad = -1;
  EXPECT_FALSE(platform::encodeWindows1252(QStringLiteral("ab\u0141"), &bad).has_value());
  // bad receives the index of the first unencodable character: after 'a' and 'b', U+0141 stands at
  // index 2.
  EXPECT_EQ(bad, 2);
  // A character outside the Basic Multilingual Plane, held in QString as two UTF-16 units, cannot
  // be encoded either.
  EXPECT_FALSE(platform::encodeWindows1252(QStringLiteral("a😀")).has_value());
}

TEST_F(TextFile, WriteToAMissingFolderFails) {
  QString error;
  // The writer does not create missing folders; it fails and gives a message.
  EXPECT_FALSE(platform::writeTextLines(path("no/such/dir/x.txt"), {QStringLiteral("a")}, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
