// Whole DAS files: the refusals of a file that is not a DAS file, the header
// against the name and its checks, both versions, totals, rates and verdicts.
#include <gtest/gtest.h>

#include "das_fixture.h"
#include "validation/conversions.h"
#include "platform/vb_values.h"

using namespace das_test;
using validation::Issue;

namespace {

// One refused file: the fixture whose bytes are read, the name given as if chosen, the expected
// ending, every box text in order, and the LabDAS caption, which is empty when the refusal comes
// before the header is compared with the name.
struct Refus {
  const char* cas;
  const char* fixture;
  const char* nom;
  Issue issue;
  QStringList boites;
  QString labDAS;
};
// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const Refus& c, std::ostream* os) { *os << c.cas; }

class DasFichierRefuse : public testing::TestWithParam<Refus> {};

// Whatever the reason, a refused run shows only boxes titled DAS INFO, lists no finding and leaves
// the tabs inactive.
TEST_P(DasFichierRefuse, EndsWithItsMessageAndNothingListed) {
  const Refus& r = GetParam();
  // The name is judged before the content: an empty name ends as PasDeFichier even though the
  // fixture is valid.
  const validation::Execution e = valider(fixture(QString::fromUtf8(r.fixture)), QString::fromUtf8(r.nom));
  EXPECT_EQ(e.issue, r.issue);
  EXPECT_EQ(textesBoites(e), r.boites);
  for (const auto& b : e.boites) EXPECT_EQ(b.titre, QStringLiteral("DAS INFO"));
  EXPECT_EQ(e.libelles.value(QStringLiteral("LabDAS")), r.labDAS);
  EXPECT_TRUE(e.constats.rejets().vide());
  EXPECT_TRUE(e.constats.corriges().vide());
  EXPECT_FALSE(e.ongletsActives);
}

// Tail of each header refusal; it starts with CR because boxes break lines with CR, while LabDAS
// joins its messages with LF instead.
const QString kVeuillez = QStringLiteral("\rVeuillez corriger SVP !!!");

// no_file reuses a valid fixture, so the missing name alone decides, and .csv and a name with no
// extension meet the same refusal. When employer and year both differ, each gets its own box,
// employer first, and LabDAS joins them with LF. 12345678_DAS.txt has 16 characters and no year
// after the employer, so only the year message shows while the employer still matches.
INSTANTIATE_TEST_SUITE_P(
    Cas, DasFichierRefuse,
    testing::Values(
        Refus{"no_file", "das_v5_clean.txt", "", Issue::PasDeFichier, {"Aucun fichier n'a été sélectionné !!!"}, ""},
        Refus{"csv_extension", "das_v5_clean.txt", "12345678_DAS_2010.csv", Issue::MauvaiseExtension,
              {"Format Fichier Sélectionné Incorrect (Différent de .txt) !!!"}, ""},
        Refus{"no_extension", "das_v5_clean.txt", "12345678_DAS_2010", Issue::MauvaiseExtension,
              {"Format Fichier Sélectionné Incorrect (Différent de .txt) !!!"}, ""},
        Refus{"empty", "das_empty.txt", "12345678_DAS_2010.txt", Issue::Vide, {"FICHIER VIDE !!!!!!!!!!!"}, ""},
        Refus{"first_line_only", "das_first_line_only.txt", "12345678_DAS_2010.txt", Issue::Incomplet,
              {"FICHIER INCOMPLET !!!!!!!!!!!"}, ""},
        Refus{"old_version", "das_old_version.txt", "12345678_DAS_2010.txt", Issue::PremiereLigne,
              {QStringLiteral("Erreur Première Ligne, Vous utilisez un format qui n'est plus supporté  ") + kVeuillez},
              ""},
        Refus{"blank_then_tab_at_end", "das_first_line_blank_then_tab.txt", "12345678_DAS_2010.txt",
              Issue::PremiereLigne,
              {QStringLiteral("Erreur Première Ligne, Vous utilisez un format qui n'est plus supporté  ") + kVeuillez},
              ""},
        Refus{"employer_differs", "das_v5_clean.txt", "12345679_DAS_2010.txt", Issue::Entete,
              {QStringLiteral("Erreur N° Employeur Deuxième Ligne différent du Nom du Fichier ") + kVeuillez},
              "N° Employeur Deuxième Ligne différent du Nom du Fichier!!!"},
        Refus{"year_differs", "das_v5_clean.txt", "12345678_DAS_2011.txt", Issue::Entete,
              {QStringLiteral("Erreur Année Deuxième Ligne différente du Nom du Fichier ") + kVeuillez},
              "Année Deuxième Ligne différente du Nom du Fichier!!!"},
        Refus{"both_differ_employer_first", "das_v5_clean.txt", "87654321_DAS_2011.txt", Issue::Entete,
              {QStringLiteral("Erreur N° Employeur Deuxième Ligne différent du Nom du Fichier ") + kVeuillez,
               QStringLiteral("Erreur Année Deuxième Ligne différente du Nom du Fichier ") + kVeuillez},
              "N° Employeur Deuxième Ligne différent du Nom du Fichier!!!\n"
              "Année Deuxième Ligne différente du Nom du Fichier!!!"},
        Refus{"name_shorter_than_17", "das_v5_clean.txt", "12345678_DAS.txt", Issue::Entete,
              {QStringLiteral("Erreur Année Deuxième Ligne différente du Nom du Fichier ") + kVeuillez},
              "Année Deuxième Ligne différente du Nom du Fichier!!!"},
        Refus{"header_short_of_fields", "das_header_short.txt", "12345678_DAS_2010.txt", Issue::Entete,
              {QStringLiteral("Erreur Deuxième Ligne incomplète : l'entête doit compter 5 champs suivis chacun de "
                              "';' ") +
               kVeuillez},
              "Entête Deuxième Ligne incomplète!!!"}),
    [](const testing::TestParamInfo<Refus>& i) { return std::string(i.param.cas); });

// The first line is matched whatever its case or the blanks and tabs around it, and a name with
// _das_ and .TxT is accepted too. With no detail line, the zero total reads .00 with no integer
// digit, and LabDAS still ends with a LF.
TEST(DasFichier, LowerCaseFirstLineWithBlanksAndTabsRunsToTheEndWithNothingFound) {
  Separateur point;
  const validation::Execution e = valider(fixture("das_first_line_lower_tabs.txt"), "12345678_das_2010.TxT");
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_TRUE(e.ongletsActives);
  EXPECT_EQ(e.nombreLignes, 0);
  EXPECT_EQ(e.totalLignes(), 0);
  EXPECT_EQ(textesBoites(e), QStringList{validation::texteResume(0, 0)});
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), ".00");
  EXPECT_EQ(e.libelles.value("LabTotSalaries"), "0");
  EXPECT_EQ(e.libelles.value("LabDAS"), "Nbre Erreurs De Rejet : 0 ,  Sans Incidence : 0\n");
  EXPECT_EQ(e.libelles.value("LabDAS2"), "Total Lignes DAS = Entête DAS\nTotal Nb Salariés Lignes DAS = Entête DAS");
}

struct Propre {
  const char* cas;
  const char* fixture;
};
void PrintTo(const Propre& c, std::ostream* os) { *os << c.cas; }

class DasFichierPropre : public testing::TestWithParam<Propre> {};

// Both versions, CR LF and LF: a clean national and a clean foreigner, totals
// equal to the header, no verdict box.
TEST_P(DasFichierPropre, NoFindingTotalsEqualNoVerdict) {
  // Held for the whole test: the captions below use '.' as the decimal mark and a blank between
  // thousands, as 480 000.50 shows.
  Separateur point;
  const validation::Execution e = valider(fixture(GetParam().fixture));
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_TRUE(e.constats.rejets().vide()) << e.constats.rejets().textes().join("\n").toStdString();
  EXPECT_TRUE(e.constats.corriges().vide()) << e.constats.corriges().textes().join("\n").toStdString();
  EXPECT_FALSE(e.constats.aDesErreurs());
  EXPECT_EQ(textesBoites(e), QStringList{validation::texteResume(0, 0)});
  // The two detail lines add up to 480000.50, the header's total, so LabDAS2 reports equality for
  // both amount and headcount.
  EXPECT_EQ(e.nombreLignes, 2);
  EXPECT_DOUBLE_EQ(e.totalLignes(), 480000.50);
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), "480 000.50");
  EXPECT_EQ(e.libelles.value("LabSalDAS"), "480 000.50");
  EXPECT_EQ(e.libelles.value("LabDAS2"), "Total Lignes DAS = Entête DAS\nTotal Nb Salariés Lignes DAS = Entête DAS");
  // Employer, year, DAS number and declared headcount are shown as the header gives them.
  EXPECT_EQ(e.libelles.value("LabEmpl"), "12345678");
  EXPECT_EQ(e.libelles.value("LabAnn"), "2010");
  EXPECT_EQ(e.libelles.value("LabNumDAS"), "1");
  EXPECT_EQ(e.libelles.value("LabNbDAS"), "2");
  EXPECT_EQ(e.employeur, "12345678");
  EXPECT_EQ(e.anneeOuPeriode, "2010");
}

// Each fixture must give the same findings, totals and captions, whatever its version or line
// ending.
INSTANTIATE_TEST_SUITE_P(Cas, DasFichierPropre,
                         testing::Values(Propre{"v5_crlf", "das_v5_clean.txt"}, Propre{"v4_crlf", "das_v4_clean.txt"},
                                         Propre{"v5_lf", "das_lf_only.txt"}),
                         [](const testing::TestParamInfo<Propre>& i) { return std::string(i.param.cas); });

TEST(DasFichier, Version4FieldsAreReadInTheirOwnOrder) {
  validation::FormatDas f;
  // accepterPremiereLigne fixes the layout that Decoupe_Ligne follows, so it must come first; here
  // it picks the 4.0 field order.
  ASSERT_TRUE(f.accepterPremiereLigne("DAS VELMORANT VER 4.0"));
  // Fields 27 to 32 of a 4.0 line: birth certificate, NIN, father, mother, mother's first name, trade.
  QStringList c = champsNational().mid(0, 26);
  c << "01234" << "123456789012345678" << "AHMED" << "SAIDI" << "FATIMA" << "1234";
  // A 4.0 line ends after 32 fields; Decoupe_Ligne returns how many ';'-terminated fields it
  // found.
  EXPECT_EQ(f.Decoupe_Ligne(ligne(c)), 32);
  EXPECT_EQ(f.ligne().NumActeNaiss, "01234");
  EXPECT_EQ(f.ligne().NIN, "123456789012345678");
  EXPECT_EQ(f.ligne().PrenomPere, "AHMED");
  EXPECT_EQ(f.ligne().NomMere, "SAIDI");
  EXPECT_EQ(f.ligne().PrenomMere, "FATIMA");
  EXPECT_EQ(f.ligne().IdFonction, "1234");
  // The 32-field line gives confirme no value, so it reads empty.
  EXPECT_EQ(f.ligne().confirme, "");
}

TEST(DasFichier, SplittingTrimsRemovesBlanksOfAmountsAndTurnsApostrophesToBlanks) {
  validation::FormatDas f;
  ASSERT_TRUE(f.accepterPremiereLigne("DAS VELMORANT VER 5.0"));
  QStringList c = champsNational();
  // Outer blanks are trimmed and the apostrophe becomes a blank: D'ALEMBERT is expected as D
  // ALEMBERT.
  c[1] = "  D'ALEMBERT ";
  // Amounts lose every blank and take '.' for ',': " 1 500,50 " becomes 1500.50.
  c[16] = " 1 500,50 ";
  c[17] = " 2 080 ";
  // "ignored;" adds a 35th terminated field and "after" has no ';', yet the count stays 34: the
  // split stops at the layout's last field.
  EXPECT_EQ(f.Decoupe_Ligne(ligne(c) + "ignored;after"), 34);
  EXPECT_EQ(f.ligne().nom, "D ALEMBERT");
  EXPECT_EQ(f.ligne().sal_annuel, "1500.50");
  EXPECT_EQ(f.ligne().nbj_travail, "2080");
  EXPECT_EQ(f.ligne().MotifDuree, "");
}

// Lines split one after another into the same fields: each line's own
// values only, a longer value than the last, apostrophes at the ends of a
// field gone with its blanks, a field a finding still holds left as it was.
TEST(DasFichier, EachSplitLineShowsItsOwnFieldsOnly) {
  validation::FormatDas f;
  ASSERT_TRUE(f.accepterPremiereLigne("DAS VELMORANT VER 5.0"));
  QStringList c = champsNational();
  c[1] = "BEN";
  c[33] = "Prime";
  ASSERT_EQ(f.Decoupe_Ligne(ligne(c)), 34);
  const QString gardee = f.ligne().nom;  // as a finding keeps it
  QStringList d = champsNational();
  d[1] = " 'BENALI D'AHMED' ";
  // A field of two apostrophes: both are stripped, leaving a field that is found but empty.
  d[2] = "''";
  // Three terminated fields then "tail" without ';': the return is 3, and "tail" is not a field.
  ASSERT_EQ(f.Decoupe_Ligne(ligne(d.mid(0, 3)) + "tail"), 3);
  // The copy taken earlier keeps BEN, although the same field was split again with a longer value.
  EXPECT_EQ(gardee, "BEN");
  EXPECT_EQ(f.ligne().num_salarie, d[0]);
  // Outer blanks and the apostrophes at each end go, and the inner one turns into a blank.
  EXPECT_EQ(f.ligne().nom, "BENALI D AHMED");
  EXPECT_EQ(f.ligne().prenom, "");
  EXPECT_FALSE(f.ligne().prenom.isNull());  // a field found, empty
  EXPECT_TRUE(f.ligne().sf.isNull());       // a field missing
  EXPECT_TRUE(f.ligne().sal_annuel.isNull());
  EXPECT_TRUE(f.ligne().MotifDuree.isNull());
  // A full line after the short one fills every field again, with MotifDuree reading empty once
  // more.
  ASSERT_EQ(f.Decoupe_Ligne(ligne(champsNational())), 34);
  EXPECT_EQ(f.ligne().nom, champsNational()[1]);
  EXPECT_EQ(f.ligne().MotifDuree, "");
}

// A short or empty line is one rejection naming it, its checks skipped; one
// box for the run, at the first such line, counts them. The lines around
// them are checked on their own fields only.
TEST(DasFichier, ShortAndEmptyLinesAreOneRejectionEachAndOneBox) {
  const validation::Execution e = valider(fixture("das_short_line.txt"), kNom);
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.nombreLignes, 4);
  EXPECT_DOUBLE_EQ(e.totalLignes(), 480000.0);
  const QStringList b = textesBoites(e);
  ASSERT_GE(b.size(), 1);
  // The single box is raised at the first short line, names its SS number and counts both short
  // lines.
  EXPECT_EQ(b[0], "Erreur format de données pour le salarié N° 801234567831\rLigne 2 incomplète : 5 champ(s) "
                  "suivi(s) de ';' au lieu de 34.\rLe fichier compte 2 lignes incomplètes : chacune figure dans les "
                  "Erreurs de Rejet, sans autre contrôle.");
  EXPECT_EQ(b.filter("incomplète").size(), 1);
  // Each short line gives exactly one rejection; the empty one has no SS number and zero fields.
  EXPECT_EQ(e.constats.rejets().textes(),
            QStringList({"Ligne N°:2  -  N° SS: 801234567831  -  Ligne incomplète : 5 champ(s) suivi(s) de ';' au "
                         "lieu de 34, ligne non vérifiée",
                         "Ligne N°:3  -  N° SS:   -  Ligne incomplète : 0 champ(s) suivi(s) de ';' au lieu de 34, "
                         "ligne non vérifiée"}));
  EXPECT_TRUE(e.constats.corriges().vide());
  // Short lines count as blocking errors.
  EXPECT_TRUE(e.constats.aDesErreurs());
}

// Header values as text (the DAS number, the declared salary total and the declared headcount)
// with the messages Verif_EnteteFichier must return for them.
struct EnteteCas {
  const char* cas;
  const char* numero;
  const char* total;
  const char* nombre;
  const char* attendu;
};
void PrintTo(const EnteteCas& c, std::ostream* os) { *os << c.cas; }

class DasVerifEntete : public testing::TestWithParam<EnteteCas> {};

TEST_P(DasVerifEntete, Messages) {
  const EnteteCas& c = GetParam();
  // Employer and year are fixed; only the three checked values vary.
  validation::EnteteDas e{"12345678", "2010", c.numero, c.total, c.nombre};
  // An empty string means every check passed; otherwise the messages are joined with CR.
  EXPECT_EQ(validation::Verif_EnteteFichier(e), QString::fromUtf8(c.attendu));
}

// Empty fields pass, and so does 00, while a lone 0 is refused as null. A letter trips both the
// null check and the numeric check. The total and headcount messages take a blank before !!! only
// when another message precedes them, as total_after_another and count_after_another show against
// their _first cases.
INSTANTIATE_TEST_SUITE_P(
    Cas, DasVerifEntete,
    testing::Values(EnteteCas{"all_good", "1", "1500.50", "3", ""},
                    EnteteCas{"empty_fields_pass", "", "", "", ""},
                    EnteteCas{"two_zeros_pass", "00", "0", "0", ""},
                    EnteteCas{"single_zero", "0", "1", "1", "Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!"},
                    EnteteCas{"single_letter", "A", "1", "1",
                              "Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!\rNuméro DAS Non Numérique ou "
                              "Négatif!!!"},
                    EnteteCas{"negative_total_first", "1", "-5", "1",
                              "Montant Total des Salaires Non Numérique ou Négatif!!!"},
                    EnteteCas{"total_after_another", "X2", "-5", "1",
                              "Numéro DAS Non Numérique ou Négatif!!!\rMontant Total des Salaires Non Numérique ou "
                              "Négatif !!!"},
                    EnteteCas{"count_first", "1", "5", "2x",
                              "Nombre Total des Salariés Non Numérique ou Négatif!!!"},
                    EnteteCas{"count_after_another", "1", "5x", "-2",
                              "Montant Total des Salaires Non Numérique ou Négatif!!!\rNombre Total des Salariés Non "
                              "Numérique ou Négatif !!!"}),
    [](const testing::TestParamInfo<EnteteCas>& i) { return std::string(i.param.cas); });

// The header's four messages come first, in a DAS INFO box. They also head LabDAS with CR turned
// into LF, above the counts line, and the run still reads its one detail line.
TEST(DasFichier, HeaderMessagesAreShownAndKeptAboveTheCountsAndTheRunGoesOn) {
  const validation::Execution e = valider(fixture("das_header_bad_values.txt"));
  ASSERT_EQ(e.issue, Issue::Complete);
  const QString attendu =
      "Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!\rNuméro DAS Non Numérique ou Négatif!!!\r"
      "Montant Total des Salaires Non Numérique ou Négatif !!!\rNombre Total des Salariés Non Numérique ou Négatif !!!";
  ASSERT_FALSE(e.boites.empty());
  EXPECT_EQ(e.boites[0].texte, attendu);
  EXPECT_EQ(e.boites[0].titre, "DAS INFO");
  EXPECT_EQ(e.libelles.value("LabDAS"),
            QString(attendu).replace(u'\r', u'\n') + "\nNbre Erreurs De Rejet : 0 ,  Sans Incidence : 0\n");
  EXPECT_EQ(e.nombreLignes, 1);
}

TEST(DasFichier, TotalBelowTheHeaderShowsTheShortfallWithItsSign) {
  const validation::Execution e = valider(fixture("das_total_below_header.txt"));
  ASSERT_EQ(e.issue, Issue::Complete);
  // The difference is signed and follows two blanks: the amount shortfall reads  -100 and the
  // headcount shortfall  -1.
  EXPECT_EQ(e.libelles.value("LabDAS2"),
            "Total Lignes DAS < Entête DAS de  -100\nTotal Nb Salariés Lignes DAS < Entête DAS de  -1");
}

// A declared total far beyond any salary mass (found by the fuzzer): the
// difference is shown, nothing overflows.
TEST(DasFichier, HugeDeclaredTotalIsComparedWithoutOverflow) {
  // A declared total of 23 nines is beyond any 64-bit integer; the caption must still report the
  // lines as below the header, with the difference starting -1.
  const validation::Execution e = valider(fichier({ligne(champsNational())}, "12345678;2010;1;99999999999999999999999;1;"));
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_TRUE(e.libelles.value("LabDAS2").startsWith("Total Lignes DAS < Entête DAS de  -1")) << e.libelles.value("LabDAS2").toStdString();
}

TEST(DasFichier, ToleratedRejectionsOnlyGiveTheTolerantVerdict) {
  const validation::Execution e = valider(fixture("das_tolerated_only.txt"));
  ASSERT_EQ(e.issue, Issue::Complete);
  // One rejection of a tolerated kind: it is listed, but aDesErreurs stays false, so the summary
  // counting it is followed by the informative acceptance verdict rather than the error one.
  ASSERT_EQ(e.constats.rejets().taille(), 1);
  EXPECT_FALSE(e.constats.aDesErreurs());
  ASSERT_EQ(e.boites.size(), 2u);
  EXPECT_EQ(e.boites[0].texte, validation::texteResume(1, 0));
  EXPECT_EQ(e.boites[1].texte,
            "Votre Das sera acceptée même avec quelques lignes sans numéros de compte  CCP ou bancaire, ou SS "
            "manquants, mais de préférence nous vous recommandant  de les renseigner !");
  EXPECT_EQ(e.boites[1].titre, "DAS VELMORANT");
  EXPECT_EQ(e.boites[1].icone, platform::Icon::Information);
}

TEST(DasFichier, BlockingRejectionGivesTheErrorVerdict) {
  QStringList c = champsNational();
  // A digit in the name makes a blocking rejection.
  c[1] = "BEN4LI";
  const validation::Execution e = valider(fichier({ligne(c)}));
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_TRUE(e.constats.aDesErreurs());
  ASSERT_EQ(e.boites.size(), 2u);
  // The verdict follows the summary box and carries a warning icon.
  EXPECT_EQ(e.boites[1].texte,
            "Votre Das Contient des Erreurs !!!\rElle sera retournée par la VELMORANT !!!\rVeuillez Corriger "
            "votre Fichier avant envoi, S.V.P!!!");
  EXPECT_EQ(e.boites[1].titre, "DAS VELMORANT");
  EXPECT_EQ(e.boites[1].icone, platform::Icon::Warning);
}

TEST(DasFichier, LowNinRateIsShownWhenTheFileHasNoBlockingError) {
  Separateur point;
  const validation::Execution e = valider(fixture("das_low_nin_rate.txt"));
  ASSERT_EQ(e.issue, Issue::Complete);
  // One corrected finding and no blocking error: the second box gives the share of employees with
  // a valid NIN, here .00 percent, under its own title.
  EXPECT_EQ(e.constats.corriges().taille(), 1);
  ASSERT_EQ(e.boites.size(), 2u);
  EXPECT_EQ(e.boites[1].texte, "Votre DAS présente un faible taux  .00  % de salariés possèdent un NIN correcte !");
  EXPECT_EQ(e.boites[1].icone, platform::Icon::Information);
  EXPECT_EQ(e.boites[1].titre, "DECLARATIONS VELMORANT");
}

// More lines than a 16-bit count holds: counted, totalled and rated as any.
TEST(DasFichier, FortyThousandLinesRunToTheirTotals) {
  QStringList lignes;
  const QString l = ligne(champsNational());
  // 40000 exceeds 32767, the largest signed 16-bit value.
  for (int i = 0; i < 40000; ++i) lignes << l;
  // The header declares 9600000000, which is 40000 lines of 240000 each; the lines must add up to
  // it exactly, a sum past the 32-bit range too.
  const validation::Execution e = valider(fichier(lignes, "12345678;2010;1;9600000000;40000;"));
  ASSERT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.nombreLignes, 40000);
  EXPECT_DOUBLE_EQ(e.totalLignes(), 9600000000.0);
  EXPECT_TRUE(e.constats.rejets().vide());
  EXPECT_EQ(e.libelles.value("LabDAS2"), "Total Lignes DAS = Entête DAS\nTotal Nb Salariés Lignes DAS = Entête DAS");
}

TEST(DasFichier, MonthCaptionsOfTheDacTabFollowTheHeaderYear) {
  const validation::Execution e = valider(fixture("das_v5_clean.txt"));
  // With header year 2010, month 07 and the fourth quarter fall in 2009, while month 01 and the
  // second quarter fall in 2010.
  EXPECT_EQ(e.libelles.value("Lab07"), "2009-07");
  EXPECT_EQ(e.libelles.value("LabT4"), "2009-T4");
  EXPECT_EQ(e.libelles.value("Lab01"), "2010-01");
  EXPECT_EQ(e.libelles.value("LabT2"), "2010-T2");
}

TEST(DasFichier, Utf8WithByteOrderMarkReadsLikeTheWindowsCodePage) {
  // A UTF-8 file opening with a byte order mark must read without any rejection, the same as the
  // file in the Windows code page.
  const validation::Execution a = valider(fixture("das_utf8_bom.txt"));
  const validation::Execution b = valider(fixture("das_cp1252_accent.txt"));
  ASSERT_EQ(a.issue, Issue::Complete);
  ASSERT_EQ(b.issue, Issue::Complete);
  EXPECT_TRUE(a.constats.rejets().vide()) << a.constats.rejets().textes().join("\n").toStdString();
  EXPECT_TRUE(b.constats.rejets().vide());
}

TEST(DasMontant, CentsAreReadFromTwoPlacesAtMost) {
  const struct {
    const char* salaire;
    double montant;
  } cas[] = {{"1500.5", 1500.50}, {"1500,50", 1500.50}, {"1500.509", 1500.50}, {"1500", 1500},
             {"-12.25", -12.25},  {"ABC", 0}};
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(validation::montantLigne(QString(c.salaire)).value_or(-1), c.montant) << c.salaire;
  // Not a number: reported by its own check and adds nothing.
  EXPECT_FALSE(validation::montantLigne(u"12.A5").has_value());
}

}  // namespace
