// The shared core of the validators: the file reader, the field splitter,
// the value readings, the findings and the run's early ends.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>
#include <new>
#include <optional>

#include "common/montant.h"
#include "platform/vb_values.h"
#include "validation/conversions.h"
#include "validation/field_splitter.h"
#include "validation/file_reader.h"
#include "validation/findings.h"
#include "validation/validation_frame.h"

using namespace validation;

namespace {

// Reads every line of a byte buffer until finAtteinte, and when numeros is given records
// ligneCourante after each read; with numeros null only the texts are collected.
QStringList toutesLesLignes(const QByteArray& octets, QList<int>* numeros = nullptr) {
  LecteurFichier l(octets);
  QStringList r;
  while (!l.finAtteinte()) {
    r << l.lireLigne();
    if (numeros) numeros->append(l.ligneCourante());
  }
  return r;
}

// Each row feeds raw bytes and expects the split lines: CRLF, LF and a lone CR each end a line,
// and a last line with no end still counts. An empty buffer yields no line at all, while "\r\n"
// yields one empty line, and "a\r\r\n" shows that a CR followed by CRLF makes two ends, not one.
TEST(LecteurFichier, LineEndsAndLineNumbers) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    QStringList lignes;
  } cas[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"no_final_end", "a\r\nb", {"a", "b"}},
      {"empty_lines_count", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
      {"lone_cr_ends_a_line", "a\rb\r\n", {"a", "b"}},
      {"cr_then_crlf_is_an_empty_line", "a\r\r\n", {"a", ""}},
      {"cr_only_file", "a\rb\r", {"a", "b"}},
      {"nothing", "", {}},
      {"one_empty_line", "\r\n", {""}},
  };
  // The row's name streamed into the expectation tells which row of the table failed.
  for (const Cas& c : cas) EXPECT_EQ(toutesLesLignes(c.octets), c.lignes) << c.nom;
  QList<int> numeros;
  toutesLesLignes("x\r\ny\r\nz", &numeros);
  EXPECT_EQ(numeros, (QList<int>{2, 3, 4}));
  LecteurFichier vide("");
  EXPECT_EQ(vide.ligneCourante(), 1);
  EXPECT_EQ(vide.lireLigne(), QString());
}

TEST(LecteurFichier, WindowsCodePageAndUtf8AfterAByteOrderMark) {
  EXPECT_EQ(toutesLesLignes("Jos\xE9 \x80\x81\r\n"), QStringList{QString::fromUtf8("José €\u0081")});
  // With the UTF-8 mark, enUtf8 turns true and the mark is not part of the first line's text.
  LecteurFichier utf8("\xEF\xBB\xBFJos\xC3\xA9\r\nx");
  EXPECT_TRUE(utf8.enUtf8());
  EXPECT_EQ(utf8.lireLigne(), QString::fromUtf8("José"));
  EXPECT_EQ(utf8.ligneCourante(), 2);
  // The mark alone is an empty file.
  EXPECT_TRUE(LecteurFichier("\xEF\xBB\xBF").finAtteinte());
  // A NUL byte is read as a character.
  EXPECT_EQ(toutesLesLignes(QByteArray("a\0b", 3)), QStringList{QString(QChar(u'a')) + QChar(0) + QChar(u'b')});
}

// lireOctets returns the whole content as an optional; on failure it returns no value and fills
// the given string with a French message that names the file by its name alone, not by its
// directory.
TEST(LecteurFichier, ReadsAFileAndSaysWhyItCannot) {
  QTemporaryDir dir;
  const QString chemin = dir.filePath("f.txt");
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x\r\n");
  f.close();
  EXPECT_EQ(LecteurFichier::lireOctets(chemin).value_or(""), QByteArray("x\r\n"));
  QString erreur;
  EXPECT_FALSE(LecteurFichier::lireOctets(dir.filePath("absent.txt"), &erreur));
  EXPECT_EQ(erreur, QStringLiteral("Impossible d'ouvrir le fichier « absent.txt » : ce fichier n'existe pas (ou plus)."));
  // A directory also fails to read; its message is not checked here.
  EXPECT_FALSE(LecteurFichier::lireOctets(dir.path(), &erreur));
}

TEST(Decoupage, FieldsTrimmedOfBlanksMissingOnesEmpty) {
  QString c[4] = {"old", "old", "old", "old"};
  // With four slots this input returns 3 and leaves the fourth slot empty, so the text after the
  // last ';' is not stored. Spaces are trimmed but the tab in "b\t" is kept, and slots not filled
  // are reset to empty rather than keeping "old".
  EXPECT_EQ(decouperChamps(u" a ; b\t;;rest", c, 4), 3);
  EXPECT_EQ(c[0], "a");
  EXPECT_EQ(c[1], "b\t");
  EXPECT_EQ(c[2], "");
  EXPECT_EQ(c[3], "");
  // Empty input returns 0 and clears every slot.
  EXPECT_EQ(decouperChamps(u"", c, 4), 0);
  EXPECT_EQ(c[0], "");
  // champFixe takes ten characters from position 9, counted from 1: "12345678ABCDEFGHIJ" gives the
  // ten letters, a slice starting with a blank is trimmed ("ABC"), and a line too short gives "".
  EXPECT_EQ(champFixe(u"12345678ABCDEFGHIJ", 9, 10), "ABCDEFGHIJ");
  EXPECT_EQ(champFixe(u"12345678 ABC", 9, 10), "ABC");
  EXPECT_EQ(champFixe(u"1234", 9, 10), "");
  // sansBlancs removes every space, the inner ones too.
  EXPECT_EQ(sansBlancs(" 1 500 "), "1500");
}

// valeurEnTete reads the longest numeric start and ignores the rest, giving 0 when there is none.
// "1 500.5x" gives 1500.5 and "\t7\n8" gives 78, so blanks inside are skipped; "1,5" gives 1
// because a comma is not read as the decimal separator; "1e" drops the unfinished exponent and
// keeps 1; "1e400" overflows to 0.
TEST(Conversions, LeadingValue) {
  struct {
    const char* texte;
    double valeur;
  } cas[] = {{"", 0},       {"abc", 0},         {"12AB", 12},    {" 1 500.5x", 1500.5}, {"-3", -3},
             {"004", 4},    {"1.2.3", 1.2},     {"1e3", 1000},   {"1e", 1},            {"+.5", 0.5},
             {"1,5", 1},    {"\t7\n8", 78},     {"1e400", 0},    {"-", 0},             {"00000000000000000000", 0}};
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(valeurEnTete(QString::fromUtf8(c.texte)), c.valeur) << c.texte;
  // The flag is written on every call: set true by "1e400", then set back to false by the in-range
  // "0".
  bool hors = false;
  valeurEnTete(u"1e400", &hors);
  EXPECT_TRUE(hors);
  valeurEnTete(u"0", &hors);
  EXPECT_FALSE(hors);
}

// An amount reads as the nearest double to its decimal text, to the last
// bit, whether short or long, however many decimals it has.
TEST(Conversions, AmountsReadToTheNearestDouble) {
  struct {
    const char* texte;
    double valeur;
  } cas[] = {{"120000.5", 120000.5},
             {"0.1", 0.1},
             {"0.30", 0.3},
             {"000012.50", 12.5},
             {"12.", 12.0},
             {".5", 0.5},
             {"123456789012.345", 123456789012.345},
             {"99999999999999.9", 99999999999999.9},
             {"0.000000000000001", 0.000000000000001},
             {"999999999999999.9", 999999999999999.9},
             {"1234567.891234567", 1234567.891234567}};
  // EXPECT_EQ, not EXPECT_DOUBLE_EQ, so both readers must give exactly the double the compiler
  // makes of the same literal; lireNombre also accepts every one of these whole texts, "12." and
  // ".5" included.
  for (const auto& c : cas) {
    EXPECT_EQ(valeurEnTete(QString::fromUtf8(c.texte)), c.valeur) << c.texte;
    EXPECT_EQ(lireNombre(QString::fromUtf8(c.texte)), std::optional<double>(c.valeur)) << c.texte;
  }
}

// One count of ten-thousandths, the currency's: four decimals, halves to the
// even neighbour, exact to the last unit. The entry and the exports
// (MontantEnDixMilliemes) and the validators (dixMilliemes) count alike; the
// rows are those where they once differed (halves rounded away from 0 on the
// product by 10000, a count through a double off by 4 units near the
// largest amount).
TEST(Conversions, OneCountOfTenThousandthsForEntryExportAndValidation) {
  // Each row holds the text, the double the compiler makes of it and the expected count. At the
  // fifth decimal, 0.00005 gives 0, 0.00015 gives 2, 0.00025 gives 2 and 2.00035 gives 20004. The
  // "0.3" row uses 0.1 + 0.2, a double just off 0.3, and must still count 3000.
  const struct {
    const char* texte;  // the value as written ("." for the decimal separator)
    double valeur;
    std::optional<qint64> dixMilliemes;
  } cas[] = {
      {"0.00005", 0.00005, 0},
      {"-0.00005", -0.00005, 0},
      {"0.00015", 0.00015, 2},
      {"0.00025", 0.00025, 2},
      {"1.00005", 1.00005, 10000},
      {"-1.00005", -1.00005, -10000},
      {"2.00025", 2.00025, 20002},
      {"2.00035", 2.00035, 20004},
      {"100000.105", 100000.105, 1000001050},
      {"0.29", 0.29, 2900},
      {"0.3", 0.1 + 0.2, 3000},
      {"12345678901.2345", 12345678901.2345, 123456789012345},
      {"9999999999999.99", 9999999999999.99, 99999999999999900},
      {"-9999999999999.99", -9999999999999.99, -99999999999999900},
      {"4999999999999.99", 4999999999999.99, 49999999999999900},
  };
  // The point is set as the decimal separator so that CCur and the text readings use the '.'
  // written in the rows; it is reset to a null QChar at the end of the test.
  platform::vb::setDecimalSeparator(u'.');
  for (const auto& c : cas) {
    // SCOPED_TRACE tags every failure in the loop with the row's text.
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(MontantEnDixMilliemes(c.valeur), c.dixMilliemes);
    EXPECT_EQ(dixMilliemes(c.valeur), c.dixMilliemes);
    // Read from a text, the written digits are rounded: the same count here.
    EXPECT_EQ(dixMilliemes(QString::fromLatin1(c.texte)), c.dixMilliemes);
    // The exact text reading must agree with the other three readings on every row.
    EXPECT_EQ(dixMilliemesExacts(QString::fromLatin1(c.texte)), c.dixMilliemes);
    // The count is CCur's value.
    EXPECT_EQ(platform::vb::CCur(c.valeur), double(*c.dixMilliemes) / 10000);
  }
  // A double of more digits than it shows counts the 15 it shows, as CCur
  // rounds it; a text counts the digits written.
  EXPECT_EQ(MontantEnDixMilliemes(123456789012.3456), 1234567890123460);
  EXPECT_EQ(dixMilliemes(123456789012.3456), 1234567890123460);
  EXPECT_EQ(dixMilliemes(QStringLiteral("123456789012.3456")), 1234567890123456);
  // Beyond the largest amount the exports count nothing; the validators
  // count what the currency holds, to its last unit.
  EXPECT_EQ(MontantEnDixMilliemes(922337203685477.0), std::nullopt);
  EXPECT_EQ(dixMilliemes(922337203685477.0), 9223372036854770000);
  // "922337203685477.5807" is exactly the largest qint64; one unit more gives no value, as does
  // 1e16.
  EXPECT_EQ(dixMilliemes(QStringLiteral("922337203685477.5807")), std::numeric_limits<qint64>::max());
  EXPECT_EQ(dixMilliemes(QStringLiteral("922337203685477.5808")), std::nullopt);
  EXPECT_EQ(dixMilliemes(1e16), std::nullopt);
  platform::vb::setDecimalSeparator(QChar());
}

// lireNombre accepts only a whole text that is a number: blanks around it, a sign, an exponent and
// a point at either end pass, while a comma, an inner space, a doubled sign, a lone point or a
// dangling exponent fail.
TEST(Conversions, ReadsAsANumber) {
  for (const char* oui : {"0", " 12 ", "-1.5", "+3", "1e5", "1.5E-2", ".5", "5."})
    EXPECT_TRUE(lireNombre(QString::fromUtf8(oui)).has_value()) << oui;
  for (const char* non : {"", " ", "1,5", "12A", "1 500", "--1", "e5", ".", "1e", "1.2.3"})
    EXPECT_FALSE(lireNombre(QString::fromUtf8(non)).has_value()) << non;
}

// Day and month are accepted with '/' or '.', and ISO dates too. When the second field cannot be a
// month, as in "05/13/1990", the first field is read as the month. Two-digit years 29 and 30 land
// in 2029 and 1930. Impossible days, missing parts, trailing characters and three-digit years give
// no date.
TEST(Conversions, LenientDate) {
  struct {
    const char* texte;
    QDate date;
  } cas[] = {{"15/03/1980", QDate(1980, 3, 15)}, {"5/3/1980", QDate(1980, 3, 5)},
             {"05/13/1990", QDate(1990, 5, 13)}, {"1990-05-13", QDate(1990, 5, 13)},
             {"15.03.1980", QDate(1980, 3, 15)}, {"01/02/29", QDate(2029, 2, 1)},
             {"01/02/30", QDate(1930, 2, 1)},    {"31/02/1980", QDate()},
             {"29/02/2008", QDate(2008, 2, 29)}, {"29/02/2009", QDate()},
             {"", QDate()},                      {"15/03", QDate()},
             {"15/03/1980x", QDate()},           {"13/13/1980", QDate()},
             {"15//1980", QDate()},              {"15/03/198", QDate()}};
  // value_or maps "no date" to an invalid QDate so that every row compares one type.
  for (const auto& c : cas) EXPECT_EQ(lireDateSouple(QString::fromUtf8(c.texte)).value_or(QDate()), c.date) << c.texte;
}

TEST(Constats, TextsCountersFlagAndCorrection) {
  Constats k;
  // The second field is printed as the "N° SS" in the finding's text.
  const LigneConstat l{7, "801234567831", "", ""};
  // Empty names: one blank in the name column, three blanks before the label's separator.
  k.ajouter(standard(Classe::Rejet, true, l, "Nom", "", " est Vide"));
  // An empty value still lays out every separator, as the doubled blanks show.
  EXPECT_EQ(k.rejets()[0].texte, "Ligne N°:7  -  N° SS: 801234567831  -  Nom :    -  Nom =  est Vide");
  EXPECT_EQ(k.rejets()[0].nom, " ");
  // vide adds a finding for an empty field, and it counts as a second rejection.
  k.ajouter(vide(Classe::Rejet, false, l, "Adresse"));
  QString champ = "X";
  // corriger records the finding and writes the new value into the field passed by reference; the
  // short text keeps the old value "X".
  k.corriger(standard(Classe::Corrige, false, l, "Sexe", champ, " faux"), champ, "M");
  EXPECT_EQ(champ, "M");
  EXPECT_EQ(k.corriges()[0].court, "Sexe = X faux");
  EXPECT_EQ(k.rejets().compte(), 2);
  EXPECT_EQ(k.corriges().compte(), 1);
  EXPECT_TRUE(k.aDesErreurs());
  // The visible-only findings are not columns and not counted when asked.
  Constat seul = constat(Classe::Rejet, false, l, "seul", QString());
  seul.colonnes = false;
  k.ajouterSansCompter(seul);
  EXPECT_EQ(k.rejets().taille(), 3);
  EXPECT_EQ(k.rejets().colonnes().size(), 2u);
  EXPECT_EQ(k.rejets().compte(), 2);
  // remettreCompteurs zeroes the count and keeps the findings; only vider empties the lists and
  // clears aDesErreurs.
  k.remettreCompteurs();
  EXPECT_EQ(k.rejets().compte(), 0);
  EXPECT_EQ(k.rejets().taille(), 3);
  k.vider();
  EXPECT_TRUE(k.rejets().vide());
  EXPECT_FALSE(k.aDesErreurs());
}

// A format whose every step can be told to fail, to see the frame alone.
class FormatEssai : public FormatValidation {
 public:
  // When set, validerLigne throws a runtime_error on "panne" and a bad_alloc on "memoire".
  bool echecLigne = false;
  const ReglagesFormat& reglages() const override {
    static const ReglagesFormat r{"CHOIX", "FICHIER", "mauvaise premiere ligne", "LabM", "LabC"};
    return r;
  }
  // The frame prepares the line before this check: " essai " is accepted, so spaces are trimmed
  // and case is folded, but "ESSAI \t" is refused, so a tab is kept.
  bool accepterPremiereLigne(const QString& l) override { return l == "ESSAI"; }
  // The message goes to LabM; returning false for "refus" ends the run with Issue::Entete.
  bool lireEntete(const QString& l, Execution& e) override {
    e.ajouterMessage("LabM", "entete " + l);
    return l != "refus";
  }
  // Each other line becomes one rejection carrying its number and text, so the tests can count
  // lines through the findings.
  void validerLigne(const QString& l, int numero, Execution& e) override {
    if (echecLigne && l == "panne") throw std::runtime_error("panne de lecture");
    if (echecLigne && l == "memoire") throw std::bad_alloc();
    e.constats.ajouter(constat(Classe::Rejet, true, {numero, l, "", ""}, l, l));
  }
  void terminer(Execution& e) override { e.libelles["LabC"] = "fin"; }
  // The verdict is complete only when the run's issue is Complete.
  Verdict verdictDuFormat(const Execution& e) const override {
    Verdict v;
    v.complet = e.issue == Issue::Complete;
    return v;
  }
  Boite boiteErreur(const QString& d) const override { return {d, "ERREUR"}; }
};

// The reader lambda hands back the captured bytes, so the frame runs without the file system.
Execution essai(FormatEssai& f, const QByteArray& octets, const QString& nom = "x.txt") {
  return executerValidation(f, nom, [octets](QString*) { return std::optional<QByteArray>(octets); });
}

TEST(Cadre, LineNumbersCountEveryLineAfterTheHeader) {
  FormatEssai f;
  // After the first line and the header "H", the lines a, the empty one and b are numbered 1 to 3:
  // empty lines count.
  const Execution e = essai(f, " essai \r\nH\r\na\r\n\r\nb\r\n");
  ASSERT_EQ(e.issue, Issue::Complete);
  ASSERT_EQ(e.constats.rejets().taille(), 3);
  EXPECT_EQ(e.constats.rejets()[0].ligne, 1);
  EXPECT_EQ(e.constats.rejets()[1].ligne, 2);
  EXPECT_EQ(e.constats.rejets()[2].ligne, 3);
  EXPECT_EQ(e.nombreLignes, 3);
  // The frame appends the rejection counts to LabM after the header's message; the box separates
  // its lines with '\r'.
  EXPECT_EQ(e.libelles.value("LabM"), "entete H\nNbre Erreurs De Rejet : 3 ,  Sans Incidence : 0\n");
  EXPECT_EQ(e.libelles.value("LabC"), "fin");
  ASSERT_EQ(e.boites.size(), 1u);
  EXPECT_EQ(e.boites[0].texte,
            "Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : 3\r  - Sans Incidence : 0");
  // The success title comes from the frame, not from the format's settings.
  EXPECT_EQ(e.boites[0].titre, "DECLARATIONS VELMORANT");
}

TEST(Cadre, FailureKeepsWhatTheRunFilled) {
  FormatEssai f;
  f.echecLigne = true;
  // "panne" throws after "a" was listed: that finding is kept, "b" is never reached,
  // ongletsActives stays false and the box carries the exception's text under the format's error
  // title.
  const Execution e = essai(f, "ESSAI\r\nH\r\na\r\npanne\r\nb\r\n");
  EXPECT_EQ(e.issue, Issue::Erreur);
  EXPECT_EQ(e.constats.rejets().taille(), 1);
  EXPECT_FALSE(e.ongletsActives);
  ASSERT_EQ(e.boites.size(), 1u);
  EXPECT_EQ(e.boites[0].texte, "panne de lecture");
  EXPECT_EQ(e.boites[0].titre, "ERREUR");
}

// Memory running out: a French box naming the file, what was listed kept.
TEST(Cadre, MemoryRunningOutIsToldInFrenchNamingTheFile) {
  FormatEssai f;
  f.echecLigne = true;
  // bad_alloc gets its own French box naming the file, with a critical icon, instead of
  // boiteErreur.
  const Execution e = essai(f, "ESSAI\r\nH\r\na\r\nmemoire\r\nb\r\n", "12345678_DAS_2010.txt");
  EXPECT_EQ(e.issue, Issue::Erreur);
  EXPECT_EQ(e.constats.rejets().textes(), QStringList{"a"});
  ASSERT_EQ(e.boites.size(), 1u);
  EXPECT_EQ(e.boites[0].texte,
            "Mémoire insuffisante pour valider le fichier « 12345678_DAS_2010.txt » : fermez d'autres programmes ou "
            "partagez le fichier en plusieurs fichiers plus petits, puis relancez la validation.");
  EXPECT_EQ(e.boites[0].icone, platform::Icon::Critical);
}

TEST(Cadre, UnreadableFileGetsTheFormatsErrorBox) {
  FormatEssai f;
  // A reader that gives no bytes sets its message; the run ends as Illisible and the box shows
  // that message.
  const Execution e = executerValidation(f, "x.txt", [](QString* erreur) -> std::optional<QByteArray> {
    *erreur = "illisible";
    return std::nullopt;
  });
  EXPECT_EQ(e.issue, Issue::Illisible);
  ASSERT_EQ(e.boites.size(), 1u);
  EXPECT_EQ(e.boites[0].texte, "illisible");
}

TEST(Cadre, FirstLineTitlesAndHeaderRefusal) {
  FormatEssai f;
  // A refused first line is titled with the settings' "FICHIER"; an empty file is titled "CHOIX".
  Execution e = essai(f, "ESSAI \t\r\nH\r\n");
  EXPECT_EQ(e.issue, Issue::PremiereLigne);
  EXPECT_EQ(e.boites[0].titre, "FICHIER");
  e = essai(f, "ESSAI\r\nrefus\r\na\r\n");
  EXPECT_EQ(e.issue, Issue::Entete);
  EXPECT_TRUE(e.constats.rejets().vide());
  e = essai(f, "", "X.TXT");
  EXPECT_EQ(e.boites[0].titre, "CHOIX");
}

}  // namespace
