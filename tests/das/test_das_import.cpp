// The DAS import of a version 4.0 file: the reader on bytes, then the import
// window end to end on a started program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/importation.h"
#include "das/das_import.h"
#include "das/frm_imp_ligne.h"
#include "impression_qt.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "registers/frm_imp.h"
#include "support/db_snapshot.h"
#include "support/started_app.h"

using testing_support::StartedApp;

namespace {

QString donnee(const QString& nom) { return QStringLiteral(DAS_TEST_DATA "/") + nom; }

QByteArray octets(const QString& nom) {
  QFile f(donnee(nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DasImportReader, CutsARecordIntoTrimmedFields) {
  EXPECT_EQ(das_import::couper(QStringLiteral(" a ; b;;c;rest"), 4),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
  EXPECT_EQ(das_import::couper(QStringLiteral("a;b;c"), 4), std::nullopt);
  EXPECT_EQ(das_import::couper(QString(), 1), std::nullopt);
}

TEST(DasImportReader, ReadsTheCleanFileWithItsDefaultsAndCleaning) {
  const auto f = das_import::lire(octets(QStringLiteral("das_v4_import_clean.txt")));
  ASSERT_TRUE(f.magique);
  ASSERT_FALSE(f.erreur.has_value()) << f.erreur->message.toStdString();
  ASSERT_TRUE(f.entete.has_value());
  EXPECT_EQ(f.entete->numEmp, QStringLiteral("12345678"));
  EXPECT_EQ(f.entete->annee, 2024);
  EXPECT_EQ(f.entete->type, 1);
  EXPECT_DOUBLE_EQ(f.entete->sumAnnuel, 1234567.50);
  EXPECT_EQ(f.entete->totalSalarie, 3);
  ASSERT_EQ(f.lignes.size(), 4);

  const auto& l1 = f.lignes[0];
  EXPECT_EQ(l1.ligne, 3);
  EXPECT_DOUBLE_EQ(l1.salAnnuel, 250000.0);
  EXPECT_EQ(l1.dateNaiss, QDate(1985, 6, 15));
  EXPECT_FALSE(l1.dateEs.isValid());  // an empty movement date is no date

  const auto& l2 = f.lignes[1];
  EXPECT_EQ(l2.numSalarie, QStringLiteral("000000000000"));
  EXPECT_EQ(l2.nbjTravail, 2080);               // blanks inside a count removed
  EXPECT_EQ(l2.presume, QStringLiteral("O"));   // upper-cased
  EXPECT_EQ(l2.etranger, QStringLiteral("N"));  // empty gives N

  const auto& l3 = f.lignes[2];  // 34 fields: the last two ignored
  EXPECT_EQ(l3.nom, QStringLiteral("ÉTRANGER"));
  EXPECT_EQ(l3.dateEs, QDate(2024, 3, 1));
  EXPECT_EQ(l3.typeDateEs, QStringLiteral("S"));
  EXPECT_EQ(l3.sexe, QStringLiteral("M"));  // empty gives M
  EXPECT_EQ(l3.idFonction, QStringLiteral("0101"));

  const auto& l4 = f.lignes[3];
  EXPECT_DOUBLE_EQ(l4.salAnnuel, 1000.50);
  EXPECT_EQ(l4.typeDateEs, QStringLiteral("E"));  // empty gives E
}

TEST(DasImportReader, RefusalsNameTheLineAndTheField) {
  struct Cas {
    const char* fichier;
    bool magique;
    int ligne;  // 0: no fault
    int champ;
    int lignesLues;
  } cas[] = {
      {"das_v4_header_only.txt", true, 0, 0, 0},
      {"das_v4_lf_endings.txt", true, 0, 0, 1},
      {"das_v4_short_line.txt", true, 4, 0, 1},
      {"das_v4_bad_amount.txt", true, 3, 17, 0},
      {"das_v4_bad_birth_date.txt", true, 3, 5, 0},
      {"das_v4_empty_last_line.txt", true, 4, 0, 1},
      {"das_v4_utf8.txt", true, 3, 0, 0},
      {"das_v4_utf8_bom.txt", false, 1, 0, 0},
      {"das_v4_other_version.txt", false, 0, 0, 0},
      {"das_v4_magic_trailing_blank.txt", false, 0, 0, 0},
      // A value longer than its column, a NUL: refused, not stored.
      {"das_v4_long_name.txt", true, 3, 2, 0},
      {"das_v4_long_postal_code.txt", true, 3, 9, 0},
      {"das_v4_nul_field.txt", true, 4, 7, 1},
      // Money is kept to the cent, within the largest amount kept.
      {"das_v4_three_decimals.txt", true, 3, 17, 0},
      {"das_v4_amount_too_big.txt", true, 3, 17, 0},
      {"das_v4_header_too_big.txt", true, 2, 4, 0},
  };
  for (const auto& c : cas) {
    const auto f = das_import::lire(octets(QString::fromLatin1(c.fichier)));
    EXPECT_EQ(f.magique, c.magique) << c.fichier;
    EXPECT_EQ(f.lignes.size(), c.lignesLues) << c.fichier;
    if (c.ligne == 0) {
      EXPECT_FALSE(f.erreur.has_value()) << c.fichier;
      continue;
    }
    ASSERT_TRUE(f.erreur.has_value()) << c.fichier;
    EXPECT_EQ(f.erreur->ligne, c.ligne) << c.fichier;
    EXPECT_EQ(f.erreur->champ, c.champ) << c.fichier;
    EXPECT_TRUE(f.erreur->message.startsWith(QStringLiteral("Ligne %1 : ").arg(c.ligne))) << c.fichier;
  }
}

// Amounts as the file writes them: blanks between groups, "," or "." as the
// decimal point, a sign, digits on one side of the point only.
TEST(DasImportReader, AmountsReadAsTheFundWritesThem) {
  const struct {
    const char* texte;
    double attendu;
  } cas[] = {{"1 234 567,50", 1234567.50},
             {"12.", 12.0},
             {",5", 0.5},
             {"-3,25", -3.25},
             {"+4", 4.0},
             {"00012,000", 12.0},
             {"0,1", 0.1},
             {"9 999 999 999 999,99", 9999999999999.99}};
  for (const auto& c : cas) {
    const auto f =
        das_import::lire(QByteArray("DAS VELMORANT VER 4.0\r\n12345678;2024;1;") + c.texte + QByteArray(";3;\r\n"));
    ASSERT_TRUE(f.entete.has_value()) << c.texte;
    EXPECT_DOUBLE_EQ(f.entete->sumAnnuel, c.attendu) << c.texte;
  }
}

// An amount the program would not keep to the cent is refused naming the
// line, the field and the value.
TEST(DasImportReader, AnAmountNotKeptToTheCentIsRefused) {
  const struct {
    const char* texte;
    const char* message;
  } cas[] = {
      {"100000,105",
       "Ligne 2 : le champ 4 (total des salaires) « 100000,105 » a plus de deux décimales : les montants sont "
       "gardés au centime."},
      {"0.001",
       "Ligne 2 : le champ 4 (total des salaires) « 0.001 » a plus de deux décimales : les montants sont gardés au "
       "centime."},
      {"9999999999999.991",
       "Ligne 2 : le champ 4 (total des salaires) « 9999999999999.991 » a plus de deux décimales : les montants "
       "sont gardés au centime."},
      {"12345678901234.56",
       "Ligne 2 : le champ 4 (total des salaires) « 12345678901234.56 » dépasse le plus grand montant "
       "accepté (9 999 999 999 999.99)."},
      {"600000000000000",
       "Ligne 2 : le champ 4 (total des salaires) « 600000000000000 » dépasse le plus grand montant "
       "accepté (9 999 999 999 999.99)."},
      {"99999999999999999999",
       "Ligne 2 : le champ 4 (total des salaires) « 99999999999999999999 » dépasse le plus grand "
       "montant accepté (9 999 999 999 999.99)."},
  };
  for (const auto& c : cas) {
    const auto f =
        das_import::lire(QByteArray("DAS VELMORANT VER 4.0\r\n12345678;2024;1;") + c.texte + QByteArray(";3;\r\n"));
    ASSERT_TRUE(f.erreur.has_value()) << c.texte;
    EXPECT_EQ(f.erreur->message.toStdString(), c.message) << c.texte;
    EXPECT_FALSE(f.entete.has_value()) << c.texte;
  }
}

TEST(DasImportReader, AHeaderThatDoesNotReadIsReportedOnLineTwo) {
  const struct {
    const char* texte;
    int champ;
  } cas[] = {{"DAS VELMORANT VER 4.0\r\n12345678;2024;1;100;\r\n", 0},
             {"DAS VELMORANT VER 4.0\r\n12345678;20X4;1;100;3;\r\n", 2},
             {"DAS VELMORANT VER 4.0\r\n12345678;2024;99999;100;3;\r\n", 3},
             {"DAS VELMORANT VER 4.0\r\n12345678;2024;1;1e5;3;\r\n", 4},
             {"DAS VELMORANT VER 4.0\r\n", 0}};
  for (const auto& c : cas) {
    const auto f = das_import::lire(QByteArray(c.texte));
    ASSERT_TRUE(f.erreur.has_value()) << c.texte;
    EXPECT_EQ(f.erreur->ligne, 2) << c.texte;
    EXPECT_EQ(f.erreur->champ, c.champ) << c.texte;
    EXPECT_FALSE(f.entete.has_value()) << c.texte;
  }
}

// The declaration number the export will write must pass the fund's check:
// digits, above 0. A file that breaks it is refused on line 2, field 3,
// naming the fund's own message; nothing is imported.
TEST(DasImportReader, ADeclarationNumberTheFundRefusesIsRefused) {
  const struct {
    const char* numero;
    const char* fonds;
  } cas[] = {{"0", "Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!"},
             {"00", "Numéro DAS Nul!!! Il Doit Etre Supérieur à 0 !!!"},
             {"-2", "Numéro DAS Non Numérique ou Négatif!!!"},
             {"+3", "Numéro DAS Non Numérique ou Négatif!!!"}};
  for (const auto& c : cas) {
    const auto f =
        das_import::lire(QByteArray("DAS VELMORANT VER 4.0\r\n12345678;2024;") + c.numero + QByteArray(";100;3;\r\n"));
    ASSERT_TRUE(f.erreur.has_value()) << c.numero;
    EXPECT_EQ(f.erreur->ligne, 2) << c.numero;
    EXPECT_EQ(f.erreur->champ, 3) << c.numero;
    EXPECT_TRUE(f.erreur->message.contains(QString::fromUtf8(c.fonds))) << f.erreur->message.toStdString();
    EXPECT_TRUE(f.erreur->message.contains(QStringLiteral("numéro de déclaration"))) << f.erreur->message.toStdString();
  }
  const auto deux = das_import::lire(QByteArray("DAS VELMORANT VER 4.0\r\n12345678;2024;02;100;3;\r\n"));
  ASSERT_FALSE(deux.erreur.has_value());
  EXPECT_EQ(deux.entete->type, 2);
}

TEST(DasImportReader, ALongValueIsNamedWithItsColumnLength) {
  const auto f = das_import::lire(octets(QStringLiteral("das_v4_long_name.txt")));
  ASSERT_TRUE(f.erreur.has_value());
  EXPECT_EQ(f.erreur->message,
            QStringLiteral("Ligne 3 : le champ 2 (nom) compte 51 caractères, plus que les 50 de sa colonne."));
}

// The lengths the reader holds the fields to are those of the columns that
// receive them in a delivered database.
TEST(DasImportReader, ColumnLengthsAreThoseOfTheSchema) {
  const char* const colonnes[das_import::kChampsLigne] = {"",
                                                          "nom",
                                                          "prenom",
                                                          "sf",
                                                          "",
                                                          "lieu_naiss",
                                                          "adresse",
                                                          "ville",
                                                          "c_postal",
                                                          "presume",
                                                          "etranger",
                                                          "num_cpt_ccp",
                                                          "num_cpt_banc",
                                                          "",
                                                          "",
                                                          "profes",
                                                          "",
                                                          "",
                                                          "type_dure",
                                                          "",
                                                          "type_date_es",
                                                          "SEXE",
                                                          "Telephone",
                                                          "Email",
                                                          "CinNumber",
                                                          "IdNat",
                                                          "NumActeNaiss",
                                                          "NIN",
                                                          "PrenomPere",
                                                          "NomMere",
                                                          "PrenomMere",
                                                          "IdFonction"};
  StartedApp app;
  for (int champ = 1; champ <= das_import::kChampsLigne; ++champ) {
    const QString colonne = QString::fromLatin1(colonnes[champ - 1]);
    if (colonne.isEmpty()) {
      EXPECT_EQ(das_import::longueurColonne(champ), 0) << champ;
      continue;
    }
    const QString table = champ == 19 || champ == 21 ? QStringLiteral("ligne_das") : QStringLiteral("salarie");
    EXPECT_EQ(app.cnx().columnType(table, colonne), QStringLiteral("CHAR(%1)").arg(das_import::longueurColonne(champ)))
        << champ;
  }
}

// A file larger than the reader's blocks: the records read one at a time
// give what a small file gives, the fault at its last line named.
TEST(DasImportReader, ReadsRecordsAcrossBlocks) {
  const QByteArray fichier = octets(QStringLiteral("das_v4_import_clean.txt"));
  const QList<QByteArray> lignes = fichier.split('\n');
  QByteArray grand = lignes[0] + "\n" + lignes[1] + "\n";
  const int n = 2000;  // about 600 KB
  for (int i = 0; i < n; ++i) grand += lignes[2 + i % 4] + "\n";
  const auto f = das_import::lire(grand);
  ASSERT_FALSE(f.erreur.has_value()) << f.erreur->message.toStdString();
  ASSERT_EQ(f.lignes.size(), n);
  EXPECT_EQ(f.nombreLignes, n);
  EXPECT_EQ(f.lignes[n - 1].ligne, n + 2);
  EXPECT_DOUBLE_EQ(f.lignes[n - 1].salAnnuel, 1000.50);
  const auto fautif = das_import::lire(grand + "court;\r\n");
  ASSERT_TRUE(fautif.erreur.has_value());
  EXPECT_EQ(fautif.erreur->ligne, n + 3);
  EXPECT_EQ(fautif.nombreLignes, n);
}

class DasImportWindow : public ::testing::Test {
 protected:
  StartedApp app;
  platform::Connection& cnx() { return app.cnx(); }
  int compter(const char* sql) { return cnx().scalar(QString::fromLatin1(sql)).toInt(); }

  FrmImpLigne* importer(const QString& fichier) {
    app.main().item(QStringLiteral("wImpDas"))->trigger();
    auto* f = qobject_cast<FrmImpLigne*>(app.main().fenetre(QStringLiteral("FrmImpLigne")));
    if (!f) return nullptr;
    app.ui().openWith(donnee(fichier));
    f->CmdImport->click();
    return f;
  }
};

TEST_F(DasImportWindow, ImportsEverythingThenOpensTheEmployerList) {
  // An employee table whose highest counter is 7, and one employee already known.
  cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom) values ('000000000000', 7, 'ANCIEN')"));
  app.main().item(QStringLiteral("wdas"))->setEnabled(false);
  FrmImpLigne* f = importer(QStringLiteral("das_v4_import_clean.txt"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(app.ui().texts(),
            (QStringList{QStringLiteral("Importation du fichier DAS effectuée avec succès!"),
                         QStringLiteral("Veuillez complèter les informations de cet employeur SVP  :  12345678")}));
  EXPECT_TRUE(app.main().item(QStringLiteral("wdas"))->isEnabled());
  EXPECT_TRUE(f->isUnloaded());
  EXPECT_NE(app.main().fenetre(QStringLiteral("Frm_imp")), nullptr);

  // The employer with one blank in each text, the year with its label.
  EXPECT_EQ(cnx().scalar(QStringLiteral("select rais_soc || '|' || adresse || '|' || tel || '|' || Mail from employeur "
                                        "where num_emp = '12345678'")),
            QStringLiteral(" | | | "));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select compagne from annee where annee = 2024")),
            QStringLiteral("du 01/07/2023  au 30/06/2024"));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select sum_annuel || '|' || total_salarie || '|' || sum_calc || '|' || "
                                        "total_calc from entete_das")),
            QStringLiteral("1234567.5|3|0.0|0"));
  // Numbered employee added once for its two lines; the two without number
  // numbered above the highest counter.
  EXPECT_EQ(compter("select count(*) from salarie where Num_Salarie = '850123456789'"), 1);
  EXPECT_EQ(compter("select count(*) from ligne_das where num_salarie = '850123456789' and cpt_z = 1"), 2);
  EXPECT_EQ(cnx().scalar(QStringLiteral("select group_concat(cpt_z) from (select cpt_z from ligne_das where "
                                        "num_salarie = '000000000000' order by rowid)")),
            QStringLiteral("8,9"));
  EXPECT_EQ(compter("select count(*) from salarie where Num_Salarie = '000000000000'"), 3);
  // Bank and agency stored empty; commune of birth left without a value.
  EXPECT_EQ(cnx().scalar(QStringLiteral("select banque || '|' || agence_banque || '|' || ifnull(CommuneNaiss, 'nul') "
                                        "from salarie where Num_Salarie = '850123456789'")),
            QStringLiteral("||nul"));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select date_es from ligne_das where cpt_z = 9")),
            QStringLiteral("2024-03-01"));
  EXPECT_TRUE(cnx().scalar(QStringLiteral("select date_es from ligne_das where cpt_z = 8")).isNull());
  // The shared recordsets see what was written.
  EXPECT_EQ(app.main().rs_EntDas.recordCount(), 1);
  EXPECT_EQ(app.main().rs_sal.recordCount(), 4);
}

TEST_F(DasImportWindow, AFileWithoutLinesCreatesTheHeaderOnly) {
  importer(QStringLiteral("das_v4_header_only.txt"));
  EXPECT_EQ(app.ui().texts().size(), 2);
  EXPECT_EQ(compter("select count(*) from entete_das"), 1);
  EXPECT_EQ(compter("select count(*) from ligne_das"), 0);
}

TEST_F(DasImportWindow, AFaultyRecordLeavesNothingBehind) {
  for (const char* fichier :
       {"das_v4_short_line.txt", "das_v4_bad_birth_date.txt", "das_v4_empty_last_line.txt", "das_v4_utf8.txt",
        "das_v4_long_name.txt", "das_v4_nul_field.txt", "das_v4_three_decimals.txt", "das_v4_amount_too_big.txt"}) {
    app.ui().clear();
    FrmImpLigne* f = importer(QString::fromLatin1(fichier));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(app.ui().messages.size(), 1) << fichier;
    EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None) << fichier;  // the common error box
    EXPECT_TRUE(app.ui().messages[0].text.startsWith(QStringLiteral("Ligne "))) << fichier;
    EXPECT_EQ(compter("select count(*) from employeur") + compter("select count(*) from annee") +
                  compter("select count(*) from entete_das") + compter("select count(*) from salarie") +
                  compter("select count(*) from ligne_das"),
              0)
        << fichier;
    EXPECT_FALSE(cnx().inTransaction());
    EXPECT_EQ(app.main().rs_emp.recordCount(), 0) << fichier;
    EXPECT_TRUE(f->CmdImport->isEnabled());
    EXPECT_TRUE(f->ProgressBar1->isHidden());
    EXPECT_FALSE(f->isUnloaded());
    f->unload();
  }
}

TEST_F(DasImportWindow, RefusalsBeforeAnythingIsWritten) {
  const struct {
    const char* contenu;
    const char* message;
    const char* titre;
  } cas[] = {
      {"DAS VELMORANT VER 5.0\r\n", "Fichier incorrect! Importation échouée!!", "DECLARATIONS VELMORANT"},
      {"DAS VELMORANT VER 4.0\r\n12345678;1997;1;0;0;\r\n", "L'année de campagne de cette DAS est incorrecte",
       "Interruption de l'importation"},
      {"DAS VELMORANT VER 4.0\r\n12345678;2027;1;0;0;\r\n", "L'année de campagne de cette DAS est incorrecte",
       "Interruption de l'importation"},
      {"DAS VELMORANT VER 4.0\r\n../../x;2024;1;0;0;\r\n",
       "Le numéro employeur de cette DAS « ../../x » est incorrect : il doit compter 8 chiffres.",
       "Interruption de l'importation"},
  };
  QTemporaryDir dir;
  for (const auto& c : cas) {
    const QString chemin = dir.filePath(QStringLiteral("f.txt"));
    QFile out(chemin);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.contenu);
    out.close();
    app.ui().clear();
    app.main().item(QStringLiteral("wImpDas"))->trigger();
    auto* f = qobject_cast<FrmImpLigne*>(app.main().fenetre(QStringLiteral("FrmImpLigne")));
    ASSERT_NE(f, nullptr);
    app.ui().openWith(chemin);
    f->CmdImport->click();
    ASSERT_EQ(app.ui().messages.size(), 1) << c.contenu;
    EXPECT_EQ(app.ui().messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(app.ui().messages[0].title, QString::fromUtf8(c.titre));
    EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(compter("select count(*) from employeur"), 0);
    EXPECT_TRUE(f->CmdImport->isEnabled());
    f->unload();
  }
}

// A line too long to be a line of text (a file that is not a declaration, or
// one larger than memory would allow at once): a message naming the file and
// the line, nothing written.
TEST_F(DasImportWindow, ALineTooLongIsRefusedNamingTheFile) {
  QTemporaryDir dir;
  const QString chemin = dir.filePath(QStringLiteral("enorme.txt"));
  QFile out(chemin);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(octets(QStringLiteral("das_v4_import_clean.txt")));
  out.write(QByteArray(platform::TextReader::kMaxLineBytes + 10, ';'));
  out.close();
  app.main().item(QStringLiteral("wImpDas"))->trigger();
  auto* f = qobject_cast<FrmImpLigne*>(app.main().fenetre(QStringLiteral("FrmImpLigne")));
  ASSERT_NE(f, nullptr);
  app.ui().openWith(chemin);
  f->CmdImport->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_TRUE(app.ui().messages[0].text.contains(chemin)) << app.ui().messages[0].text.toStdString();
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("ligne 7"))) << app.ui().messages[0].text.toStdString();
  EXPECT_EQ(compter("select count(*) from employeur") + compter("select count(*) from ligne_das"), 0);
  EXPECT_FALSE(cnx().inTransaction());
  EXPECT_TRUE(f->CmdImport->isEnabled());
}

TEST_F(DasImportWindow, AnExistingHeaderOfThatYearRefusesAndUndoesTheNewEmployer) {
  // Only a complementary declaration exists: refused all the same.
  cnx().execute(QStringLiteral("insert into entete_das (num_emp, annee, Type) values ('12345678', 2024, 2)"));
  importer(QStringLiteral("das_v4_import_clean.txt"));
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("Veuillez supprimer l'entête DAS saisie, avant importation DAS !")});
  EXPECT_EQ(compter("select count(*) from employeur"), 0);
  EXPECT_EQ(compter("select count(*) from salarie"), 0);
}

TEST_F(DasImportWindow, CancellingTheDialogShowsTheErrorBoxAndStaysReady) {
  app.main().item(QStringLiteral("wImpDas"))->trigger();
  auto* f = qobject_cast<FrmImpLigne*>(app.main().fenetre(QStringLiteral("FrmImpLigne")));
  ASSERT_NE(f, nullptr);
  app.ui().openWith(std::nullopt);
  f->CmdImport->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_TRUE(f->CmdImport->isEnabled());
  EXPECT_FALSE(cnx().inTransaction());
}

// Another employer's declaration already in the file, then a file of many
// lines for a new employer.
class DasImportPanne : public DasImportWindow {
 protected:
  void SetUp() override {
    cnx().beginTrans();
    cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc) values ('87654321', 'SARL AUTRE')"));
    cnx().execute(
        QStringLiteral("insert into entete_das (num_emp, annee, Type, sum_annuel, total_salarie) values "
                       "('87654321', 2024, 1, 500, 2)"));
    for (int i = 0; i < 300; ++i) {
      const QString num = QString::number(860000000000LL + i);
      cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom) values (?, 1, 'ANCIEN')"), {num});
      cnx().execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel) "
                                   "values (?, 1, '87654321', 2024, 1, 250)"),
                    {num});
    }
    cnx().commitTrans();
    app.main().rs_sal.requery();
    fichier = dossier.filePath(QStringLiteral("das.txt"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testing_support::fichierDas("12345678", kLignes));
  }
  FrmImpLigne* importerFichier() {
    app.main().item(QStringLiteral("wImpDas"))->trigger();
    auto* f = qobject_cast<FrmImpLigne*>(app.main().fenetre(QStringLiteral("FrmImpLigne")));
    if (!f) return nullptr;
    app.ui().openWith(fichier);
    f->CmdImport->click();
    return f;
  }
  static constexpr int kLignes = 3000;
  QTemporaryDir dossier;
  QString fichier;
};

// The disc fills in the middle of the lines: nothing of the file stays, the
// clerk is told so in French, and once there is room again the same file goes
// in whole, once.
TEST_F(DasImportPanne, AFullDiscLeavesTheDatabaseAsItWas) {
  const QString base = cnx().path();
  const QString avant = testing_support::contenuBase(base);
  const int pages = cnx().scalar(QStringLiteral("pragma page_count")).toInt();
  cnx().execute(QStringLiteral("pragma max_page_count = %1").arg(pages + 40));
  FrmImpLigne* f = importerFichier();
  ASSERT_NE(f, nullptr);
  const QStringList textes = app.ui().texts();
  ASSERT_EQ(textes.size(), 1) << textes.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(textes[0].contains(QStringLiteral("disque de la base de données est plein"))) << textes[0].toStdString();
  EXPECT_TRUE(textes[0].contains(QStringLiteral("Rien n'a été importé"))) << textes[0].toStdString();
  EXPECT_FALSE(cnx().inTransaction());
  EXPECT_EQ(testing_support::contenuBase(base), avant);
  EXPECT_TRUE(f->CmdImport->isEnabled());

  // Room again.
  cnx().execute(QStringLiteral("pragma max_page_count = 1073741823"));
  app.ui().clear();
  importerFichier();
  EXPECT_EQ(app.ui().texts().value(0), QStringLiteral("Importation du fichier DAS effectuée avec succès!"));
  EXPECT_EQ(compter("select count(*) from ligne_das where num_emp = '12345678'"), kLignes);
  EXPECT_EQ(compter("select count(*) from ligne_das where num_emp = '87654321'"), 300);
  EXPECT_EQ(compter("select count(*) from entete_das"), 2);
  EXPECT_EQ(compter("select count(*) from salarie"), 300 + kLignes);
}

// The program is killed in the middle of the lines (a power cut, the process
// ended): the next opening of the file finds it as it was before the import.
TEST_F(DasImportPanne, AnImportInterruptedMidwayLeavesNothing) {
  const QString base = cnx().path();
  const QString avant = testing_support::contenuBase(base);
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // The other process: its own connection, killed once lines are written.
    close(tube[0]);
    platform::Connection c;
    c.open(base);
    int lignes = 0;
    das_import::importer(c, fichier, 2026, {}, [&] {
      if (++lignes == kLignes / 2) {
        const char fait = 1;
        if (write(tube[1], &fait, 1) != 1) _exit(2);
        pause();
      }
    });
    _exit(1);
  }
  close(tube[1]);
  char fait = 0;
  const bool arrive = read(tube[0], &fait, 1) == 1;
  kill(enfant, SIGKILL);
  int etat = 0;
  waitpid(enfant, &etat, 0);
  close(tube[0]);
  ASSERT_TRUE(arrive);
  EXPECT_EQ(testing_support::contenuBase(base), avant);
  EXPECT_EQ(compter("select count(*) from ligne_das"), 300);
}

// "Annuler" of the progress window pressed while the file is checked, then
// while its lines are written: nothing of the file stays in any table (read
// on a connection of its own), one box says so, the window is ready again;
// the same file then left to run goes in whole.
TEST_F(DasImportPanne, AStopLeavesEveryTableAsItWasAndSaysSoOnce) {
  const QString base = cnx().path();
  const QString avant = testing_support::contenuBase(base);
  const struct {
    const char* nom;
    int appui;            // the update of the progress window where "Annuler" is pressed
    const char* dernier;  // what the window said then
  } cas[] = {{"pendant la vérification", 3, "Vérification du fichier : 768 lignes lues"},
             {"pendant l'écriture des lignes", 16, "Importation : 1280 lignes sur 3000"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    app.ui().clear();
    app.ui().stopProgressAt(c.appui);
    FrmImpLigne* f = importerFichier();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(app.ui().progressStopped);
    ASSERT_EQ(app.ui().progressRequests.size(), 1);
    EXPECT_EQ(app.ui().progressRequests[0].title, QStringLiteral("Importation données DAS"));
    EXPECT_EQ(app.ui().progressRequests[0].text, QStringLiteral("Importation du fichier « das.txt »"));
    EXPECT_EQ(app.ui().progressTexts.last(), QString::fromUtf8(c.dernier));
    EXPECT_EQ(app.ui().texts(), QStringList{common::kImportationArretee});
    EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
    EXPECT_FALSE(cnx().inTransaction());
    EXPECT_EQ(testing_support::contenuBase(base), avant);
    EXPECT_TRUE(f->CmdImport->isEnabled());
    EXPECT_TRUE(f->ProgressBar1->isHidden());
    EXPECT_FALSE(f->isUnloaded());
  }

  // Left to run to its end.
  app.ui().clear();
  importerFichier();
  EXPECT_FALSE(app.ui().progressStopped);
  // Every 256 records of both readings.
  EXPECT_EQ(app.ui().progressUpdates, 2 * (kLignes / 256));
  EXPECT_EQ(app.ui().progressTexts.last(), QStringLiteral("Importation : 2816 lignes sur 3000"));
  EXPECT_EQ(app.ui().texts().value(0), QStringLiteral("Importation du fichier DAS effectuée avec succès!"));
  EXPECT_EQ(compter("select count(*) from ligne_das where num_emp = '12345678'"), kLignes);
  EXPECT_EQ(compter("select count(*) from ligne_das where num_emp = '87654321'"), 300);
  EXPECT_EQ(compter("select count(*) from entete_das"), 2);
  EXPECT_EQ(compter("select count(*) from salarie"), 300 + kLignes);
}

// The import window is shown modally; the import it runs has the busy
// pointer over the program's windows all the same, at every step of both
// readings.
TEST_F(DasImportPanne, ThePointerIsBusyAtEveryStepOfTheImport) {
  app.ui().onModal([this](QWidget* w) {
    auto* f = qobject_cast<FrmImpLigne*>(w);
    ASSERT_NE(f, nullptr);
    app.ui().openWith(fichier);
    f->CmdImport->click();
  });
  app.main().item(QStringLiteral("wImpDas"))->trigger();
  EXPECT_EQ(app.ui().texts().value(0), QStringLiteral("Importation du fichier DAS effectuée avec succès!"));
  ASSERT_EQ(app.ui().progressUpdates, 2 * (kLignes / 256));
  EXPECT_EQ(app.ui().progressUnderHourglass, app.ui().progressUpdates);
}

// Another copy holds the file in an exclusive transaction while the clerk
// imports, with the employer, bank and DAS header lists open: one box, the
// import's own; nothing written; and while it is shown this copy holds
// nothing of the file (the other copy, done, can write at once).
TEST_F(DasImportPanne, UnderAnotherCopysLockOneBoxAndTheFileFreeWhileItShows) {
  const QString base = cnx().path();
  app.main().item(QStringLiteral("wImp"))->trigger();
  app.main().item(QStringLiteral("wbnq"))->trigger();
  app.main().item(QStringLiteral("wdas"))->setEnabled(true);
  app.main().item(QStringLiteral("wdas"))->trigger();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QString avant = testing_support::contenuBase(base);
  app.ui().clear();

  platform::Connection autre;
  autre.open(base);
  autre.execute(QStringLiteral("begin exclusive"));
  autre.execute(QStringLiteral("update employeur set adresse = 'ORAN'"));
  bool libre = false;
  app.ui().onMessage = [&](const platform::MessageRequest&) {
    if (!autre.isOpen()) return;
    // The other copy ends its transaction; a third takes the whole file.
    autre.execute(QStringLiteral("rollback"));
    autre.close();
    platform::Connection troisieme;
    troisieme.open(base);
    try {
      troisieme.execute(QStringLiteral("begin exclusive"));
      troisieme.execute(QStringLiteral("insert into annee (annee, compagne) values (1990, 'x')"));
      troisieme.execute(QStringLiteral("rollback"));
      libre = true;
    } catch (const std::exception&) {
    }
  };
  FrmImpLigne* f = importerFichier();
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) w->repaint();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  app.ui().onMessage = nullptr;

  const QStringList textes = app.ui().texts();
  ASSERT_EQ(textes.size(), 1) << textes.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(textes[0].contains(QStringLiteral("utilisée en ce moment par un autre poste")))
      << textes[0].toStdString();
  EXPECT_TRUE(libre);
  EXPECT_FALSE(cnx().inTransaction());
  EXPECT_EQ(testing_support::contenuBase(base), avant);
  EXPECT_TRUE(f->CmdImport->isEnabled());
}

}  // namespace
