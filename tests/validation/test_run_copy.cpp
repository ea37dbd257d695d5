// The lists of a run hold the bytes the run read: their texts, on screen and
// on paper, are those of the run whatever becomes of the file afterwards
// (edited, deleted, replaced, lines swapped with the time put back). Also:
// texts built again equal texts kept whole in the three formats, a line
// longer than the reader reads, a NUL in a text field.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "das_fixture.h"
#include "test_dac_ci_support.h"
#include "validation/ci_fichier.h"
#include "validation/dac_fichier.h"
#include "validation/das_format.h"
#include "validation/file_reader.h"
#include "validation/finding_print.h"

using namespace validation;

namespace {

enum class Fmt { Das, Dac, Ci };

// A format whose findings are all kept whole: the yardstick.
template <typename F>
struct Entier : F {
  using F::F;
  std::unique_ptr<FormatValidation> copie() const override { return nullptr; }
};

std::unique_ptr<FormatValidation> format(Fmt f, bool entier) {
  switch (f) {
    case Fmt::Das:
      return entier ? std::unique_ptr<FormatValidation>(new Entier<FormatDas>) : std::make_unique<FormatDas>();
    case Fmt::Dac:
      return entier ? std::unique_ptr<FormatValidation>(new Entier<dac::FormatDac>)
                    : std::make_unique<dac::FormatDac>();
    case Fmt::Ci:
      return entier ? std::unique_ptr<FormatValidation>(new Entier<ci::FormatCi>(2026))
                    : std::make_unique<ci::FormatCi>(2026);
  }
  return nullptr;
}

QString nomFichier(Fmt f) {
  return f == Fmt::Das ? das_test::kNom : f == Fmt::Dac ? dacci_test::kNomDac : dacci_test::kNomCi;
}

using Changements = std::vector<std::pair<int, QString>>;
QString changee(QStringList champs, const Changements& changements) {
  for (const auto& [i, v] : changements) champs[i] = v;
  return champs.join(u';') + u';';
}

// A file of `n` detail lines whose findings differ from one line to the next
// (both classes), with an empty line, a short line and a NUL among them.
QByteArray fichier(Fmt f, int n) {
  QStringList lignes;
  for (int i = 0; i < n; ++i) {
    const QString nom = i % 2 ? QStringLiteral("BEN4LI") : i % 7 == 4 ? QString::fromUtf8("BEN\0ALI", 7) : "BENALI";
    switch (f) {
      case Fmt::Das:
        lignes << changee(das_test::champsNational(), {{1, i % 3 == 2 ? QString() : nom},
                                                       {3, i % 3 ? "M" : "X"},
                                                       {21, i % 5 ? "M" : "Z"},
                                                       {16, i % 4 ? "240000.00" : "2.4e5"},
                                                       {22, i % 2 ? "0550123456" : "12"}});
        break;
      case Fmt::Dac:
        lignes << changee(dacci_test::champsDac(), {{1, i % 3 == 2 ? QString() : nom},
                                                    {7, i % 3 ? "ALI" : ""},
                                                    {15, i % 4 ? "30000" : "3e4"},
                                                    {20, i % 2 ? "0555123456" : "12"},
                                                    {24, i % 5 ? "12 RUE DES OLIVIERS ALGER" : "RUE"}});
        break;
      case Fmt::Ci:
        lignes << changee(dacci_test::champsCi(), {{1, i % 3 == 2 ? QString() : nom},
                                                   {10, i % 3 ? "600" : "6e2"},
                                                   {4, i % 2 ? "MACON" : ""},
                                                   {8, i % 5 ? "40" : "0"}});
        break;
    }
    if (i == n / 2)
      lignes << ""
             << "x;y;";
  }
  switch (f) {
    case Fmt::Das:
      return das_test::fichier(lignes);
    case Fmt::Dac:
      return dacci_test::fichierDac(lignes);
    case Fmt::Ci:
      return dacci_test::fichierCi("3.0", lignes);
  }
  return {};
}

// Everything a clerk reads of the two lists: each finding's texts and flags,
// and the print-out's page model.
QStringList vue(const Execution& e) {
  QStringList r;
  for (Classe c : {Classe::Rejet, Classe::Corrige}) {
    const ListeConstats& l = e.constats.liste(c);
    for (qsizetype i = 0; i < l.taille(); ++i) {
      const Constat k = l[i];
      r << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7")
               .arg(k.texte.complet(), QString::number(k.ligne), k.numSS, k.nom, k.court)
               .arg(int(k.bloquant))
               .arg(int(k.colonnes));
    }
    const TitreImpression titre{QStringLiteral("LISTE"), e.employeur, e.anneeOuPeriode};
    r << documentImpression(lignesImpression(l, titre, 1), QStringLiteral("liste")).texts();
  }
  return r;
}

class ParFormat : public testing::TestWithParam<Fmt> {
 protected:
  dacci_test::Separateur sep{u'.'};
};

const char* nomDe(Fmt f) { return f == Fmt::Das ? "Das" : f == Fmt::Dac ? "Dac" : "Ci"; }
void PrintTo(Fmt f, std::ostream* os) { *os << nomDe(f); }
std::string nomFormat(const testing::TestParamInfo<Fmt>& i) { return nomDe(i.param); }

// Texts built again from the run's copy equal the texts a run keeps whole,
// finding by finding, in both classes.
TEST_P(ParFormat, TextsBuiltAgainMatchTextsKeptWhole) {
  const QByteArray octets = fichier(GetParam(), 60);
  const Execution a = dacci_test::executer(*format(GetParam(), true), nomFichier(GetParam()), octets);
  const Execution b = dacci_test::executer(*format(GetParam(), false), nomFichier(GetParam()), octets);
  ASSERT_EQ(a.issue, Issue::Complete);
  ASSERT_EQ(b.issue, Issue::Complete);
  EXPECT_GT(a.constats.rejets().taille(), 50);
  EXPECT_GT(a.constats.corriges().taille(), 10);
  for (Classe c : {Classe::Rejet, Classe::Corrige}) {
    const ListeConstats& la = a.constats.liste(c);
    const ListeConstats& lb = b.constats.liste(c);
    ASSERT_EQ(la.taille(), lb.taille());
    // In order, backwards and jumping: each line is built again alone.
    for (qsizetype i = la.taille() - 1; i >= 0; i -= 3) {
      const Constat x = la[i];
      const Constat y = lb[i];
      EXPECT_EQ(y.texte.complet(), x.texte.complet()) << i;
      EXPECT_EQ(y.court, x.court) << i;
      EXPECT_EQ(y.nom, x.nom) << i;
      EXPECT_EQ(y.numSS, x.numSS) << i;
      EXPECT_EQ(y.ligne, x.ligne) << i;
      EXPECT_EQ(y.bloquant, x.bloquant) << i;
      EXPECT_EQ(y.colonnes, x.colonnes) << i;
    }
  }
  EXPECT_EQ(vue(b), vue(a));
}

// What becomes of the file after the run.
struct Changement {
  std::string cas;
  std::function<void(const QString& chemin, const QByteArray& octets)> faire;
};
void PrintTo(const Changement& c, std::ostream* os) { *os << c.cas; }

void ecrire(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(octets), octets.size());
}

// The file's lines (CR LF ends) with the first two detail lines swapped.
QByteArray echangees(const QByteArray& octets) {
  QList<QByteArray> lignes = octets.split('\n');
  std::swap(lignes[2], lignes[3]);
  return lignes.join('\n');
}

std::vector<Changement> changements() {
  return {
      {"one_byte_edited",
       [](const QString& c, const QByteArray& o) {
         QByteArray b = o;
         b[b.indexOf("BENALI") + 1] = 'A';
         ecrire(c, b);
       }},
      {"deleted", [](const QString& c, const QByteArray&) { ASSERT_TRUE(QFile::remove(c)); }},
      {"replaced_by_another_file",
       [](const QString& c, const QByteArray& o) { ecrire(c, o.left(o.indexOf('\n', o.indexOf('\n') + 1) + 1)); }},
      {"identical_copy_put_back",
       [](const QString& c, const QByteArray& o) {
         ASSERT_TRUE(QFile::remove(c));
         ecrire(c, o);
       }},
      {"lines_swapped_time_restored",
       [](const QString& c, const QByteArray& o) {
         const QDateTime avant = QFileInfo(c).lastModified();
         ecrire(c, echangees(o));
         QFile f(c);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.setFileTime(avant, QFileDevice::FileModificationTime));
         f.close();
         ASSERT_EQ(QFileInfo(c).lastModified(), avant);
         ASSERT_EQ(QFileInfo(c).size(), o.size());
       }},
  };
}

using Cas = std::tuple<Fmt, Changement>;

class FichierChange : public testing::TestWithParam<Cas> {
 protected:
  dacci_test::Separateur sep{u'.'};
};

// After the change, the lists and the print-out still read exactly as the
// run's findings kept whole over the bytes it read.
TEST_P(FichierChange, ListsAndPrintOutStayThoseOfTheRun) {
  const auto& [fmt, changement] = GetParam();
  QTemporaryDir dir;
  const QString chemin = dir.filePath(nomFichier(fmt));
  const QByteArray octets = fichier(fmt, 12);
  ecrire(chemin, octets);
  const QStringList attendu = vue(dacci_test::executer(*format(fmt, true), nomFichier(fmt), octets));
  ASSERT_GT(attendu.size(), 30);

  std::unique_ptr<FormatValidation> f = format(fmt, false);
  const Execution e = executerValidation(*f, chemin);
  ASSERT_EQ(e.issue, Issue::Complete);
  // The swap must be one the lists would show if they read the file again.
  ASSERT_NE(vue(dacci_test::executer(*format(fmt, true), nomFichier(fmt), echangees(octets))), attendu);
  changement.faire(chemin, octets);
  EXPECT_EQ(vue(e), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FichierChange,
    testing::Combine(testing::Values(Fmt::Das, Fmt::Dac, Fmt::Ci), testing::ValuesIn(changements())),
    [](const testing::TestParamInfo<Cas>& i) {
      const Fmt f = std::get<0>(i.param);
      return std::string(f == Fmt::Das ? "das_" : f == Fmt::Dac ? "dac_" : "ci_") + std::get<1>(i.param).cas;
    });

// The copy is a temporary file of the program's: there while the run's
// findings are kept, gone with them; none for a file without findings.
TEST_P(ParFormat, TheCopyLivesAsLongAsTheFindings) {
  QTemporaryDir temp;
  const QByteArray ancien = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  // Files open in the temporary folder (named or not: Linux may give the
  // copy no name at all).
  const auto copies = [&] {
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
      if (fd.symLinkTarget().startsWith(temp.path() + u'/')) ++n;
    return n;
  };
  QTemporaryDir dir;
  const QString chemin = dir.filePath(nomFichier(GetParam()));
  ecrire(chemin, fichier(GetParam(), 5));
  {
    std::unique_ptr<FormatValidation> f = format(GetParam(), false);
    Execution e = executerValidation(*f, chemin);
    EXPECT_GT(e.constats.rejets().taille(), 0);
    EXPECT_EQ(copies(), 1);
    e = Execution();
    EXPECT_EQ(copies(), 0);
  }
  qputenv("TMPDIR", ancien);
}

INSTANTIATE_TEST_SUITE_P(Formats, ParFormat, testing::Values(Fmt::Das, Fmt::Dac, Fmt::Ci), nomFormat);

// A detail line longer than the reader reads: its own blocking rejection,
// nothing else about it, nothing added to the totals; the lines after it are
// read. A line of exactly the longest length is read whole.
TEST_P(ParFormat, ALineLongerThanTheReaderReadsHasItsOwnRejection) {
  const Fmt fmt = GetParam();
  const QStringList propre = QString::fromLatin1(fichier(fmt, 1)).split(QStringLiteral("\r\n"));
  const QString ss = fmt == Fmt::Das ? "801234567831" : "851234567826";
  const QByteArray enTete = (propre[0] + "\r\n" + propre[1] + "\r\n").toLatin1();
  const QByteArray bonne = (fmt == Fmt::Das   ? das_test::ligne(das_test::champsNational())
                            : fmt == Fmt::Dac ? dacci_test::ligne(dacci_test::champsDac())
                                              : dacci_test::ligne(dacci_test::champsCi()))
                               .toLatin1();
  QByteArray longue = ss.toLatin1() + ";" + QByteArray(LecteurFichier::kLigneMax, 'A') + ";";
  QByteArray juste = ss.toLatin1() + ";" + QByteArray(LecteurFichier::kLigneMax - ss.size() - 1, 'B');
  ASSERT_EQ(juste.size(), LecteurFichier::kLigneMax);
  const QByteArray octets = enTete + bonne + "\r\n" + longue + "\r\n" + juste + "\n" + bonne + "\r\n";
  const Execution e = dacci_test::executer(*format(fmt, false), nomFichier(fmt), octets);
  const Execution deux =
      dacci_test::executer(*format(fmt, false), nomFichier(fmt), enTete + bonne + "\r\n" + bonne + "\r\n");
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.nombreLignes, 4);
  EXPECT_EQ(e.totalLignes(), deux.totalLignes());
  EXPECT_TRUE(e.constats.aDesErreurs());
  const QStringList rejets = e.constats.rejets().textes();
  const QString texte = QStringLiteral("Ligne N°:2  -  N° SS: ") + ss +
                        "  -  Ligne trop longue : plus de 4194304 octets, plus que le programme ne lit, ligne non "
                        "vérifiée";
  ASSERT_GE(rejets.size(), 2);
  EXPECT_EQ(rejets[0], texte);
  EXPECT_EQ(e.constats.rejets()[0].court,
            "Ligne trop longue : plus de 4194304 octets, plus que le programme ne lit, ligne non vérifiée");
  EXPECT_TRUE(e.constats.rejets()[0].bloquant);
  // Line 3, exactly as long as the reader reads, is read as a line: it is
  // short of fields, never too long.
  for (qsizetype i = 1; i < rejets.size(); ++i) {
    EXPECT_TRUE(rejets[i].startsWith("Ligne N°:3  -  N° SS: " + ss)) << rejets[i].left(200).toStdString();
    EXPECT_FALSE(rejets[i].contains("trop longue"));
  }
  EXPECT_TRUE(rejets[1].contains("Ligne incomplète : 1 champ(s)")) << rejets[1].left(200).toStdString();
}

// Bytes held in memory (what an export checks) are cut at the same lengths,
// with the same positions, as over a device.
TEST(LecteurFichier, FromMemoryLinesAreCutAsOverADevice) {
  const QByteArray octets = QByteArray(LecteurFichier::kLigneMax, 'a') + "\nb\r\n" +
                            QByteArray(LecteurFichier::kLigneMax + 1, 'd') + "\r\ne\r" +
                            QByteArray(LecteurFichier::kLigneMax + 10, 'f') + "\rg";
  LecteurFichier l(octets);
  EXPECT_EQ(l.lireLigne(), QString(LecteurFichier::kLigneMax, u'a'));
  EXPECT_FALSE(l.ligneCoupee());
  EXPECT_EQ(l.lireLigne(), "b");
  EXPECT_EQ(l.positionLigne(), LecteurFichier::kLigneMax + 1);
  EXPECT_EQ(l.lireLigne(), QString(LecteurFichier::kLigneMax, u'd'));
  EXPECT_TRUE(l.ligneCoupee());
  EXPECT_EQ(l.octetsLigne().size(), LecteurFichier::kLigneMax);
  EXPECT_EQ(l.lireLigne(), "e");
  EXPECT_EQ(l.positionLigne(), 2 * LecteurFichier::kLigneMax + 1 + 6);
  EXPECT_FALSE(l.ligneCoupee());
  EXPECT_EQ(l.lireLigne().size(), LecteurFichier::kLigneMax);
  EXPECT_TRUE(l.ligneCoupee());
  EXPECT_EQ(l.lireLigne(), "g");
  EXPECT_EQ(l.ligneCourante(), 7);
  EXPECT_TRUE(l.finAtteinte());
}

TEST(LecteurFichier, ALineOfExactlyTheLongestLengthIsNotCut) {
  QByteArray octets = QByteArray(LecteurFichier::kLigneMax, 'a') + "\nb\n" +
                      QByteArray(LecteurFichier::kLigneMax, 'c') + "\r\n" +
                      QByteArray(LecteurFichier::kLigneMax + 1, 'd') + "\ne";
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  LecteurFichier l(tampon, QStringLiteral("f.txt"));
  EXPECT_EQ(l.lireLigne().size(), LecteurFichier::kLigneMax);
  EXPECT_FALSE(l.ligneCoupee());
  EXPECT_EQ(l.lireLigne(), "b");
  EXPECT_EQ(l.lireLigne().size(), LecteurFichier::kLigneMax);
  EXPECT_FALSE(l.ligneCoupee());
  EXPECT_EQ(l.lireLigne().size(), LecteurFichier::kLigneMax);
  EXPECT_TRUE(l.ligneCoupee());
  EXPECT_EQ(l.lireLigne(), "e");
  EXPECT_FALSE(l.ligneCoupee());
  EXPECT_TRUE(l.finAtteinte());
}

// A NUL in a text field: the same rejection in the three validators, naming
// a NUL character, and no other finding about that field.
struct Nul {
  std::string cas;
  Fmt format;
  int champ;
  QString label;
};
void PrintTo(const Nul& n, std::ostream* os) { *os << n.cas; }

class NulDansUnTexte : public testing::TestWithParam<Nul> {
 protected:
  dacci_test::Separateur sep{u'.'};
};

TEST_P(NulDansUnTexte, RejectedAsANulCharacter) {
  const Nul& n = GetParam();
  QStringList champs = n.format == Fmt::Das   ? das_test::champsNational()
                       : n.format == Fmt::Dac ? dacci_test::champsDac()
                                              : dacci_test::champsCi();
  const auto octets = [&](const QStringList& c) {
    const QStringList l{c.join(u';') + u';'};
    return n.format == Fmt::Das   ? das_test::fichier(l)
           : n.format == Fmt::Dac ? dacci_test::fichierDac(l)
                                  : dacci_test::fichierCi("3.0", l);
  };
  const Execution propre = dacci_test::executer(*format(n.format, false), nomFichier(n.format), octets(champs));
  ASSERT_EQ(propre.constats.rejets().taille(), 0) << propre.constats.rejets().textes().join(u'\n').toStdString();
  champs[n.champ].insert(2, QChar(0));
  const Execution e = dacci_test::executer(*format(n.format, false), nomFichier(n.format), octets(champs));
  ASSERT_EQ(e.constats.rejets().taille(), 1) << e.constats.rejets().textes().join(u'\n').toStdString();
  const Constat c = e.constats.rejets()[0];
  const QString nom = champs[1] + u' ' + champs[2];
  EXPECT_EQ(c.court, n.label + " contient un caractère nul (NUL)");
  EXPECT_EQ(c.texte.complet(), "Ligne N°:1  -  N° SS: " + champs[0] + "  -  Nom : " + nom + "  -  " + n.label +
                                   " contient un caractère nul (NUL)");
  EXPECT_TRUE(c.bloquant);
  EXPECT_TRUE(e.constats.aDesErreurs());
}

INSTANTIATE_TEST_SUITE_P(Champs, NulDansUnTexte,
                         testing::Values(Nul{"das_nom", Fmt::Das, 1, "Nom"}, Nul{"das_prenom", Fmt::Das, 2, "Prenom"},
                                         Nul{"das_adresse", Fmt::Das, 6, "Adresse"}, Nul{"dac_nom", Fmt::Dac, 1, "Nom"},
                                         Nul{"dac_prenom", Fmt::Dac, 2, "Prenom"},
                                         Nul{"dac_adresse", Fmt::Dac, 24, "Adresse"},
                                         Nul{"dac_fonction", Fmt::Dac, 14, "Fonction"},
                                         Nul{"ci_nom", Fmt::Ci, 1, "Nom"}, Nul{"ci_prenom", Fmt::Ci, 2, "Prenom"},
                                         Nul{"ci_profession", Fmt::Ci, 4, "Profession"}),
                         [](const testing::TestParamInfo<Nul>& i) { return i.param.cas; });

// A NUL in any field a check reads, codes, numbers, dates and accounts as
// much as texts ("12<NUL>34" would read as 12): each of the three validators
// gives that field's NUL rejection, blocking, once.
struct NulChamp {
  Fmt format;
  int champ;
  const char* label;
};
std::string nomDe(const NulChamp& n) {
  const char* f = n.format == Fmt::Das ? "das" : n.format == Fmt::Dac ? "dac" : "ci";
  return std::string(f) + "_champ_" + std::to_string(n.champ);
}
void PrintTo(const NulChamp& n, std::ostream* os) { *os << nomDe(n); }
std::string nomNulChamp(const testing::TestParamInfo<NulChamp>& i) { return nomDe(i.param); }

class NulDansChaqueChamp : public testing::TestWithParam<NulChamp> {
 protected:
  dacci_test::Separateur sep{u'.'};
};

TEST_P(NulDansChaqueChamp, GetsTheNulRejection) {
  const NulChamp& n = GetParam();
  QStringList champs = n.format == Fmt::Das   ? das_test::champsNational()
                       : n.format == Fmt::Dac ? dacci_test::champsDac()
                                              : dacci_test::champsCi();
  const auto executer = [&](const QStringList& c) {
    const QStringList l{c.join(u';') + u';'};
    const QByteArray octets = n.format == Fmt::Das   ? das_test::fichier(l)
                              : n.format == Fmt::Dac ? dacci_test::fichierDac(l)
                                                     : dacci_test::fichierCi("3.0", l);
    return dacci_test::executer(*format(n.format, false), nomFichier(n.format), octets);
  };
  ASSERT_FALSE(executer(champs).constats.aDesErreurs());
  QString& valeur = champs[n.champ];
  valeur.insert(valeur.size() / 2, QChar(0));
  const Execution e = executer(champs);
  const QString attendu = QString::fromUtf8(n.label) + " contient un caractère nul (NUL)";
  int trouves = 0;
  for (qsizetype i = 0; i < e.constats.rejets().taille(); ++i) {
    const Constat c = e.constats.rejets()[i];
    if (c.court != attendu) continue;
    ++trouves;
    EXPECT_TRUE(c.bloquant);
    EXPECT_TRUE(c.texte.complet().endsWith("  -  " + attendu)) << c.texte.complet().toStdString();
  }
  EXPECT_EQ(trouves, 1) << e.constats.rejets().textes().join(u'\n').toStdString();
  EXPECT_TRUE(e.constats.aDesErreurs());
}

// Every field each validator's checks read, with the label they read it under.
INSTANTIATE_TEST_SUITE_P(
    Champs, NulDansChaqueChamp,
    testing::Values(
        // DAS (version 5.0; fields counted from 0): 5, 7, 8, 13, 14, 15 and 24 are read by no check.
        NulChamp{Fmt::Das, 0, "N° Salarié"}, NulChamp{Fmt::Das, 1, "Nom"}, NulChamp{Fmt::Das, 2, "Prenom"},
        NulChamp{Fmt::Das, 3, "Situation Familiale"}, NulChamp{Fmt::Das, 4, "Date Naissance"},
        NulChamp{Fmt::Das, 6, "Adresse"}, NulChamp{Fmt::Das, 9, "Présumé"}, NulChamp{Fmt::Das, 10, "Etranger"},
        NulChamp{Fmt::Das, 11, "N° Compte CCP"}, NulChamp{Fmt::Das, 12, "N° Compte CCP"},
        NulChamp{Fmt::Das, 16, "Salaire Annuel"}, NulChamp{Fmt::Das, 17, "Durée Travaillée"},
        NulChamp{Fmt::Das, 18, "Type Durée Travaillée"}, NulChamp{Fmt::Das, 19, "Date Entrée / Sortie"},
        NulChamp{Fmt::Das, 20, "Type Entrée / Sortie"}, NulChamp{Fmt::Das, 21, "Categorie"},
        NulChamp{Fmt::Das, 22, "Telephone"}, NulChamp{Fmt::Das, 23, "Mail"}, NulChamp{Fmt::Das, 25, "Nationalite"},
        NulChamp{Fmt::Das, 26, "PrenomPere"}, NulChamp{Fmt::Das, 27, "NomMere"}, NulChamp{Fmt::Das, 28, "PrenomMere"},
        NulChamp{Fmt::Das, 29, "NIN"}, NulChamp{Fmt::Das, 30, "NumActeNaiss"}, NulChamp{Fmt::Das, 31, "Code Fonction"},
        NulChamp{Fmt::Das, 32, "Confirme"}, NulChamp{Fmt::Das, 33, "MotifDuree"},
        // DAC: field 22 (CinNumber) is read by no check.
        NulChamp{Fmt::Dac, 0, "N° Salarié"}, NulChamp{Fmt::Dac, 1, "Nom"}, NulChamp{Fmt::Dac, 2, "Prenom"},
        NulChamp{Fmt::Dac, 3, "Date Naissance"}, NulChamp{Fmt::Dac, 4, "Présumé"},
        NulChamp{Fmt::Dac, 5, "Acte Naissance"}, NulChamp{Fmt::Dac, 6, "Commune Naissance"},
        NulChamp{Fmt::Dac, 7, "PrenomPere"}, NulChamp{Fmt::Dac, 8, "NomMere"}, NulChamp{Fmt::Dac, 9, "PrenomMere"},
        NulChamp{Fmt::Dac, 10, "Etranger"}, NulChamp{Fmt::Dac, 11, "NIN"}, NulChamp{Fmt::Dac, 12, "N° Compte CCP"},
        NulChamp{Fmt::Dac, 13, "N° Compte CCP"}, NulChamp{Fmt::Dac, 14, "Fonction"},
        NulChamp{Fmt::Dac, 15, "Salaire Annuel"}, NulChamp{Fmt::Dac, 16, "Durée Travaillée"},
        NulChamp{Fmt::Dac, 17, "Type Durée Travaillée"}, NulChamp{Fmt::Dac, 18, "Date Entrée / Sortie"},
        NulChamp{Fmt::Dac, 19, "Type Entrée / Sortie"}, NulChamp{Fmt::Dac, 20, "Telephone"},
        NulChamp{Fmt::Dac, 21, "Mail"}, NulChamp{Fmt::Dac, 23, "Nationalite"}, NulChamp{Fmt::Dac, 24, "Adresse"},
        // CI (version 3.0): every field.
        NulChamp{Fmt::Ci, 0, "N° Salarié"}, NulChamp{Fmt::Ci, 1, "Nom"}, NulChamp{Fmt::Ci, 2, "Prenom"},
        NulChamp{Fmt::Ci, 3, "Date Naissance"}, NulChamp{Fmt::Ci, 4, "Profession"},
        NulChamp{Fmt::Ci, 5, "Date Embauche"}, NulChamp{Fmt::Ci, 6, "Date Arret"}, NulChamp{Fmt::Ci, 7, "Date Reprise"},
        NulChamp{Fmt::Ci, 8, "Durée Travaillée"}, NulChamp{Fmt::Ci, 9, "Salaire Horraire"},
        NulChamp{Fmt::Ci, 10, "Salaire Indemnise"}, NulChamp{Fmt::Ci, 11, "Code Fonction"}),
    nomNulChamp);

// The case the clerk met: a trade code "12<NUL>34" read as 12 passed in DAS.
TEST(NulDansUnCode, DasTradeCodeIsNotReadAsItsLeadingNumber) {
  dacci_test::Separateur sep{u'.'};
  QStringList champs = das_test::champsNational();
  champs[31] = QStringLiteral("12") + QChar(0) + QStringLiteral("34");
  const Execution e = dacci_test::executer(*format(Fmt::Das, false), nomFichier(Fmt::Das),
                                           das_test::fichier({champs.join(u';') + u';'}));
  ASSERT_EQ(e.constats.rejets().taille(), 1) << e.constats.rejets().textes().join(u'\n').toStdString();
  EXPECT_EQ(e.constats.rejets()[0].court, "Code Fonction contient un caractère nul (NUL)");
  EXPECT_TRUE(e.constats.aDesErreurs());
}

}  // namespace
