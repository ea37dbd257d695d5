// A file's bytes kept in the temporary folder until their path is known:
// they come back as they went in, go to the path whole or not at all, a
// temporary folder that takes no more is said in French, and nothing of
// them stays behind, not even when the program is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <cerrno>

#include "platform/staged_file.h"
#include "platform/text_file.h"
#include "support/temp_folder.h"

namespace {

using testing_support::DossierTemporaire;
using testing_support::LimiteTaille;

QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

QByteArray lire(const platform::StagedFile& f) {
  const std::unique_ptr<QIODevice> d = f.open();
  return d ? d->readAll() : QByteArray("(illisible)");
}

// The files a process holds open in folder, as the system sees them (its
// descriptors under /proc), whether or not they have a name there.
QList<struct stat> ouvertsDans(pid_t processus, const QString& dossier) {
  const QString racine = QDir(dossier).canonicalPath() + QLatin1Char('/');
  QList<struct stat> ouverts;
  QDirIterator it(QStringLiteral("/proc/%1/fd").arg(processus), QDir::AllEntries | QDir::System);
  while (it.hasNext()) {
    const QString fd = it.next();
    if (!QFile::symLinkTarget(fd).startsWith(racine)) continue;
    struct stat st {};
    if (stat(QFile::encodeName(fd).constData(), &st) == 0) ouverts.append(st);
  }
  return ouverts;
}

// Bytes of every value, over several of the writer's blocks.
QByteArray octetsDe(qsizetype n) {
  QByteArray b(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) b[i] = char((i * 131 + i / 7) & 0xFF);
  return b;
}

TEST(StagedFile, TheBytesComeBackAndGoToThePathWholeThenNothingStays) {
  QTemporaryDir cible;
  DossierTemporaire tmp;
  const QString chemin = QDir(cible.path()).filePath(QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt"));
  const QByteArray attendus = octetsDe(2 * 1024 * 1024 + 12345);
  {
    platform::StagedFile f(QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt"));
    ASSERT_FALSE(f.failed()) << f.error().toStdString();
    for (qsizetype i = 0; i < attendus.size(); i += 70000) ASSERT_TRUE(f.append(attendus.mid(i, 70000)));
    EXPECT_EQ(f.size(), attendus.size());
    // Read twice, each reader from the first byte.
    EXPECT_TRUE(lire(f) == attendus);
    EXPECT_TRUE(lire(f) == attendus);
    // Kept in the temporary folder, by the user alone, under no name there.
    const QList<struct stat> ouverts = ouvertsDans(getpid(), tmp.chemin());
    ASSERT_EQ(ouverts.size(), 1);
    EXPECT_EQ(ouverts[0].st_size, attendus.size());
    EXPECT_EQ(ouverts[0].st_nlink, 0u);
    EXPECT_EQ(ouverts[0].st_mode & (S_IRWXG | S_IRWXO), 0u);
    EXPECT_EQ(tmp.contenu(), QStringList());
    QString erreur;
    ASSERT_TRUE(f.writeTo(chemin, &erreur)) << erreur.toStdString();
    EXPECT_TRUE(lire(chemin) == attendus);
  }
  EXPECT_EQ(tmp.contenu(), QStringList());
  EXPECT_EQ(QDir(cible.path()).entryList(QDir::Files),
            QStringList{QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt")});
}

// The temporary folder's disc fills up: said in French, naming the file and
// the folder; nothing is written at the path and nothing stays behind.
TEST(StagedFile, AFullTemporaryDiscIsSaidAndNothingIsWritten) {
  QTemporaryDir cible;
  DossierTemporaire tmp;
  const QString chemin = QDir(cible.path()).filePath(QStringLiteral("export.txt"));
  ASSERT_TRUE(platform::writeFileBytes(chemin, "ancien"));
  {
    platform::StagedFile f(QStringLiteral("export.txt"));
    {
      LimiteTaille plein(100);
      EXPECT_FALSE(f.append(octetsDe(4096)));
    }
    EXPECT_TRUE(f.failed());
    EXPECT_FALSE(f.append("x"));  // nothing more once it failed
    const QString e = f.error();
    EXPECT_TRUE(e.startsWith(QStringLiteral("Impossible d'écrire le fichier « export.txt » : le disque est plein")))
        << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(tmp.chemin())))) << e.toStdString();
    EXPECT_TRUE(e.endsWith(QStringLiteral("Aucun fichier n'a été écrit."))) << e.toStdString();
    QString erreur;
    EXPECT_FALSE(f.writeTo(chemin, &erreur));
    EXPECT_EQ(erreur, e);
  }
  EXPECT_EQ(lire(chemin), QByteArray("ancien"));
  EXPECT_EQ(tmp.contenu(), QStringList());
}

// A temporary folder that cannot be used is said when the file is made.
TEST(StagedFile, AMissingTemporaryFolderIsSaid) {
  QTemporaryDir parent;
  const QString absent = QDir(parent.path()).filePath(QStringLiteral("absent"));
  DossierTemporaire tmp(absent);
  platform::StagedFile f(QStringLiteral("export.txt"));
  ASSERT_TRUE(f.failed());
  EXPECT_EQ(f.error(), platform::stagingError(QStringLiteral("export.txt"), ENOENT));
  EXPECT_TRUE(f.error().contains(QStringLiteral("n'existe pas"))) << f.error().toStdString();
  EXPECT_FALSE(QFileInfo::exists(absent));
}

// The staged bytes put at a path that cannot take them: the writer's own
// message, and the file that was there kept byte for byte.
TEST(StagedFile, AWriteThatFailsKeepsThePreviousFile) {
  QTemporaryDir cible;
  DossierTemporaire tmp;
  const QString ancien = QDir(cible.path()).filePath(QStringLiteral("export.txt"));
  ASSERT_TRUE(platform::writeFileBytes(ancien, "ancien"));
  platform::StagedFile f(QStringLiteral("export.txt"));
  ASSERT_TRUE(f.append(octetsDe(300000)));
  QString erreur;
  {
    // The disc of the path fills up (the staged bytes are only read).
    LimiteTaille plein(100);
    EXPECT_FALSE(f.writeTo(ancien, &erreur));
  }
  EXPECT_EQ(erreur, platform::fileWriteError(ancien, EFBIG));
  EXPECT_EQ(lire(ancien), QByteArray("ancien"));
  const QString manquant = QDir(cible.path()).filePath(QStringLiteral("absent/export.txt"));
  EXPECT_FALSE(f.writeTo(manquant, &erreur));
  EXPECT_EQ(erreur, platform::fileWriteError(manquant, ENOENT));
  EXPECT_EQ(QDir(cible.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("export.txt")});
  // The staged bytes are still whole: a path that can take them gets them.
  const QString autre = QDir(cible.path()).filePath(QStringLiteral("autre.txt"));
  ASSERT_TRUE(f.writeTo(autre, &erreur)) << erreur.toStdString();
  EXPECT_TRUE(lire(autre) == octetsDe(300000));
}

// The program is killed while it reads the staged bytes back (the check of
// an export): the temporary folder had no name of them during the read and
// holds nothing afterwards.
TEST(StagedFile, AKilledProgramLeavesNothingInTheTemporaryFolder) {
  DossierTemporaire tmp;
  const QByteArray octets = octetsDe(8 * 1024 * 1024 + 777);
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // The other process: stages the bytes, reads a first part back, then
    // waits there to be killed.
    close(tube[0]);
    platform::StagedFile f(QStringLiteral("12345678_DAS_2024.txt"));
    if (!f.append(octets)) _exit(2);
    const std::unique_ptr<QIODevice> lecture = f.open();
    if (!lecture || lecture->read(1024 * 1024) != octets.first(1024 * 1024)) _exit(3);
    const char fait = 1;
    if (write(tube[1], &fait, 1) != 1) _exit(4);
    pause();
    _exit(1);
  }
  close(tube[1]);
  char fait = 0;
  const bool enLecture = read(tube[0], &fait, 1) == 1;
  // Mid-read: the bytes are on disc, held by the other process alone.
  const QStringList pendant = tmp.contenu();
  const QList<struct stat> tenus = ouvertsDans(enfant, tmp.chemin());
  kill(enfant, SIGKILL);
  int etat = 0;
  waitpid(enfant, &etat, 0);
  close(tube[0]);
  ASSERT_TRUE(enLecture) << "exit " << WEXITSTATUS(etat);
  EXPECT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL);
  EXPECT_EQ(pendant, QStringList());
  ASSERT_FALSE(tenus.isEmpty());
  for (const struct stat& st : tenus) EXPECT_EQ(st.st_size, octets.size());
  EXPECT_EQ(tmp.contenu(), QStringList());
}

}  // namespace
