/*
 * Tests the export helpers. They write lines as single-byte Windows-1252 text with CR LF, and they
 * keep the old file when a write fails. They accept only plain file names, and they name the
 * field, the employee and the character when text cannot be encoded. They also choose the export
 * path, either under the install folder or from a save dialog. The dialog comes from the scripted
 * UI of ScopedUi: saveWith sets the answer the next cheminExport call gets, and fileRequests
 * records each request. The install folder is global state, set by one test and cleared at its
 * end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/export_file.h"
#include "common/install_folder.h"
#include "platform/ui_service.h"
#include "support/scripted_ui.h"

namespace {

// A file that cannot be opened gives an empty array, so the comparison fails instead of throwing.
QByteArray lire(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The last line also gets CR LF. é, è and € each become one byte, unlike in UTF-8.
TEST(ExportFile, WritesWindows1252WithCrLfAfterEveryLine) {
  // QTemporaryDir removes its folder when it goes out of scope, so each test starts from an empty
  // directory.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  QString erreur;
  ASSERT_TRUE(
      common::ecrireExport(path, {QStringLiteral("DAS VELMORANT VER 5.0"), QStringLiteral("Hélène;€;")}, &erreur));
  EXPECT_EQ(lire(path), QByteArray("DAS VELMORANT VER 5.0\r\nH\xE9l\xE8ne;\x80;\r\n"));
}

TEST(ExportFile, AFailureKeepsThePreviousFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  QString erreur;
  ASSERT_TRUE(common::ecrireExport(path, {QStringLiteral("ancien")}, &erreur));
  // A character outside the code page: nothing written, the old file intact.
  EXPECT_FALSE(common::ecrireExport(path, {QStringLiteral("nouveau"), QStringLiteral("\u0141")}, &erreur));
  EXPECT_FALSE(erreur.isEmpty());
  // "nouveau" could be encoded, yet the file still holds the old content. A character refused on a
  // later line stops the whole write before the file is touched.
  EXPECT_EQ(lire(path), QByteArray("ancien\r\n"));
  // A folder that does not exist: refused with a French message, no file.
  const QString absent = dir.filePath(QStringLiteral("absent/b.txt"));
  EXPECT_FALSE(common::ecrireExport(absent, {QStringLiteral("x")}, &erreur));
  EXPECT_FALSE(erreur.isEmpty());
  EXPECT_FALSE(QFile::exists(absent));
  // Only a.txt is in the folder, so neither failed write left any other file there.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

TEST(ExportFile, SafeFileNames) {
  struct Cas {
    const char* nom;
    bool sur;
  } cas[] = {{"12345678_DAS_2024.txt", true},
             {"123456780000000001_CI .txt", true},
             {"../x.txt", false},
             {"a/b.txt", false},
             {"a\\b.txt", false},
             {"", false},
             {"x..txt", false},
             {"C:x.txt", false}};
  // Per the cases, a name is refused if it has a slash or backslash, "..", a drive colon, or no
  // characters at all. A blank before the extension is accepted.
  for (const auto& c : cas) EXPECT_EQ(common::nomFichierSur(QString::fromUtf8(c.nom)), c.sur) << c.nom;
}

// Œ fits the code page, so the message is empty. Ł does not, so the message names the field
// (second argument), the employee (third) and the character.
TEST(ExportFile, EncodableNamesTheEmployeeTheFieldAndTheCharacter) {
  EXPECT_TRUE(
      common::verifierEncodable(QStringLiteral("Hélène Œuvre"), QStringLiteral("nom"), QStringLiteral("x")).isEmpty());
  const QString m =
      common::verifierEncodable(QStringLiteral("Łukasz"), QStringLiteral("prénom"), QStringLiteral("850012345678"));
  EXPECT_TRUE(m.contains(QStringLiteral("prénom")));
  EXPECT_TRUE(m.contains(QStringLiteral("850012345678")));
  EXPECT_TRUE(m.contains(QStringLiteral("Ł")));
  // A NUL has a byte in the code page but is named for what it is.
  EXPECT_EQ(common::verifierEncodable(QStringLiteral("A") + QChar(0), QStringLiteral("nom"), QStringLiteral("85")),
            QStringLiteral("Le champ nom du salarié 85 contient un caractère nul (NUL), qui ne peut pas être écrit dans "
                           "le fichier. Corrigez-le avant d'exporter."));
}

TEST(ExportFile, FixedFolderOrTheSaveDialog) {
  testing_support::ScopedUi scoped;
  // The first argument true selects the fixed folder: the install folder, then "expor", then the
  // first name. No dialog is requested, as the count of one below shows.
  common::setInstallFolder(QStringLiteral("/tmp/inst"));
  EXPECT_EQ(common::cheminExport(true, QStringLiteral("f.txt"), QStringLiteral("g.txt"), QStringLiteral("t")),
            QStringLiteral("/tmp/inst/expor/f.txt"));
  // An empty answer from the dialog comes back from cheminExport as nullopt.
  scoped.ui.saveWith(std::nullopt);
  EXPECT_EQ(common::cheminExport(false, QStringLiteral("f.txt"), QStringLiteral("g.txt"), QStringLiteral("t")),
            std::nullopt);
  ASSERT_EQ(scoped.ui.fileRequests.size(), 1);
  // The dialog proposes the second name, which shows which of the two names each branch uses.
  EXPECT_EQ(scoped.ui.fileRequests[0].fileName, QStringLiteral("g.txt"));
  // A name typed without extension gets the one the fund requires.
  EXPECT_EQ(scoped.ui.fileRequests[0].defaultSuffix, QStringLiteral("txt"));
  scoped.ui.saveWith(QStringLiteral("/tmp/essai_sans_ext"));
  EXPECT_EQ(common::cheminExport(false, QStringLiteral("f.txt"), QStringLiteral("g.txt"), QStringLiteral("t")),
            QStringLiteral("/tmp/essai_sans_ext.txt"));
  // Clearing the install folder keeps this global setting out of later tests.
  common::setInstallFolder(QString());
}

TEST(ExportFile, DefaultSuffixOnlyWhereTheNameHasNoExtension) {
  struct Cas {
    const char* tape;
    const char* rendu;
  } cas[] = {{"/d/essai", "/d/essai.txt"},
             {"/d/essai.txt", "/d/essai.txt"},
             {"/d/essai.csv", "/d/essai.csv"},
             {"/d/DAS 2010 BATIR", "/d/DAS 2010 BATIR.txt"},
             {"/d.v2/essai", "/d.v2/essai.txt"},
             // Trailing dots and blanks go before the suffix is added.
             {"/d/12345678_DAS_2010.", "/d/12345678_DAS_2010.txt"},
             {"/d/12345678_DAS_2010..", "/d/12345678_DAS_2010.txt"},
             {"/d/12345678_DAS_2010 . ", "/d/12345678_DAS_2010.txt"},
             {"/d/12345678_DAS_2010.txt ", "/d/12345678_DAS_2010.txt"},
             {"/d/12345678_DAS_2010.txt.", "/d/12345678_DAS_2010.txt"},
             {"/d/ essai", "/d/ essai.txt"},
             {"/d/...", "/d/....txt"}};
  // Per the cases, trailing dots and blanks are dropped first. The suffix is then added only when
  // the last path part has no extension. A dot in a folder name does not count, a leading blank
  // stays, and a name made only of dots is kept whole and gets the suffix.
  for (const Cas& c : cas)
    EXPECT_EQ(platform::withDefaultSuffix(QString::fromUtf8(c.tape), QStringLiteral("txt")), QString::fromUtf8(c.rendu))
        << c.tape;
  // An empty suffix leaves the name unchanged.
  EXPECT_EQ(platform::withDefaultSuffix(QStringLiteral("/d/essai"), QString()), QStringLiteral("/d/essai"));
}

// The character that cannot be written is shown whole (an emoji), or by its
// code when it prints nothing (U+0085, the next-line control).
TEST(ExportFile, TheCharacterRefusedIsShownWholeOrByItsCode) {
  struct Cas {
    const char* nom;
    QString texte;
    QString montre;
  } cas[] = {
      {"Emoji", QStringLiteral("BEN\U0001F600ALI"), QStringLiteral("« \U0001F600 »")},
      {"ProchaineLigne", QStringLiteral("BEN") + QChar(0x85) + QStringLiteral("ALI"), QStringLiteral("« U+0085 »")},
      {"Polonais", QStringLiteral("\u0141UKASZ"), QStringLiteral("« \u0141 »")}};
  // Each case is checked through verifierEncodable and through octetsExport, so both show the
  // refused character in the same way. The emoji is one character made of two UTF-16 units, and it
  // is shown whole.
  for (const Cas& c : cas) {
    const QString m = common::verifierEncodable(c.texte, QStringLiteral("nom"), QStringLiteral("85"));
    EXPECT_TRUE(m.contains(c.montre)) << c.nom << ": " << m.toStdString();
    QString erreur;
    EXPECT_FALSE(common::octetsExport(QStringLiteral("f.txt"), {c.texte}, &erreur));
    EXPECT_TRUE(erreur.contains(c.montre)) << c.nom << ": " << erreur.toStdString();
  }
}

}  // namespace
