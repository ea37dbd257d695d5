// The line totals of the three validators are exact sums in whole cents: a
// declaration of many large amounts whose header carries the true sum shows
// "=" and is accepted; one cent off shows that cent. And every header finding
// of every format sends the file back: the window's closing box and the
// export's check say so together.
#include <gtest/gtest.h>

#include "support/qt_print.h"
#include "validation/ci_fichier.h"
#include "validation/dac_fichier.h"
#include "validation/das_fixture.h"
#include "validation/test_dac_ci_support.h"
#include "validation/verdict_export.h"

using validation::Execution;
using validation::Issue;

namespace {

// One case: `lignes` copies of one line, each carrying `montant`, and a header whose total is
// their exact sum, e.g. 20000 lines of 2999999.99 give 59999999800.
struct Somme {
  const char* nom;
  int lignes;
  const char* montant;  // one line's amount, as the file writes it under "."
  const char* total;    // the exact sum, as the header writes it under "."
};
// Lets gtest show the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const Somme& s, std::ostream* os) { *os << s.nom; }

// Ten lines of 0.01 sum to 0.1, written with one decimal: the header's text need not carry two
// decimals to match.
const Somme kSommes[] = {
    {"VingtMilleFois2999999v99", 20000, "2999999.99", "59999999800"},
    {"MilleFois9999999999v99", 1000, "9999999999.99", "9999999999990"},
    {"CinqMilleFois12345678v91", 5000, "12345678.91", "61728394550"},
    {"DixFois0v01", 10, "0.01", "0.1"},
};

// A text under the separator in use.
QString sous(const char* texte, QChar sep) { return QString::fromLatin1(texte).replace(u'.', sep); }

// Example: ("0.1", 1) gives 0.09, written "0.09"; QString::number always writes '.', so this
// header text never goes through `sous`.
QString un(const char* total, int centimes) {
  // The total less `centimes` cents, written plainly.
  const double v = QString::fromLatin1(total).toDouble();
  return QString::number(v - centimes / 100.0, 'f', 2);
}

class SommesExactes : public ::testing::TestWithParam<std::tuple<Somme, QChar>> {};

TEST_P(SommesExactes, DasTotalsAreEqual) {
  // The `Separateur` lives for the whole test, so the lines, the header and the expected labels
  // all use the same separator.
  const auto& [s, sep] = GetParam();
  das_test::Separateur separateur(sep);
  QStringList champs = das_test::champsNational();
  // Field 16 of the national line carries the line's amount.
  champs[16] = sous(s.montant, sep);
  const QString l = das_test::ligne(champs);
  QStringList lignes;
  for (int i = 0; i < s.lignes; ++i) lignes << l;
  // Header fields as the other cases use them: employer, year, declaration number (0 is a
  // finding), total, then the count, here the number of lines.
  const QString entete = QStringLiteral("12345678;2010;1;%1;%2;").arg(sous(s.total, sep)).arg(s.lignes);
  const Execution e = das_test::valider(das_test::fichier(lignes, entete));
  // ASSERT so that a run that did not reach its end stops the test before the labels are read.
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.libelles.value("LabDAS2"), "Total Lignes DAS = Entête DAS\nTotal Nb Salariés Lignes DAS = Entête DAS");
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), e.libelles.value("LabSalDAS"));
  validation::FormatDas f;
  // The export check parses the same bytes with its own format object; on refusal its text is
  // printed with the failure.
  const validation::ControleFichier c =
      validation::controlerFichier(f, das_test::kNom, das_test::fichier(lignes, entete));
  EXPECT_TRUE(c.accepte()) << validation::texteRefus(c, "DAS").toStdString();

  // One cent less in the header: that cent, and the export refuses.
  const QString moins = QStringLiteral("12345678;2010;1;%1;%2;").arg(un(s.total, 1)).arg(s.lignes);
  const Execution f1 = das_test::valider(das_test::fichier(lignes, moins));
  // Only the label's first line is compared; the lines now exceed the header by one cent, shown
  // with the separator in use even though `un` wrote '.'.
  EXPECT_EQ(f1.libelles.value("LabDAS2").section(u'\n', 0, 0),
            QStringLiteral("Total Lignes DAS > Entête DAS de  0") + sep + QStringLiteral("01"));
}

TEST_P(SommesExactes, CiTotalsAreEqual) {
  const auto& [s, sep] = GetParam();
  dacci_test::Separateur separateur(sep);
  QStringList champs = dacci_test::champsCi();
  // Hours x wage x 0.75 is not this amount: a corrected anomaly, no rejection.
  champs[10] = sous(s.montant, sep);
  // The CI line is built by joining the fields with a trailing ';' rather than through `ligne`.
  const QString l = champs.join(u';') + u';';
  QStringList lignes;
  for (int i = 0; i < s.lignes; ++i) lignes << l;
  const QString entete =
      QStringLiteral("123456780000000001;01/02/2024;10/02/2024;%1;%2;0;0;0;40;00100123000012345636;AGENCE CENTRE;;")
          .arg(sous(s.total, sep))
          .arg(s.lignes);
  validation::ci::FormatCi f(2026);
  const Execution e = dacci_test::executer(f, dacci_test::kNomCi, dacci_test::fichierCi("3.0", lignes, entete));
  ASSERT_EQ(e.issue, Issue::Complete);
  // The CI window leaves this label empty when the totals agree, and shows no dark-red label.
  EXPECT_EQ(e.libelles.value("LabDAS2"), "");
  EXPECT_TRUE(e.libellesRougeFonce.isEmpty());
  // llround guards against the double product falling just below a whole cent: "0.1" gives 10,
  // "59999999800" gives 5999999980000.
  EXPECT_EQ(e.total.centimes, qint64(std::llround(QString::fromLatin1(s.total).toDouble() * 100)));
}

TEST_P(SommesExactes, DacTotalsAreEqual) {
  const auto& [s, sep] = GetParam();
  dacci_test::Separateur separateur(sep);
  QStringList champs = dacci_test::champsDac();
  champs[15] = sous(s.montant, sep);
  const QString l = dacci_test::ligne(champs);
  QStringList lignes;
  for (int i = 0; i < s.lignes; ++i) lignes << l;
  // `%2` appears twice, so both count fields of the DAC header get the number of lines.
  const QString entete = QStringLiteral("12345678;2024T1;1;%1;%2;%2;").arg(sous(s.total, sep)).arg(s.lignes);
  validation::dac::FormatDac f;
  const Execution e = dacci_test::executer(f, dacci_test::kNomDac, dacci_test::fichierDac(lignes, entete));
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.libelles.value("LabDAC2"), "Total Lignes DAC = Entête DAC\nTotal Nb Salariés Lignes DAC = Entête DAC");
}

std::string nomSomme(const ::testing::TestParamInfo<std::tuple<Somme, QChar>>& i) {
  // gtest names take only letters, digits and '_', hence the 'v' for the decimal point in `nom`;
  // e.g. "DixFois0v01_Virgule".
  return std::string(std::get<0>(i.param).nom) + (std::get<1>(i.param) == u'.' ? "_Point" : "_Virgule");
}
// Four sums times two separators: eight instances of each of the three TEST_Ps.
INSTANTIATE_TEST_SUITE_P(Sommes, SommesExactes,
                         ::testing::Combine(::testing::ValuesIn(kSommes), ::testing::Values(QChar(u'.'), QChar(u','))),
                         nomSomme);

TEST(SommesExactes, CentsOfALineAreCountedExactly) {
  EXPECT_EQ(validation::centimesLigne(u"2999999.99"), 299999999);
  // A line amount keeps two decimals and drops the rest: -12.345 gives -1234 cents.
  EXPECT_EQ(validation::centimesLigne(u"-12.345"), -1234);
  // Spaces between digit groups and a comma as the decimal separator are read: "1 500,5" gives
  // 150050.
  EXPECT_EQ(validation::centimesLigne(u"1 500,5"), 150050);
  EXPECT_EQ(validation::centimesLigne(u"1500"), 150000);
  EXPECT_EQ(validation::centimesLigne(u"9999999999999.99"), 999999999999999);
  EXPECT_EQ(validation::centimesLigne(u"1e3"), 100000);
  // Text with no number counts as 0, while a number with a bad tail ("12.x") gives no value at
  // all.
  EXPECT_EQ(validation::centimesLigne(u"abc"), 0);
  EXPECT_EQ(validation::centimesLigne(u"12.x"), std::nullopt);
  // An amount too large for the cent count gives the out-of-range marker rather than an overflowed
  // value.
  EXPECT_EQ(validation::centimesLigne(u"1e300"), validation::kCentimesHorsLimites);
  EXPECT_EQ(validation::centimesEnTete(u"59999999800.00"), 5999999980000);
  // Unlike a line, the header rounds to the nearest cent: 0.005 gives 1.
  EXPECT_EQ(validation::centimesEnTete(u"0.005"), 1);
  EXPECT_EQ(validation::centimesEnTete(u"-3.2"), -320);
  // From here `texteCentimes` writes ',' and drops trailing zeros: 300 gives "3", 150050 gives
  // "1500,5".
  das_test::Separateur virgule(u',');
  EXPECT_EQ(validation::texteCentimes(-1), "-0,01");
  EXPECT_EQ(validation::texteCentimes(150050), "1500,5");
  EXPECT_EQ(validation::texteCentimes(300), "3");
}

// ---- Every header finding sends the file back, for the window and the export alike.

struct Entete {
  const char* nom;
  // `valider` runs the window's path and `controler` the export's check, both on the same bytes.
  std::function<Execution()> valider;
  std::function<validation::ControleFichier()> controler;
  // Text the export check's `entete` findings must contain.
  QString trouve;  // the header finding the refusal gives
};
void PrintTo(const Entete& e, std::ostream* os) { *os << e.nom; }

// A box that tells the clerk something is wrong: any but the summary and the
// information boxes.
bool boiteDErreur(const validation::Boite& b) {
  // The summary box and information boxes do not count as errors; any other box does.
  return !b.texte.startsWith(QStringLiteral("Extraction Terminée")) && b.icone != platform::Icon::Information;
}

QByteArray dasAvecEntete(const QString& entete) {
  // One clean national line, so any finding comes from the header alone.
  return das_test::fichier({das_test::ligne(das_test::champsNational())}, entete);
}
QByteArray ciAvecEntete(const QString& entete) {
  QStringList c = dacci_test::champsCi();
  return dacci_test::fichierCi("3.0", {c.join(u';') + u';'}, entete);
}

template <typename F>
Execution run(const QString& nom, const QByteArray& o, F&& fabrique) {
  // Each call builds its own format, so the window run and the export check share no format
  // object.
  auto f = fabrique();
  return dacci_test::executer(*f, nom, o);
}
template <typename F>
validation::ControleFichier ctl(const QString& nom, const QByteArray& o, F&& fabrique) {
  auto f = fabrique();
  return validation::controlerFichier(*f, nom, o);
}

const auto kDas = [] { return std::make_unique<validation::FormatDas>(); };
const auto kCi = [] { return std::make_unique<validation::ci::FormatCi>(2026); };
const auto kDac = [] { return std::make_unique<validation::dac::FormatDac>(); };

const QString kEnteteCiCompte007 =
    "123456780000000001;01/02/2024;10/02/2024;600;1;156;73.26;2.25;40;00717611456600904168;AGENCE CENTRE;;";
// The valid account used elsewhere with one more digit appended: 21 digits.
const QString kEnteteCiCompte21 =
    "123456780000000001;01/02/2024;10/02/2024;600;1;156;73.26;2.25;40;001001230000123456361;AGENCE CENTRE;;";
// The stop date 10/02 falls after the resume date 01/02.
const QString kEnteteCiDates =
    "123456780000000001;10/02/2024;01/02/2024;600;1;156;73.26;2.25;40;00100123000012345636;AGENCE CENTRE;;";
// The file name carries the same reference, so the finding comes from the letter rather than from
// a name mismatch.
const QString kEnteteCiReference =
    "12345678000000000A;01/02/2024;10/02/2024;600;1;156;73.26;2.25;40;00100123000012345636;AGENCE CENTRE;;";

// Each case feeds the same header to both lambdas, so the two paths judge identical bytes.
const Entete kEntetes[] = {
    {"DasNumeroNul", [] { return run(das_test::kNom, dasAvecEntete("12345678;2010;0;240000;1;"), kDas); },
     [] { return ctl(das_test::kNom, dasAvecEntete("12345678;2010;0;240000;1;"), kDas); },
     "Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!"},
    {"DasNombreNegatif", [] { return run(das_test::kNom, dasAvecEntete("12345678;2010;1;240000;-1;"), kDas); },
     [] { return ctl(das_test::kNom, dasAvecEntete("12345678;2010;1;240000;-1;"), kDas); },
     "Nombre Total des Salariés Non Numérique ou Négatif!!!"},
    {"CiCompte007", [] { return run(dacci_test::kNomCi, ciAvecEntete(kEnteteCiCompte007), kCi); },
     [] { return ctl(dacci_test::kNomCi, ciAvecEntete(kEnteteCiCompte007), kCi); },
     "Erreur, compte bancaire de l'entreprise erroné, vérifier la clé SVP !"},
    {"CiCompte21Chiffres", [] { return run(dacci_test::kNomCi, ciAvecEntete(kEnteteCiCompte21), kCi); },
     [] { return ctl(dacci_test::kNomCi, ciAvecEntete(kEnteteCiCompte21), kCi); },
     "Erreur, compte bancaire de l'entreprise erroné, vérifier la clé SVP !"},
    {"CiRepriseAvantArret", [] { return run(dacci_test::kNomCi, ciAvecEntete(kEnteteCiDates), kCi); },
     [] { return ctl(dacci_test::kNomCi, ciAvecEntete(kEnteteCiDates), kCi); },
     "Erreur Date arrêt ou de reprise du chantier incorrecte!"},
    {"CiReferenceAvecUneLettre", [] { return run("12345678000000000A_CI.txt", ciAvecEntete(kEnteteCiReference), kCi); },
     [] { return ctl("12345678000000000A_CI.txt", ciAvecEntete(kEnteteCiReference), kCi); },
     "Référence Non Numérique ou Négatif!!!"},
    {"DacNumeroNul",
     [] {
       return run(dacci_test::kNomDac,
                  dacci_test::fichierDac({dacci_test::ligne(dacci_test::champsDac())}, "12345678;2024T1;0;30000;1;1;"),
                  kDac);
     },
     [] {
       return ctl(dacci_test::kNomDac,
                  dacci_test::fichierDac({dacci_test::ligne(dacci_test::champsDac())}, "12345678;2024T1;0;30000;1;1;"),
                  kDac);
     },
     "Numéro DAC Nul!!! Il Doit Etre Supérieur à 0 !!!"},
};

class TrouvailleDEntete : public ::testing::TestWithParam<Entete> {};

TEST_P(TrouvailleDEntete, TheWindowAndTheExportBothReturnTheFile) {
  dacci_test::Separateur point(u'.');
  const Entete& cas = GetParam();
  const Execution e = cas.valider();
  // A header finding does not stop the run; it must still reach its end.
  ASSERT_EQ(e.issue, Issue::Complete);
  // The window: the finding's box, and a closing box that returns the file.
  EXPECT_TRUE(std::any_of(e.boites.begin(), e.boites.end(), boiteDErreur));
  // The box list must not be empty before `back()` is read.
  ASSERT_FALSE(e.boites.empty());
  EXPECT_TRUE(boiteDErreur(e.boites.back())) << e.boites.back().texte.toStdString();
  // "retourn" matches both "retourné" and "retournée".
  EXPECT_TRUE(e.boites.back().texte.contains(QStringLiteral("retourn"))) << e.boites.back().texte.toStdString();
  // The export: refused, naming the finding.
  const validation::ControleFichier c = cas.controler();
  EXPECT_FALSE(c.accepte());
  EXPECT_TRUE(c.entete.contains(cas.trouve)) << c.entete.join(" | ").toStdString();
  // "DAS" is passed for every format; only the presence of the finding in the refusal's text is
  // checked.
  EXPECT_TRUE(validation::texteRefus(c, "DAS").contains(cas.trouve));
}

INSTANTIATE_TEST_SUITE_P(Entetes, TrouvailleDEntete, ::testing::ValuesIn(kEntetes),
                         [](const ::testing::TestParamInfo<Entete>& i) { return std::string(i.param.nom); });

}  // namespace
