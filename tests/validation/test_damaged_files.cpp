// Damaged files in the three validators: empty lines inside and at the end,
// lines ended by CR alone, junk after the header, amounts with an exponent,
// dates without leading zeros. Each case pins every finding and every box.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "das_fixture.h"
#include "test_dac_ci_support.h"
#include "validation/ci_fichier.h"
#include "validation/dac_fichier.h"
#include "validation/das_format.h"
#include "validation/file_reader.h"

using namespace validation;

namespace {

enum class Fmt { Das, Dac, Ci };

struct Abime {
  std::string cas;
  Fmt format;
  QByteArray octets;
  int lignes;              // detail lines counted
  QStringList rejets;      // long texts, in order
  QStringList corriges;    // long texts, in order
  QStringList boites;      // every box of the run, in order
};
void PrintTo(const Abime& a, std::ostream* os) { *os << a.cas; }

// Lines joined by `fin`, the last one included.
QByteArray joindre(const QStringList& lignes, const char* fin = "\r\n") {
  QByteArray b;
  for (const QString& l : lignes) b += l.toLatin1() + fin;
  return b;
}

const QStringList kDas = {"DAS VELMORANT VER 5.0", "12345678;2010;1;480000;2;"};
const QStringList kDac = {"DAC NOMINATIVE VELMORANT VER 1.0", "12345678;2024T1;1;30000;1;1;"};
const QStringList kCi = {"DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 3.0", dacci_test::kEnteteCi};

// A clean line of the format with a few fields changed (0-based).
using Changements = std::vector<std::pair<int, QString>>;
QString changee(QStringList champs, const Changements& changements) {
  for (const auto& [i, v] : changements) champs[i] = v;
  return champs.join(u';') + u';';
}
QString das(const Changements& c = {}) { return changee(das_test::champsNational(), c); }
QString dac(const Changements& c = {}) { return changee(dacci_test::champsDac(), c); }
QString ci(const Changements& c = {}) { return changee(dacci_test::champsCi(), c); }

const QString kResume0 = texteResume(0, 0);
const QString kVerdictDas = QStringLiteral(
    "Votre Das Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\r"
    "Veuillez Corriger votre Fichier avant envoi, S.V.P!!!");
const QString kVerdictDac = QStringLiteral(
    "Votre DAC Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\r"
    "Veuillez Corriger votre Fichier avant envoi, S.V.P!!!");
const QString kVerdictCi =
    QStringLiteral("Votre Fichier de déclaration de la liste nominative vous sera retourné par la VELMORANT");

QString incomplete(int ligne, const QString& ss, int trouves, int attendus) {
  return QStringLiteral("Ligne N°:%1  -  N° SS: %2  -  Ligne incomplète : %3 champ(s) suivi(s) de ';' au lieu de "
                        "%4, ligne non vérifiée")
      .arg(ligne)
      .arg(ss)
      .arg(trouves)
      .arg(attendus);
}
QString boiteDas(const QString& ss, int ligne, int trouves, int incompletes) {
  return QStringLiteral("Erreur format de données pour le salarié N° %1\rLigne %2 incomplète : %3 champ(s) suivi(s) "
                        "de ';' au lieu de 34.\r")
             .arg(ss)
             .arg(ligne)
             .arg(trouves) +
         (incompletes == 1 ? QStringLiteral("C'est la seule ligne incomplète du fichier")
                           : QStringLiteral("Le fichier compte %1 lignes incomplètes").arg(incompletes)) +
         QStringLiteral(" : chacune figure dans les Erreurs de Rejet, sans autre contrôle.");
}

std::vector<Abime> cas() {
  const QString pnDas = QStringLiteral("Ligne N°:1  -  N° SS: 801234567831  -  Nom : BENALI KARIM");
  const QString pnDac = QStringLiteral("Ligne N°:1  -  N° SS: 851234567826  -  Nom : BENSALEM AHMED");
  return {
      // Empty lines inside: each one a detail line, rejected by itself.
      {"das_empty_inside", Fmt::Das, joindre(kDas + QStringList{das(), "", "", das()}), 4,
       {incomplete(2, "", 0, 34), incomplete(3, "", 0, 34)}, {},
       {boiteDas("", 2, 0, 2), texteResume(2, 0), kVerdictDas}},
      {"dac_empty_inside", Fmt::Dac, joindre(kDac + QStringList{dac(), "", dac()}), 3, {incomplete(2, "", 0, 25)}, {},
       {texteResume(1, 0), kVerdictDac}},
      {"ci_empty_inside", Fmt::Ci, joindre(kCi + QStringList{ci(), "", ci()}), 3, {incomplete(2, "", 0, 12)}, {},
       {texteResume(1, 0), kVerdictCi}},
      // Empty lines at the end, however many: no detail lines.
      {"das_empty_at_end", Fmt::Das, joindre(kDas + QStringList{das(), das(), "", "", ""}), 2, {}, {}, {kResume0}},
      {"dac_empty_at_end", Fmt::Dac, joindre(kDac + QStringList{dac(), dac(), "", ""}), 2, {}, {}, {kResume0}},
      {"ci_empty_at_end", Fmt::Ci, joindre(kCi + QStringList{ci(), ci(), "", "", "", ""}), 2, {}, {}, {kResume0}},
      // Lines ended by CR alone read as lines; empty ones at the end too.
      {"das_cr_only", Fmt::Das, joindre(kDas + QStringList{das(), das(), ""}, "\r"), 2, {}, {}, {kResume0}},
      {"dac_cr_only", Fmt::Dac, joindre(kDac + QStringList{dac(), dac()}, "\r"), 2, {}, {}, {kResume0}},
      {"ci_cr_only", Fmt::Ci, joindre(kCi + QStringList{ci(), ci()}, "\r"), 2, {}, {}, {kResume0}},
      // Junk after the header: one rejection a line, one DAS box for all.
      {"das_junk", Fmt::Das, joindre(kDas + QStringList{"x", "\x01\x02;", "1;2;3;"}), 3,
       {incomplete(1, "", 0, 34), incomplete(2, "\x01\x02", 1, 34), incomplete(3, "1", 3, 34)}, {},
       {boiteDas("", 1, 0, 3), texteResume(3, 0), kVerdictDas}},
      {"dac_junk", Fmt::Dac, joindre(kDac + QStringList{"x", "1;2;3;"}), 2,
       {incomplete(1, "", 0, 25), incomplete(2, "1", 3, 25)}, {}, {texteResume(2, 0), kVerdictDac}},
      {"ci_junk", Fmt::Ci, joindre(kCi + QStringList{"x", "1;2;3;"}), 2,
       {incomplete(1, "", 0, 12), incomplete(2, "1", 3, 12)}, {}, {texteResume(2, 0), kVerdictCi}},
      // An amount with an exponent is not a number for the rules.
      {"das_exponent", Fmt::Das, joindre(kDas + QStringList{das({{16, "2.4e5"}}), das()}), 2,
       {pnDas + "  -  Salaire Annuel = 2.4e5 est Non Numérique"}, {}, {texteResume(1, 0), kVerdictDas}},
      {"dac_exponent", Fmt::Dac, joindre(kDac + QStringList{dac({{15, "3e4"}}), dac()}), 2,
       {pnDac + "  -  Salaire Annuel = 3e4 est Non Numérique"}, {}, {texteResume(1, 0), kVerdictDac}},
      {"ci_exponent", Fmt::Ci, joindre(kCi + QStringList{ci({{10, "6e2"}}), ci()}), 2,
       {pnDac + "  -  Salaire Indemnise = 6e2 est Non Numérique"}, {}, {texteResume(1, 0), kVerdictCi}},
      // Dates with one-digit days and months read in all three.
      {"das_short_dates", Fmt::Das, joindre(kDas + QStringList{das({{4, "5/3/1980"}, {19, "1/7/2009"}}), das()}), 2,
       {}, {}, {kResume0}},
      {"dac_short_dates", Fmt::Dac, joindre(kDac + QStringList{dac({{3, "5/6/1985"}, {18, "1/1/2024"}}), dac()}), 2,
       {}, {}, {kResume0}},
      {"ci_short_dates", Fmt::Ci,
       joindre(kCi + QStringList{ci({{3, "5/6/1985"}, {5, "1/1/2020"}, {6, "1/2/2024"}}), ci()}), 2, {}, {},
       {kResume0}},
  };
}

class FichierAbime : public testing::TestWithParam<Abime> {};

TEST_P(FichierAbime, FindingsAndBoxes) {
  const Abime& a = GetParam();
  dacci_test::Separateur sep(u'.');
  Execution e;
  if (a.format == Fmt::Das) {
    FormatDas f;
    e = dacci_test::executer(f, das_test::kNom, a.octets);
  } else if (a.format == Fmt::Dac) {
    dac::FormatDac f;
    e = dacci_test::executer(f, dacci_test::kNomDac, a.octets);
  } else {
    ci::FormatCi f(2026);
    e = dacci_test::executer(f, dacci_test::kNomCi, a.octets);
  }
  ASSERT_EQ(e.issue, Issue::Complete) << dacci_test::textesBoites(e).join(u'\n').toStdString();
  EXPECT_EQ(e.nombreLignes, a.lignes);
  EXPECT_EQ(e.constats.rejets().textes(), a.rejets);
  EXPECT_EQ(e.constats.corriges().textes(), a.corriges);
  EXPECT_EQ(dacci_test::textesBoites(e), a.boites);
}

INSTANTIATE_TEST_SUITE_P(Cas, FichierAbime, testing::ValuesIn(cas()),
                         [](const testing::TestParamInfo<Abime>& i) { return i.param.cas; });

// The texts of a kept finding are built again from the file when read: the
// same as the run raised them, line after line and back.
TEST(ConstatsCompacts, TextsBuiltAgainFromTheFileMatchTheRun) {
  QStringList lignes = kDas;
  for (int i = 0; i < 50; ++i)
    lignes << das({{1, i % 2 ? "BEN4LI" : "BENALI"}, {3, i % 3 ? "M" : "X"}, {21, i % 5 ? "M" : "Z"}});
  lignes << "x";
  const QByteArray octets = joindre(lignes);
  // A run whose findings are all kept whole, for comparison.
  struct FormatEntier : FormatDas {
    std::unique_ptr<FormatValidation> copie() const override { return nullptr; }
  };
  FormatEntier entier;
  FormatDas compact;
  const Execution a = dacci_test::executer(entier, das_test::kNom, octets);
  const Execution b = dacci_test::executer(compact, das_test::kNom, octets);
  for (Classe c : {Classe::Rejet, Classe::Corrige}) {
    const ListeConstats& la = a.constats.liste(c);
    const ListeConstats& lb = b.constats.liste(c);
    ASSERT_EQ(la.taille(), lb.taille());
    ASSERT_GT(la.taille(), 20);
    for (qsizetype i : {qsizetype(0), la.taille() - 1, la.taille() / 2, qsizetype(1)}) {
      const Constat x = la[i];
      const Constat y = lb[i];
      EXPECT_EQ(y.texte.complet(), x.texte.complet()) << i;
      EXPECT_EQ(y.court, x.court);
      EXPECT_EQ(y.nom, x.nom);
      EXPECT_EQ(y.numSS, x.numSS);
      EXPECT_EQ(y.ligne, x.ligne);
      EXPECT_EQ(y.bloquant, x.bloquant);
    }
    EXPECT_EQ(lb.textes(), la.textes());
  }
}

// A file read by its path: streamed, its findings built from it afterwards.
TEST(ConstatsCompacts, AFileReadByItsPathKeepsItsFindingsReadable) {
  QTemporaryDir dir;
  const QString chemin = dir.filePath(das_test::kNom);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(joindre(kDas + QStringList{das({{1, "B3NALI"}}), "", das({{1, "BEN4LI"}}), "", ""}));
  f.close();
  FormatDas format;
  const Execution e = executerValidation(format, chemin);
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.nombreLignes, 3);
  const QStringList rejets = e.constats.rejets().textes();
  ASSERT_EQ(rejets.size(), 3) << rejets.join(u'\n').toStdString();
  EXPECT_TRUE(rejets[0].startsWith("Ligne N°:1  -  N° SS: 801234567831  -  Nom : B3NALI  - Prénom: KARIM  -  Nom est Vide"))
      << rejets[0].toStdString();
  EXPECT_EQ(rejets[1], incomplete(2, "", 0, 34));
  EXPECT_TRUE(rejets[2].startsWith("Ligne N°:3  -  N° SS: 801234567831  -  Nom : BEN4LI  - Prénom: KARIM  -  Nom est Vide"))
      << rejets[2].toStdString();
}

// A file emptied after its run: its findings still read as the run raised
// them (the run keeps its own copy of the lines).
TEST(ConstatsCompacts, AFileChangedAfterItsRunKeepsItsFindings) {
  QTemporaryDir dir;
  const QString chemin = dir.filePath(das_test::kNom);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(joindre(kDas + QStringList{das({{1, "B3NALI"}})}));
  f.close();
  FormatDas format;
  const Execution e = executerValidation(format, chemin);
  ASSERT_EQ(e.constats.rejets().taille(), 1);
  const QString texte = e.constats.rejets()[0].texte.complet();
  EXPECT_TRUE(texte.startsWith("Ligne N°:1  -  N° SS: 801234567831  -  Nom : B3NALI")) << texte.toStdString();
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(joindre(kDas));
  f.close();
  EXPECT_EQ(e.constats.rejets()[0].texte, texte);
}

TEST(LecteurFichier, FileErrorsAreFrenchAndNameTheFile) {
  QTemporaryDir dir;
  QString erreur;
  EXPECT_FALSE(LecteurFichier::lireOctets(dir.filePath("absent.txt"), &erreur));
  EXPECT_EQ(erreur, "Impossible d'ouvrir le fichier « absent.txt » : ce fichier n'existe pas (ou plus).");
  EXPECT_FALSE(LecteurFichier::lireOctets(dir.path(), &erreur));
  EXPECT_EQ(erreur, "Impossible d'ouvrir le fichier « " + QFileInfo(dir.path()).fileName() +
                        " » : c'est un dossier, pas un fichier.");
  // Through a run: the common box, in French, naming the file.
  FormatDas format;
  const Execution e = executerValidation(format, dir.filePath("12345678_DAS_2010.txt"));
  EXPECT_EQ(e.issue, Issue::Illisible);
  ASSERT_EQ(e.boites.size(), 1u);
  EXPECT_EQ(e.boites[0].texte,
            "Impossible d'ouvrir le fichier « 12345678_DAS_2010.txt » : ce fichier n'existe pas (ou plus).");
  EXPECT_FALSE(e.boites[0].texte.contains("error", Qt::CaseInsensitive));
}

// A device that fails in the middle of the file: the run ends with the French
// box naming the file, no summary.
TEST(LecteurFichier, ADeviceFailingHalfWayEndsTheRunInFrench) {
  class Panne : public QBuffer {
   protected:
    qint64 readData(char* data, qint64 max) override {
      if (pos() > 0) return -1;
      return QBuffer::readData(data, max);
    }
  };
  Panne p;
  QByteArray octets = joindre(kDas);
  octets += QByteArray(2 << 20, 'x');
  p.setData(octets);
  p.open(QIODevice::ReadOnly);
  LecteurFichier l(p, QStringLiteral("f.txt"));
  while (!l.finAtteinte()) l.lireLigne();
  EXPECT_EQ(l.erreur(), "Impossible de lire le fichier « f.txt » : la lecture a échoué.");
}

// Lines longer than the reader keeps are cut, the rest of them skipped, and
// the line numbers go on.
TEST(LecteurFichier, AHugeLineIsCutAndTheNextLinesStillRead) {
  QByteArray octets = QByteArray(LecteurFichier::kLigneMax + 10, 'a') + "\r\nb\rc";
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  LecteurFichier l(tampon, QStringLiteral("f.txt"));
  EXPECT_EQ(l.lireLigne().size(), LecteurFichier::kLigneMax);
  EXPECT_EQ(l.lireLigne(), "b");
  EXPECT_EQ(l.positionLigne(), LecteurFichier::kLigneMax + 12);
  EXPECT_EQ(l.lireLigne(), "c");
  EXPECT_EQ(l.ligneCourante(), 4);
  EXPECT_TRUE(l.finAtteinte());
}

// Over a device, lines cut across the reader's blocks (a CR LF split between
// two of them included) read as from memory.
TEST(LecteurFichier, BlocksOfADeviceReadAsMemory) {
  QByteArray octets;
  for (int i = 0; i < 200000; ++i) octets += QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  LecteurFichier a(tampon, QStringLiteral("f.txt"));
  LecteurFichier b(octets);
  int n = 0;
  while (!b.finAtteinte()) {
    ASSERT_FALSE(a.finAtteinte());
    ASSERT_EQ(a.lireLigne(), b.lireLigne()) << n;
    ASSERT_EQ(a.positionLigne(), b.positionLigne());
    ++n;
  }
  EXPECT_TRUE(a.finAtteinte());
  EXPECT_EQ(n, 200000);
}

}  // namespace
