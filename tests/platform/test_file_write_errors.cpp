// An export that cannot be written says why in French and names the file;
// the previous file stays as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

#include "platform/text_file.h"

namespace {

// Each case pairs an errno value with the French fragment its message must contain.
struct Reason {
  const char* name;
  int code;
  const char* french;
};
void PrintTo(const Reason& c, std::ostream* os) { *os << c.name; }

// ENOSPC, EDQUOT and EFBIG share the full-disc wording; EMLINK has no wording of its own and falls
// to the general refusal.
const Reason kReasons[] = {
    {"disque_plein", ENOSPC, "le disque est plein"},
    {"quota", EDQUOT, "le disque est plein"},
    {"fichier_trop_grand", EFBIG, "le disque est plein"},
    {"droits", EACCES, "vous n'avez pas le droit d'écrire"},
    {"operation_refusee", EPERM, "vous n'avez pas le droit d'écrire"},
    {"disque_protege", EROFS, "protégé en écriture"},
    {"dossier_absent", ENOENT, "le dossier n'existe pas"},
    {"entree_sortie", EIO, "erreur de lecture ou d'écriture du disque"},
    {"nom_trop_long", ENAMETOOLONG, "le nom du fichier est trop long"},
    {"nom_refuse", EINVAL, "le disque refuse ce nom de fichier"},
    {"autre", EMLINK, "le système a refusé l'écriture"},
};

class FileWriteError : public ::testing::TestWithParam<Reason> {};

TEST_P(FileWriteError, NamesTheFileAndTheReasonInFrench) {
  // The message begins with the path in French quotation marks followed by " : ", then the reason.
  const QString text = platform::fileWriteError(QStringLiteral("/exports/12345678_DAS_2010.txt"), GetParam().code);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Impossible d'écrire le fichier « /exports/12345678_DAS_2010.txt » : ")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().french))) << text.toStdString();
  // The system's own fallback text for an unrecognised code must not show through.
  EXPECT_FALSE(text.contains(QStringLiteral("Unknown error")));
}

INSTANTIATE_TEST_SUITE_P(Table, FileWriteError, ::testing::ValuesIn(kReasons),
                         [](const ::testing::TestParamInfo<Reason>& i) { return std::string(i.param.name); });

// A file that cannot be opened reads as an empty array, so an absent file compares as empty.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A disc that takes no more than a few bytes: the size limit of the process.
TEST(FileWriteErrors, AFullDiscIsSaidAsSuch) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("export.txt"));
  // The process file-size limit drops to 100 bytes, and SIGXFSZ is ignored. A write past the limit
  // then fails with EFBIG, which reads as a full disc, instead of killing the test process.
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  QString error;
  // 50 lines of about 23 bytes each, with CRLF, far exceed 100 bytes.
  const bool written = platform::writeTextLines(path, QStringList(50, QStringLiteral("une ligne de l'export")), &error);
  // The limit and the handler are restored right after the write, before any check.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.contains(QStringLiteral("le disque est plein"))) << error.toStdString();
  // The message names the path in native separators.
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
  // The failed write leaves no partial file behind.
  EXPECT_FALSE(QFile::exists(path));
}

// A folder the clerk may not write into. As root, only an immutable folder
// refuses.
TEST(FileWriteErrors, AFolderWithoutWriteRightIsSaidAsSuch) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("expor"));
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(QStringLiteral("export.txt"));
  ASSERT_TRUE(platform::writeTextLines(path, {QStringLiteral("ancien")}));
  const bool root = geteuid() == 0;
  if (root) {
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
      GTEST_SKIP() << "chattr is not available";
  } else {
    // Read and search rights without write leave the folder's file unreplaceable. Root ignores
    // these rights, hence `chattr +i` above.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  QString error;
  const bool written = platform::writeTextLines(path, {QStringLiteral("nouveau")}, &error);
  // Rights are restored before the checks so `QTemporaryDir` can remove the folder.
  if (root)
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
  else
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.contains(QStringLiteral("vous n'avez pas le droit d'écrire"))) << error.toStdString();
  // The refused write left the earlier content unchanged.
  EXPECT_EQ(bytesOf(path), QByteArray("ancien\r\n"));
}

// The check made before anything is laid out for a file: each refusal in
// words, nothing left behind, an older file untouched.
TEST(FileWriteErrors, ANameIsCheckedBeforeTheFileIsMade) {
  QTemporaryDir dir;
  const QString ancien = dir.filePath(QStringLiteral("ancien.pdf"));
  ASSERT_TRUE(platform::writeFileBytes(ancien, "ancien"));
  // A folder named like a PDF file triggers the EISDIR case.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dossier.pdf")));
  struct Case {
    const char* name;
    QString path;
    int reason;  // 0: accepted
  };
  // 300 characters plus ".pdf" exceed the allowed name length, giving ENAMETOOLONG.
  const Case cases[] = {{"a new file", dir.filePath(QStringLiteral("nouveau.pdf")), 0},
                        {"an older file", ancien, 0},
                        {"a name too long", dir.filePath(QString(300, u'n') + QStringLiteral(".pdf")), ENAMETOOLONG},
                        {"a missing folder", dir.filePath(QStringLiteral("absent/liste.pdf")), ENOENT},
                        {"a folder of that name", dir.filePath(QStringLiteral("dossier.pdf")), EISDIR}};
  for (const Case& c : cases) {
    const QString said = platform::fileWriteCheck(c.path);
    // The check returns exactly what `fileWriteError` would say for that code, or an empty string
    // when the name is accepted.
    EXPECT_EQ(said, c.reason ? platform::fileWriteError(c.path, c.reason) : QString()) << c.name;
  }
  // Checking created nothing: only the two prepared entries remain, and nouveau.pdf was not made.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("ancien.pdf"), QStringLiteral("dossier.pdf")}));
  EXPECT_EQ(bytesOf(ancien), QByteArray("ancien"));
}

}  // namespace
