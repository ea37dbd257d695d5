// CI file validation, whole files: the three versions, the refusals of a
// file that is not a CI file, the file-name rule, the header checks, the line
// totals against the header and the verdict.
#include <gtest/gtest.h>

#include "validation/ci_fichier.h"
#include "validation/finding_print.h"
#include "validation/test_dac_ci_support.h"

using namespace dacci_test;
using validation::Classe;
using validation::Issue;

namespace {

// Every run uses a CI format made with 2026, and the file name kNomCi unless a test gives another.
validation::Execution valider(const QByteArray& octets, const QString& nom = kNomCi) {
  validation::ci::FormatCi f(2026);
  return executer(f, nom, octets);
}

// Text of the summary box, its parts separated by \r; e.g. resume(1, 0) reads "De Rejet : 1" then
// "Sans Incidence : 0".
QString resume(int rejets, int corriges) {
  return QStringLiteral("Extraction Terminée avec Nombre Erreurs : \r  - De Rejet : %1\r  - Sans Incidence : %2")
      .arg(rejets)
      .arg(corriges);
}

// The verdict box that closes a run when the file is returned, after a header finding or a counted
// rejection.
const QString kRetour = "Votre Fichier de déclaration de la liste nominative vous sera retourné par la VELMORANT";
// Title of the boxes about the header's dates and bank account.
const QString kRejete = "Votre Fichier de déclaration liste nominative sera rejeté !";

// The three clean fixtures must give the same labels, so they share one header and one set of
// totals whatever their version.
TEST(CiFichier, CleanFilesOfEachVersion) {
  Separateur sep(u'.');
  for (const char* nom : {"ci_v1_clean.txt", "ci_v2_clean.txt", "ci_v3_clean.txt"}) {
    const auto e = valider(octetsFixture(nom));
    EXPECT_EQ(e.issue, Issue::Complete) << nom;
    EXPECT_TRUE(e.constats.rejets().vide()) << nom << e.constats.rejets().textes().join('\n').toStdString();
    EXPECT_TRUE(e.constats.corriges().vide()) << nom << e.constats.corriges().textes().join('\n').toStdString();
    EXPECT_EQ(textesBoites(e), QStringList({resume(0, 0)})) << nom;
    // Labels keyed by the form's label names; the same total shows grouped with a space in
    // LabMtIndemnise ("1 200.00") and plain in LabTotSalaires ("1200").
    const QMap<QString, QString> attendus{
        {"LabEmpl", "12345678"},
        {"LabRef", "0000000001"},
        {"LabDateArret", "01/02/2024"},
        {"LabDateReprise", "10/02/2024"},
        {"LabMtIndemnise", "1 200.00"},
        {"LabEffectif", "2"},
        {"LabChg26", "312.00"},
        {"LabCh1221", "146.52"},
        {"LabChg0375", "4.50"},
        {"LabNCompte", "00100123000012345636"},
        {"LanBanque", "AGENCE CENTRE"},
        {"LabTotSalaires", "1200"},
        {"LabTotSalaries", "2"},
        {"LabDAS", "Nbre Erreurs De Rejet : 0 ,  Sans Incidence : 0\n"},
        {"LabDAS2", ""},
    };
    EXPECT_EQ(e.libelles, attendus) << nom;
    // No label is marked dark red when the line totals agree with the header.
    EXPECT_TRUE(e.libellesRougeFonce.isEmpty()) << nom;
    EXPECT_EQ(e.employeur, "12345678");
    EXPECT_EQ(e.anneeOuPeriode, "2024");
  }
}

TEST(CiFichier, FilesThatAreNotCiFilesEndTheRun) {
  Separateur sep(u'.');
  const QString corriger = "\rVeuillez corriger SVP !!!";
  const QString titre = "Fichier Déclaration nominative CI";
  const QByteArray propre = octetsFixture("ci_v3_clean.txt");
  const QString premiere =
      "Erreur Première Ligne différente de DECLARATION CHOMAGE INTEMPERIE VELMORANT VER 1.0 ou 2.0 ou 3.0" + corriger;
  const QString reference = "Erreur Numéro réference Deuxième Ligne différente du Nom du Fichier " + corriger;
  const QString labReference = "Référence Deuxième Ligne différente du Nom du Fichier!!!";
  // Each case holds its name, file name, bytes, expected issue, box texts and title, and for a
  // header refusal the text expected in the label named below.
  const Refus cas[] = {
      {"no_file", "", propre, Issue::PasDeFichier, {"Aucun fichier n'a été sélectionné !!!"}, "DAS INFO"},
      {"other_extension",
       "123456780000000001_CI.doc",
       propre,
       Issue::MauvaiseExtension,
       {"Format Fichier Sélectionné Incorrect (Différent de .txt) !!!"},
       "DAS INFO"},
      {"empty", kNomCi, octetsFixture("ci_empty.txt"), Issue::Vide, {"FICHIER VIDE !!!!!!!!!!!"}, "DAS INFO"},
      {"version_4", kNomCi, fichierCi("4.0", {}), Issue::PremiereLigne, {premiere}, titre},
      {"tab_then_blank",
       kNomCi,
       octetsFixture("ci_first_line_tab_then_blank.txt"),
       Issue::PremiereLigne,
       {premiere},
       titre},
      {"first_line_only",
       kNomCi,
       octetsFixture("ci_first_line_only.txt"),
       Issue::Incomplet,
       {"FICHIER INCOMPLET !!!!!!!!!!!"},
       titre},
      {"header_short_of_a_field",
       kNomCi,
       octetsFixture("ci_header_short.txt"),
       Issue::Entete,
       {"Erreur Deuxième Ligne incomplète : l'entête doit compter 11 champs suivis chacun de ';' " + corriger},
       titre,
       "Entête Deuxième Ligne incomplète!!!"},
      {"other_reference", "123456780000000002_CI.txt", propre, Issue::Entete, {reference}, titre, labReference},
      {"name_without_underscore", "123456780000000001.txt", propre, Issue::Entete, {reference}, titre, labReference},
      {"reference_in_lower_case_never_matches",
       "12345678000000000a_CI.txt",
       fichierCi("3.0", {}, QString(kEnteteCi).replace("0000000001;", "000000000a;")),
       Issue::Entete,
       {reference},
       titre,
       labReference},
  };
  // The header refusals are checked against LabDAS; the cases without that text leave the label
  // out of the check.
  for (const Refus& r : cas) verifierRefus(valider(r.octets, r.nom), r, "LabDAS");
}

TEST(CiFichier, NamesAndFirstLinesThatPass) {
  Separateur sep(u'.');
  // The export's two names, any case of the extension.
  for (const QString nom : {"123456780000000001_CI.txt", "123456780000000001_CI .TXT", "123456780000000001_x.Txt"})
    EXPECT_EQ(valider(octetsFixture("ci_v3_clean.txt"), nom).issue, Issue::Complete) << nom.toStdString();
  // Version 2.0 in lower case between blanks.
  validation::ci::FormatCi f(2026);
  // The format object is kept so that version() can be read after the run: the lower-case first
  // line between blanks is read as version 2.
  EXPECT_EQ(executer(f, kNomCi, octetsFixture("ci_first_line_lower_blanks.txt")).issue, Issue::Complete);
  EXPECT_EQ(f.version(), validation::ci::Version::V2);
  // Only the first 18 characters of a longer reference take part.
  const auto e = valider(fichierCi("3.0", {}, QString(kEnteteCi).replace("0000000001;", "0000000001XYZ;")));
  EXPECT_EQ(e.issue, Issue::Complete);
}

// The name up to its first underscore, or the whole name when it has none: "A_B_C.TXT" gives "A",
// "SANS.TXT" stays as it is.
TEST(CiFichier, ExtractFileName) {
  using validation::ci::ExtractFileName;
  EXPECT_EQ(ExtractFileName("123456780000000001_CI.TXT"), "123456780000000001");
  EXPECT_EQ(ExtractFileName("A_B_C.TXT"), "A");
  EXPECT_EQ(ExtractFileName("SANS.TXT"), "SANS.TXT");
  // A leading underscore leaves an empty name, the same result as an empty input.
  EXPECT_EQ(ExtractFileName("_CI.TXT"), "");
  EXPECT_EQ(ExtractFileName(""), "");
}

// Verif_EnteteFichier gives one message per bad field, joined by \r, and empty text when all pass;
// empty fields pass, the amount takes a comma or several dots but not a space ("1 000"), and a
// minus sign fails any field. The first message ends with "!!!" right after its word, each later
// one with " !!!".
TEST(CiFichier, HeaderDigitChecks) {
  struct Cas {
    const char* employeur;
    const char* reference;
    const char* montant;
    const char* effectif;
    QString message;
  } cas[] = {
      {"", "", "", "", ""},
      {"12345678", "0000000001", "1000,50", "2", ""},
      {"12345678", "0000000001", "1.000.50", "2", ""},
      {"1234567A", "0000000001", "1000", "2", "N° SS Employeur Non Numérique ou Négatif!!!"},
      {"12345678", "00000000A1", "1000", "-3",
       "Référence Non Numérique ou Négatif!!!\rNombre Total des Salariés Non Numérique ou Négatif !!!"},
      {"12345678", "0000000001", "-1000", "2", "Montant Total des Salaires indemnisés Non Numérique ou Négatif!!!"},
      {"-2345678", "A", "1 000", "x",
       "N° SS Employeur Non Numérique ou Négatif!!!\rRéférence Non Numérique ou Négatif !!!\rMontant Total des "
       "Salaires indemnisés Non Numérique ou Négatif !!!\rNombre Total des Salariés Non Numérique ou Négatif !!!"},
  };
  for (const Cas& c : cas) {
    validation::ci::EnteteCi e;
    e.employeur = c.employeur;
    e.reference = c.reference;
    e.Montant_Indemnise = c.montant;
    e.Effect_Mis_arret = c.effectif;
    EXPECT_EQ(validation::ci::Verif_EnteteFichier(e), c.message) << c.employeur << " " << c.reference;
  }
}

// One header case: stop and resume dates, indemnified amount, the three charges as written and the
// bank account, with the boxes expected before the summary and the texts expected in the rejection
// list.
struct Entete {
  std::string cas;
  QString arret, reprise, montant, pat, cp, ci, compte;
  QStringList boites;   // before the summary
  QStringList listees;  // in the rejection list, neither counted nor printed
};

TEST(CiFichier, HeaderDatesChargesAndAccount) {
  Separateur sep(u'.');
  const QString rib = "00100123000012345636";
  const QString dates = "Date arrêt doit être antérieur à la date de reprise, veuillez la corriger SVP";
  const QString compte =
      "Numéro de compte bancaire erroné, veuillez le corriger, afin que l'on puisse effectuer le paiement SVP";
  const QString listeDates = "Erreur Date arrêt ou de reprise du chantier incorrecte!";
  const QString listeCompte = "Erreur, compte bancaire de l'entreprise erroné, vérifier la clé SVP !";
  const QString ss26 = "le montant des charges SS 26% est incorrecte";
  const QString cp = "le montant des charges VELMORANT CP 12.21% est incorrecte";
  const QString ci = "le montant des charges CI part salarié 0.375% est incorrecte";
  // Charges are checked against the amount at 26%, 12.21% and 0.375%: 1000 gives 260, 122.10 and
  // 3.75. Rounded to the cent, 32,34 gives 8.4084 to 8.41, 3.948714 to 3.95 and 0.121275 to 0.12,
  // which the rounding case expects.
  const Entete cas[] = {
      {"right", "01/02/2024", "10/02/2024", "1000.00", "260.00", "122.10", "3.75", rib, {}, {}},
      {"same_day", "10/02/2024", "10/02/2024", "1000", "260", "122.1", "3.75", rib, {}, {}},
      {"ci_rate_is_0_375_percent", "01/02/2024", "10/02/2024", "1000", "260", "122.1", "37.50", rib, {ci}, {}},
      {"every_charge_wrong", "01/02/2024", "10/02/2024", "1000", "26", "12.21", "0.375", rib, {ss26, cp, ci}, {}},
      {"charges_rounded_to_the_cent", "01/02/2024", "10/02/2024", "32,34", "8.41", "3.95", "0.12", rib, {}, {}},
      {"resume_before_stop_then_the_rest_is_still_checked",
       "10/02/2024",
       "01/02/2024",
       "1000",
       "260",
       "122.1",
       "1",
       rib,
       {dates, ci},
       {listeDates}},
      {"account_of_19_digits",
       "01/02/2024",
       "10/02/2024",
       "1000",
       "260",
       "122.1",
       "3.75",
       rib.left(19),
       {compte},
       {listeCompte}},
      {"postal_account",
       "01/02/2024",
       "10/02/2024",
       "1000",
       "260",
       "122.1",
       "3.75",
       "00700000000000000097",
       {compte},
       {listeCompte}},
      {"account_with_a_wrong_key",
       "01/02/2024",
       "10/02/2024",
       "1000",
       "260",
       "122.1",
       "3.75",
       "00100123000012345637",
       {compte},
       {listeCompte}},
      // What cannot be read is reported; only what needs it is skipped.
      {"resume_date_empty",
       "01/02/2024",
       "",
       "1000",
       "260",
       "122.1",
       "3.75",
       rib,
       {"Date reprise du chantier non valide (), veuillez la corriger SVP"},
       {"Erreur Date reprise du chantier non valide :  !"}},
      {"stop_date_impossible",
       "30/02/2024",
       "10/02/2024",
       "1000",
       "260",
       "122.1",
       "3.75",
       rib,
       {"Date arrêt du chantier non valide (30/02/2024), veuillez la corriger SVP"},
       {"Erreur Date arrêt du chantier non valide : 30/02/2024 !"}},
      {"total_empty",
       "01/02/2024",
       "10/02/2024",
       "",
       "260",
       "122.1",
       "3.75",
       "1",
       {"le montant indemnisé de l'entête est illisible, les charges ne peuvent être contrôlées", compte},
       {listeCompte}},
      {"charge_empty", "01/02/2024", "10/02/2024", "1000", "", "122.1", "3.75", rib, {ss26}, {}},
  };
  for (const Entete& c : cas) {
    // The header fields in order: the 18-character reference, stop date, resume date, amount, a
    // zero, the three charges, forty, the account and the bank name; the last empty item makes the
    // joined line end with ';'.
    const QString entete = QStringList({"123456780000000001", c.arret, c.reprise, c.montant, "0", c.pat, c.cp, c.ci,
                                        "40", c.compte, "AGENCE", ""})
                               .join(u';');
    const auto e = valider(fichierCi("3.0", {}, entete));
    ASSERT_EQ(e.issue, Issue::Complete) << c.cas;
    // Expected boxes: the case's findings, then the summary, then the verdict when there was a
    // finding.
    QStringList attendues = c.boites;
    attendues << resume(0, 0);
    // A header finding returns the file: the verdict box closes the run.
    if (!c.boites.isEmpty()) attendues << kRetour;
    EXPECT_EQ(textesBoites(e), attendues) << c.cas;
    EXPECT_EQ(e.constats.rejets().textes(), c.listees) << c.cas;
    // Header findings reach the rejection list as texts only: none is counted and none carries a
    // column entry.
    EXPECT_EQ(e.constats.rejets().compte(), 0) << c.cas;
    EXPECT_TRUE(e.constats.rejets().colonnes().empty()) << c.cas;
    for (const auto& b : e.boites) {
      // Date and account boxes are critical under the rejection title, charge boxes are warnings
      // titled "controle charge"; other boxes are not checked here.
      if (b.texte == dates || b.texte == compte || b.texte.startsWith("Date ")) {
        EXPECT_EQ(b.titre, kRejete) << c.cas;
        EXPECT_EQ(b.icone, platform::Icon::Critical) << c.cas;
      } else if (b.texte.startsWith("le montant")) {
        EXPECT_EQ(b.titre, "controle charge") << c.cas;
        EXPECT_EQ(b.icone, platform::Icon::Warning) << c.cas;
      }
    }
  }
}

// Header faults are listed and shown but not counted; they return the file
// all the same: the verdict box closes the run.
TEST(CiFichier, HeaderFaultsAloneReturnTheFile) {
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("ci_header_faults_only.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.constats.rejets().textes(),
            QStringList({"Erreur Date arrêt ou de reprise du chantier incorrecte!",
                         "Erreur, compte bancaire de l'entreprise erroné, vérifier la clé SVP !"}));
  EXPECT_EQ(e.constats.rejets().compte(), 0);
  EXPECT_EQ(textesBoites(e).last(), kRetour);
  EXPECT_EQ(e.libelles.value("LabDAS"), "Nbre Erreurs De Rejet : 0 ,  Sans Incidence : 0\n");
  // Amount and headcount both differ: one text after the other.
  EXPECT_EQ(e.libelles.value("LabDAS2"),
            "Cumul Montant indemnisé du Fichier déclaration nominative < Entête Fichier de  600.Total Nb Salariés du "
            "Fichier < Entête Fichier de  1");
  // The totals are marked dark red as pairs with their header values: salaries with the
  // indemnified amount, employees with the headcount.
  EXPECT_EQ(e.libellesRougeFonce, QStringList({"LabTotSalaires", "LabMtIndemnise", "LabTotSalaries", "LabEffectif"}));
}

// A header whose dates and total cannot be read: each is reported, the lines
// are checked, the site's resume date is not compared and neither are the
// amounts.
TEST(CiFichier, UnreadableHeaderValuesSkipOnlyTheirChecks) {
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("ci_header_unreadable.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(textesBoites(e),
            QStringList({"Date arrêt du chantier non valide (), veuillez la corriger SVP",
                         "Date reprise du chantier non valide (32/01/2024), veuillez la corriger SVP",
                         "le montant indemnisé de l'entête est illisible, les charges ne peuvent être contrôlées",
                         resume(0, 0), kRetour}));
  // An unreadable header amount replaces the totals comparison with this text and leaves the
  // amount label empty.
  EXPECT_EQ(e.libelles.value("LabDAS2"), "Montant indemnisé de l'Entête illisible : comparaison impossible");
  EXPECT_EQ(e.libelles.value("LabMtIndemnise"), "");
}

TEST(CiFichier, CountedRejectionsBringTheVerdict) {
  Separateur sep(u'.');
  QStringList champs = champsCi();
  champs[4] = "";
  // Field 4 of the clean record is the profession, so emptying it gives one counted rejection: the
  // summary reads 1 and the verdict follows it.
  const auto e = valider(fichierCi("3.0", {champs.join(u';') + u';'}));
  EXPECT_EQ(textesBoites(e), QStringList({resume(1, 0), kRetour}));
  // The verdict box after counted rejections is critical and carries the declarations title, not
  // the rejection title of the header boxes.
  EXPECT_EQ(e.boites[1].icone, platform::Icon::Critical);
  EXPECT_EQ(e.boites[1].titre, "DECLARATIONS VELMORANT");
}

// 12,5 12.345 7 and 0.5 add 12.50 12.34 7.00 and 0.50.
TEST(CiFichier, LineTotal) {
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("ci_v2_amounts.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  // The four cent amounts add up to 32.34, the value shown in LabTotSalaires; an empty LabDAS2
  // means this total agrees with the header.
  EXPECT_DOUBLE_EQ(e.totalLignes(), 32.34);
  EXPECT_EQ(e.libelles.value("LabTotSalaires"), "32.34");
  EXPECT_EQ(e.libelles.value("LabDAS2"), "");
  // 12.345 is no cent amount: the product rounded to the cent is 12.35.
  EXPECT_EQ(e.constats.corriges().textes(),
            QStringList({"Ligne N°:2  -  N° SS: 851234567826  -  Nom : BENSALEM AHMED  -  Salaire horaire ou montant "
                         "indemnise incorrecte !"}));
}

// Version 1.0 records cut short: the fields the line does not reach are empty
// and reported, a field cut by the end of the line keeps what there is.
TEST(CiFichier, Version1RecordsCutShort) {
  Separateur sep(u'.');
  const auto e = valider(octetsFixture("ci_v1_cut_records.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.nombreLignes, 2);
  QStringList courts;
  for (const auto* c : e.constats.rejets().colonnes()) courts << QString::number(c->ligne) + " " + c->court;
  EXPECT_EQ(courts,
            QStringList({"1 Date Arret =  est Vide", "1 Date Reprise =  est Vide",
                         "1 Durée Travaillée =  est Non Numérique", "1 Salaire Horraire =  est Non Numérique",
                         "1 Salaire Indemnise =  est Non Numérique", "2 Salaire Indemnise =  est Non Numérique"}));
}

TEST(CiFichier, RecordsOfEachVersionLength) {
  Separateur sep(u'.');
  // A version 2 record of twelve fields raises no rejection.
  EXPECT_TRUE(valider(octetsFixture("ci_v2_twelve_fields.txt")).constats.rejets().vide());
  const auto e = valider(octetsFixture("ci_v3_short_record.txt"));
  EXPECT_EQ(e.issue, Issue::Complete);
  EXPECT_EQ(e.nombreLignes, 2);
  // A version 3 record short of one field is reported once, with its count and the expected count,
  // and its fields are not checked.
  EXPECT_EQ(e.constats.rejets().textes(),
            QStringList({"Ligne N°:1  -  N° SS: 851234567826  -  Ligne incomplète : 11 champ(s) suivi(s) de ';' au "
                         "lieu de 12, ligne non vérifiée"}));
}

// The CI print-outs carry the DAS titles, the employer and the year of the
// site's stop; the record's own comparisons are not printed.
TEST(CiFichier, PrintOut) {
  Separateur sep(u'.');
  QStringList champs = champsCi();
  champs[4] = "";
  // Changing field 7 adds a second rejection, one of the record's own comparisons, which the
  // print-out leaves out.
  champs[7] = "11/02/2024";
  const auto e = valider(fichierCi("3.0", {champs.join(u';') + u';'}));
  ASSERT_EQ(e.constats.rejets().taille(), 2);
  // The output starts with an empty line, then the title with the employer and " - ANNEE " before
  // the year, two empty lines, and one entry per printed rejection whose error follows a \r.
  const QStringList lignes = validation::lignesImpression(
      e.constats.rejets(), {"LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° ", e.employeur, e.anneeOuPeriode}, 1);
  EXPECT_EQ(lignes, QStringList({"", "\tLISTE DES ERREURS DE REJET DAS EMPLOYEUR N° 12345678 - ANNEE 2024", "", "",
                                 "  Ligne N°: 1, \tN° SS: 851234567826, \tNom : BENSALEM AHMED\r  Erreur : "
                                 "Profession est Vide"}));
}

}  // namespace
