// DAC file validation, whole files: the refusals of a file that is not a DAC
// file, the header checks, the line totals against the header, the account
// share of the verdict, the lines short of their fields, the print-out title.
#include <gtest/gtest.h>

#include "validation/dac_fichier.h"
#include "validation/finding_print.h"
#include "validation/test_dac_ci_support.h"

using namespace dacci_test;
using validation::Classe;
using validation::Issue;

namespace {

// Runs one validation on the given bytes under the given name, kNomDac by default; a new FormatDac
// is made for each call, so no counts from an earlier run reach the next one.
validation::Execution valider(const QByteArray& octets, const QString& nom = kNomDac) {
  validation::dac::FormatDac f;
  return executer(f, nom, octets);
}

// Text of the summary box that a completed run shows, its lines split by CR: resume(2, 1) reads
// "... De Rejet : 2\r  - Sans Incidence : 1".
QString resume(int rejets, int corriges) {
  return QStringLiteral("Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : %1\r  - Sans Incidence : %2")
      .arg(rejets)
      .arg(corriges);
}

TEST(DacFichier, CleanFileHasNoFindingAndNoVerdict) {
  // Sets '.' as the decimal separator that amounts are read and printed with; expected totals such
  // as "55 000.00" depend on it.
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("dac_clean.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_TRUE(e.ongletsActives);
  EXPECT_TRUE(e.constats.rejets().vide());
  EXPECT_TRUE(e.constats.corriges().vide());
  // A clean file gets the summary box and nothing else: no verdict box follows when there is no
  // finding.
  EXPECT_EQ(textesBoites(e), QStringList({resume(0, 0)}));
  EXPECT_EQ(e.boites[0].titre, "DECLARATIONS VELMORANT");
  // The whole map is compared, so the run must set exactly these labels. LabSalDAC holds the
  // header amount as written, while LabTotSalaires holds the line total printed with a space
  // between thousands.
  const QMap<QString, QString> attendus{
      {"LabEmpl", "12345678"},
      {"LabAnn", "2024T1"},
      {"LabSalDAC", "55000"},
      {"LabNbDAC", "2"},
      {"LabNbDACReel", "2"},
      {"LabNumDAC", "1"},
      {"LabTotSalaires", "55 000.00"},
      {"LabTotSalaries", "2"},
      {"LabDAC", "Nbre Erreurs De Rejet : 0 ,  Sans Incidence : 0\n"},
      {"LabDAC2", "Total Lignes DAC = Entête DAC\nTotal Nb Salariés Lignes DAC = Entête DAC"},
  };
  EXPECT_EQ(e.libelles, attendus);
  EXPECT_EQ(e.employeur, "12345678");
  EXPECT_EQ(e.anneeOuPeriode, "2024T1");
}

TEST(DacFichier, FilesThatAreNotDacFilesEndTheRun) {
  Separateur sep(u'.');
  // Appended to the refusals that come from the file's content.
  const QString corriger = "\rVeuillez corriger SVP !!!";
  const QByteArray propre = octetsFixture("dac_clean.txt");
  // Each case gives its name, the file name, the bytes, the issue that ends the run, the box
  // texts, the box title and, for header refusals, the LabDAC text. A bad name stops the run even
  // when the bytes are clean: no_file and the extension cases carry the clean fixture. Those early
  // refusals are titled "Dac INFO", and the ones read from the content "DAC INFO". A different
  // employer and period give two messages in one box.
  const Refus cas[] = {
      {"no_file", "", propre, Issue::PasDeFichier, {"Aucun fichier n'a été sélectionné !!!"}, "Dac INFO"},
      {"other_extension",
       "12345678_DAC_NOMINATIVE_2024T1.csv",
       propre,
       Issue::MauvaiseExtension,
       {"Format Fichier Sélectionné Incorrect (Différent de .txt) !!!"},
       "Dac INFO"},
      {"no_extension",
       "12345678_DAC_NOMINATIVE_2024T1",
       propre,
       Issue::MauvaiseExtension,
       {"Format Fichier Sélectionné Incorrect (Différent de .txt) !!!"},
       "Dac INFO"},
      {"empty", kNomDac, octetsFixture("dac_empty.txt"), Issue::Vide, {"FICHIER VIDE !!!!!!!!!!!"}, "Dac INFO"},
      {"first_line_of_another_format",
       kNomDac,
       fichier({"DAS VELMORANT VER 5.0", "12345678;2024T1;1;0;0;0;"}),
       Issue::PremiereLigne,
       {"Erreur Format de la Première Ligne incorrecte   " + corriger},
       "DAC INFO"},
      {"first_line_blank_then_tab",
       kNomDac,
       octetsFixture("dac_first_line_blank_then_tab.txt"),
       Issue::PremiereLigne,
       {"Erreur Format de la Première Ligne incorrecte   " + corriger},
       "DAC INFO"},
      {"first_line_only",
       kNomDac,
       octetsFixture("dac_first_line_only.txt"),
       Issue::Incomplet,
       {"FICHIER INCOMPLET !!!!!!!!!!!"},
       "DAC INFO"},
      {"header_short_of_a_field",
       kNomDac,
       octetsFixture("dac_header_short.txt"),
       Issue::Entete,
       {"Erreur Deuxième Ligne incomplète : l'entête doit compter 6 champs suivis chacun de ';' " + corriger},
       "DAC INFO",
       "Entête Deuxième Ligne incomplète!!!"},
      {"employer_and_period_differ",
       "87654321_DAC_NOMINATIVE_2024T2.txt",
       propre,
       Issue::Entete,
       {"Erreur N° Employeur ou la période déclarée -  Deuxième Ligne différent du Nom du Fichier " + corriger,
        "Erreur Année Deuxième Ligne différente du Nom du Fichier " + corriger},
       "DAC INFO",
       "N° Employeur Deuxième Ligne différent du Nom du Fichier!!!\nPeriode Deuxième Ligne différente du Nom du "
       "Fichier!!!"},
      {"period_after_the_last_underscore",
       "12345678_DAC_2024T1.txt",
       propre,
       Issue::Entete,
       {"Erreur Année Deuxième Ligne différente du Nom du Fichier " + corriger},
       "DAC INFO",
       "Periode Deuxième Ligne différente du Nom du Fichier!!!"},
      {"period_that_names_no_quarter",
       "12345678_DAC_NOMINATIVE_2024T5.txt",
       octetsFixture("dac_period_invalid.txt"),
       Issue::Entete,
       {"Erreur Période Deuxième Ligne incorrecte : 2024T5" + corriger},
       "DAC INFO",
       "Période Deuxième Ligne incorrecte!!!"},
  };
  // Each case runs under its own name and bytes; verifierRefus looks up the expected label text
  // under LabDAC.
  for (const Refus& r : cas) verifierRefus(valider(r.octets, r.nom), r, "LabDAC");
}

TEST(DacFichier, NamesThatPass) {
  Separateur sep(u'.');
  // Upper or lower case passes in both the name and the extension, and a suffix after the period
  // ("_2") still matches the header.
  for (const QString nom : {"12345678_dac_nominative_2024t1.TxT", "12345678_DAC_NOMINATIVE_2024T1_2.txt"}) {
    const auto e = valider(octetsFixture("dac_clean.txt"), nom);
    EXPECT_EQ(e.issue, Issue::Complete) << nom.toStdString();
  }
  // A first line in lower case followed by a tab still counts as the DAC first line, whereas a
  // blank first line followed by a tab is refused.
  const auto e = valider(octetsFixture("dac_first_line_lower_tab.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
}

// Each row checks header fields through Verif_EnteteFichier, which joins its messages with CR and
// returns an empty text when the header passes. "0" is reported as nil but "00" is not. A letter
// is reported both as nil and as not numeric. Empty fields with a real count of 0 raise nothing. A
// space in the amount is refused, while "1000,50" passes under the '.' separator. A real count
// above the employee count is not compared. In the last row the later texts carry a space before
// "!!!".
TEST(DacFichier, HeaderChecks) {
  struct Cas {
    const char* typeDac;
    const char* assiette;
    const char* effectif;
    const char* reel;
    QString message;
  } cas[] = {
      {"1", "30000", "1", "1", ""},
      {"0", "30000", "1", "1", "Numéro DAC Nul!!! Il Doit Etre Supérieur à 0 !!!"},
      {"00", "30000", "1", "1", ""},
      {"", "", "", "0", ""},
      {"A", "30000", "1", "1",
       "Numéro DAC Nul!!! Il Doit Etre Supérieur à 0 !!!\rNuméro DAC Non Numérique ou Négatif!!!"},
      {"2", "1 000", "1", "1", "Montant Total des assiettes Non Numérique ou Négatif!!!"},
      {"2", "1000,50", "1", "1", ""},
      {"2", "30000", "-3", "7", "Nombre Total des Salariés Non Numérique ou Négatif!!!"},
      {"2", "30000", "3", "-5", "Nombre Total des employés sans les sortants Non Numérique ou Négatif!!!"},
      {"2", "30000", "3", "abc", "Nombre Total des employés sans les sortants Non Numérique ou Négatif!!!"},
      {"2", "30000", "3", "40000", ""},
      {"A", "3O000", "-3", "-5",
       "Numéro DAC Nul!!! Il Doit Etre Supérieur à 0 !!!\rNuméro DAC Non Numérique ou Négatif!!!\rMontant Total des "
       "assiettes Non Numérique ou Négatif !!!\rNombre Total des Salariés Non Numérique ou Négatif !!!\rNombre Total "
       "des employés sans les sortants Non Numérique ou Négatif !!!"},
  };
  Separateur sep(u'.');
  for (const Cas& c : cas) {
    validation::dac::EnteteDac e;
    // The tested fields sit between a fixed employer and period; DecouperEntete must accept the
    // six ';'-ended fields before any value can be checked, hence ASSERT.
    ASSERT_TRUE(validation::dac::DecouperEntete(
        QStringLiteral("12345678;2024T1;%1;%2;%3;%4;").arg(c.typeDac, c.assiette, c.effectif, c.reel), e));
    EXPECT_EQ(validation::dac::Verif_EnteteFichier(e), c.message) << c.typeDac << " " << c.assiette;
  }
}

// A header whose amount cannot be read is reported, the lines are still
// checked, and only the comparison of the amounts is left undone.
TEST(DacFichier, UnreadableHeaderAmountLeavesOnlyItsComparison) {
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("dac_header_bad_values.txt"));
  // Header errors do not stop the run: the issue stays Complete and the lines are still read.
  EXPECT_EQ(e.issue, Issue::Complete);
  const QString messages =
      "Numéro DAC Nul!!! Il Doit Etre Supérieur à 0 !!!\rNuméro DAC Non Numérique ou Négatif!!!\rMontant Total des "
      "assiettes Non Numérique ou Négatif !!!\rNombre Total des Salariés Non Numérique ou Négatif !!!\rNombre Total "
      "des employés sans les sortants Non Numérique ou Négatif !!!";
  // The header's findings return the file: the verdict box closes the run.
  EXPECT_EQ(textesBoites(e), QStringList({messages, resume(0, 0),
                                          "Votre DAC Contient des Erreurs !!!\rElle sera retournée par la VELMORANT "
                                          "!!!\rVeuillez Corriger votre Fichier avant envoi, S.V.P!!!"}));
  // The first box holds the header's own messages. The summary follows, then the error verdict,
  // which the header findings bring even with no line finding.
  EXPECT_EQ(e.boites[0].titre, "DAC INFO");
  // LabDAC gives the same messages with each CR turned into a line feed, followed by the counts.
  EXPECT_EQ(e.libelles.value("LabDAC"),
            QString(messages).replace(u'\r', u'\n') + "\nNbre Erreurs De Rejet : 0 ,  Sans Incidence : 0\n");
  // Only the amount comparison is replaced by a note. The employee comparison still prints its
  // difference, here the lines above the header by 2.
  EXPECT_EQ(e.libelles.value("LabDAC2"),
            "Montant Total des assiettes de l'Entête illisible : comparaison impossible\n"
            "Total Nb Salariés Lignes DAC > Entête DAC de  2");
  // The refused real count shows as -1 in its label.
  EXPECT_EQ(e.libelles.value("LabNbDACReel"), "-1");
}

TEST(DacFichier, HeaderOnlyComparesNothingWithTheHeader) {
  Separateur sep(u'.');
  // With no line, the total prints as ".00" without a leading zero. Each comparison is lines minus
  // header, 0 - 30 000.00 and 0 - 1, shown with "<" and the negative difference.
  const auto e = valider(octetsFixture("dac_header_only.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(textesBoites(e), QStringList({resume(0, 0)}));
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), ".00");
  EXPECT_EQ(e.libelles.value("LabTotSalaries"), "0");
  EXPECT_EQ(e.libelles.value("LabDAC2"),
            "Total Lignes DAC < Entête DAC de  -30 000.00\nTotal Nb Salariés Lignes DAC < Entête DAC de  -1");
}

// 1234,5 and 1234.5 add 1234.50, 12.345 adds 12.34, and an amount whose
// decimals are not digits adds nothing (its own check reports it) instead of
// ending the run; LF line ends read as CR LF.
TEST(DacFichier, LineAmountsIntoTheTotal) {
  Separateur sep(u'.');
  // The fixture ends its lines with LF only.
  const auto e = valider(octetsFixture("dac_amounts_lf.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_DOUBLE_EQ(e.totalLignes(), 2481.34);
  // Printed with a space between thousands; the header amount matches, so the comparison below
  // reads "=".
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), "2 481.34");
  EXPECT_EQ(e.libelles.value("LabDAC2"), "Total Lignes DAC = Entête DAC\nTotal Nb Salariés Lignes DAC = Entête DAC");
  ASSERT_EQ(e.constats.rejets().taille(), 1);
  EXPECT_EQ(e.constats.rejets()[0].court, "Salaire Annuel = 12.3a est Non Numérique");
  EXPECT_EQ(e.constats.rejets()[0].ligne, 4);
}

// A line short of its ";" is one rejection and its checks are skipped; the
// run goes on with the next line and reaches its verdict; an empty line
// inside the file is short too, the empty last line is no line.
TEST(DacFichier, ShortLinesAreOneRejectionEach) {
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("dac_short_and_empty_lines.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  // The count of 4 includes the short line and the empty inner line, though neither was checked.
  EXPECT_EQ(e.nombreLignes, 4);
  // Each long text names the line, the SS field as read (empty for the empty line) and how many
  // ';'-ended fields were found against the 25 required.
  EXPECT_EQ(e.constats.rejets().textes(),
            QStringList({"Ligne N°:2  -  N° SS: 851234567826  -  Ligne incomplète : 24 champ(s) suivi(s) de ';' au "
                         "lieu de 25, ligne non vérifiée",
                         "Ligne N°:3  -  N° SS:   -  Ligne incomplète : 0 champ(s) suivi(s) de ';' au lieu de 25, "
                         "ligne non vérifiée"}));
  // The empty line's name is a single space: an empty surname and an empty first name around their
  // separator.
  EXPECT_EQ(e.constats.rejets()[1].nom, " ");
  // The short text leaves out the line and SS prefix.
  EXPECT_EQ(e.constats.rejets()[0].court,
            "Ligne incomplète : 24 champ(s) suivi(s) de ';' au lieu de 25, ligne non vérifiée");
  EXPECT_DOUBLE_EQ(e.totalLignes(), 60000);
  // The short-line rejections bring the error verdict as the last box.
  EXPECT_EQ(textesBoites(e).last(),
            "Votre DAC Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\rVeuillez Corriger votre "
            "Fichier avant envoi, S.V.P!!!");
}

// The verdict weighs the national lines without any valid account: more than
// 10 % is an error, up to 10 % is accepted with a warning; rejections that
// leave the flag alone bring no verdict when every line has an account.
TEST(DacFichier, AccountShareDecidesTheVerdict) {
  Separateur sep(u'.');
  // Twenty zeros stand for an account not given.
  const QString zeros = "00000000000000000000";
  const QString accepte =
      "Votre DAC sera acceptée même avec quelques lignes sans numéros de compte  CCP ou bancaire et numéeo SS, mais de "
      "préférence nous vous demandons de bien vouloir les renseignées !";
  const QString erreurs =
      "Votre DAC Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\rVeuillez Corriger votre Fichier "
      "avant envoi, S.V.P!!!";
  // Ten lines run under a header of 10 employees. The first sansCompte lines lose their bank
  // account, and the first etrangers lines become foreigners without accounts. With communeFausse,
  // every line gets a commune that is refused without the blocking flag.
  struct Cas {
    std::string cas;
    int sansCompte;
    int etrangers;
    bool communeFausse;
    QString verdict;
    platform::Icon icone;
  } cas[] = {
      {"one_of_ten_is_exactly_10_percent", 1, 0, false, accepte, platform::Icon::Information},
      {"two_of_ten", 2, 0, false, erreurs, platform::Icon::Warning},
      {"none_without_account", 0, 0, false, QString(), platform::Icon::None},
      {"tolerated_rejections_only", 0, 0, true, QString(), platform::Icon::None},
      {"foreigners_only", 0, 10, false, QString(), platform::Icon::None},
  };
  for (const Cas& c : cas) {
    QStringList lignes;
    for (int i = 0; i < 10; ++i) {
      QStringList champs = champsDac();
      // Zeroing field 13 leaves the line without a valid account.
      if (i < c.sansCompte) champs[13] = zeros;
      if (i < c.etrangers) {
        champs[10] = "O";
        champs[23] = "010";
        champs[13] = zeros;
      }
      // Commune 0100 is a rejection without the blocking flag, raised on all ten lines.
      if (c.communeFausse) champs[6] = "0100";
      lignes << ligne(champs);
    }
    const auto e = valider(fichierDac(lignes, "12345678;2024T1;1;300000;10;10;"));
    ASSERT_EQ(e.issue, Issue::Complete) << c.cas;
    // aDesErreurs stays false in every case: the returned verdict of two_of_ten comes from the
    // account share alone, not from a blocking rejection.
    EXPECT_FALSE(e.constats.aDesErreurs()) << c.cas;
    if (c.verdict.isEmpty()) {
      // With no verdict, only the summary box remains; on failure the last box text is printed.
      EXPECT_EQ(e.boites.size(), 1u) << c.cas << " " << textesBoites(e).last().toStdString();
    } else {
      ASSERT_EQ(e.boites.size(), 2u) << c.cas;
      EXPECT_EQ(e.boites[1].texte, c.verdict) << c.cas;
      // The verdict is titled apart from the "DAC INFO" refusals.
      EXPECT_EQ(e.boites[1].titre, "DAC VELMORANT") << c.cas;
      EXPECT_EQ(e.boites[1].icone, c.icone) << c.cas;
    }
  }
}

// Found by fuzzing: a line total beyond the currency's range is no failure;
// only the comparison of the amounts is left undone.
TEST(DacFichier, TotalBeyondTheCurrencyRange) {
  Separateur sep(u'.');
  QStringList champs = champsDac();
  // An 18-digit amount on the single line.
  champs[15] = "100123000012347000";
  const auto e = valider(fichierDac({ligne(champs)}));
  // The run completes, and the employee comparison is unaffected.
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.libelles.value("LabDAC2"),
            "Montant Total des assiettes des Lignes hors limites : comparaison impossible\n"
            "Total Nb Salariés Lignes DAC = Entête DAC");
  // Two amounts near the currency's ends: their difference is still shown (the
  // picture puts the digits beyond its places in its first one).
  champs[15] = "800000000000000";
  // The header amount is the negative of the line amount, so the difference is 800000000000000 -
  // (-800000000000000) = 1 600 000 000 000 000.00.
  const auto f = valider(fichierDac({ligne(champs)}, "12345678;2024T1;1;-800000000000000;1;1;"));
  EXPECT_EQ(f.libelles.value("LabDAC2").section(u'\n', 0, 0),
            "Total Lignes DAC > Entête DAC de  1600 000 000 000 000.00");
}

TEST(DacFichier, PeriodBounds) {
  struct Cas {
    const char* code;
    const char* debut;
    // A code names a month (YYYYMM) or a quarter (YYYYTn), and the bounds are its first and last
    // day. February ends on the 29th in 2024 and on the 28th in 2023, and annee is the first four
    // digits.
    const char* fin;
  } cas[] = {{"202401", "2024-01-01", "2024-01-31"}, {"202402", "2024-02-01", "2024-02-29"},
             {"202302", "2023-02-01", "2023-02-28"}, {"202412", "2024-12-01", "2024-12-31"},
             {"2024T1", "2024-01-01", "2024-03-31"}, {"2024T2", "2024-04-01", "2024-06-30"},
             {"2024T3", "2024-07-01", "2024-09-30"}, {"2024T4", "2024-10-01", "2024-12-31"}};
  for (const Cas& c : cas) {
    const auto p = validation::dac::BornesPeriode(c.code);
    ASSERT_TRUE(p) << c.code;
    EXPECT_EQ(p->debut.toString(Qt::ISODate), c.debut) << c.code;
    EXPECT_EQ(p->fin.toString(Qt::ISODate), c.fin) << c.code;
    EXPECT_EQ(p->annee, QString(c.code).left(4).toInt());
  }
  // Refused codes: empty, year alone, month 00 or 13, quarter 0 or 5, a lower-case t, letters or
  // 0000 as the year, and a quarter code one character too long.
  for (const char* faux : {"", "2024", "202413", "202400", "2024T0", "2024T5", "2024t1", "ABCD01", "0000T1", "2024T12"})
    EXPECT_FALSE(validation::dac::BornesPeriode(faux)) << faux;
}

// The DAC print-out names the employer and the period code.
TEST(DacFichier, PrintOutTitleCarriesThePeriod) {
  Separateur sep(u'.');
  QStringList champs = champsDac();
  // Commune 0100 gives one non-blocking rejection to print.
  champs[6] = "0100";
  const auto e = valider(fichierDac({ligne(champs)}));
  // The title parts are the text, the employer and the period, printed after a tab as "... N°
  // 12345678 - ANNEE 2024T1" between blank lines. The Nom slot prints 0100 because a commune
  // finding keeps the refused commune as its name.
  const QStringList lignes = validation::lignesImpression(
      e.constats.rejets(), {"LISTE DES ERREURS DE REJET DAC EMPLOYEUR N° ", e.employeur, e.anneeOuPeriode}, 1);
  EXPECT_EQ(lignes, QStringList({"", "\tLISTE DES ERREURS DE REJET DAC EMPLOYEUR N° 12345678 - ANNEE 2024T1", "", "",
                                 "  Ligne N°: 1, \tN° SS: 851234567826, \tNom : 0100\r  Erreur : Commune Naissance "
                                 "Commune naissance Incorrecte"}));
}

}  // namespace
