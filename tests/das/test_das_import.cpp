// The DAS import of a version 4.0 file: the reader on bytes, then the import
// window end to end on a started program.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include "das/das_import.h"
#include "das/frm_imp_ligne.h"
#include "platform/database.h"
#include "registers/frm_imp.h"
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
      {"das_v4_header_only.txt", true, 0, 0, 0},    {"das_v4_lf_endings.txt", true, 0, 0, 1},
      {"das_v4_short_line.txt", true, 4, 0, 1},     {"das_v4_bad_amount.txt", true, 3, 17, 0},
      {"das_v4_bad_birth_date.txt", true, 3, 5, 0}, {"das_v4_empty_last_line.txt", true, 4, 0, 1},
      {"das_v4_utf8.txt", true, 3, 0, 0},           {"das_v4_utf8_bom.txt", false, 1, 0, 0},
      {"das_v4_other_version.txt", false, 0, 0, 0}, {"das_v4_magic_trailing_blank.txt", false, 0, 0, 0},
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
       {"das_v4_short_line.txt", "das_v4_bad_birth_date.txt", "das_v4_empty_last_line.txt", "das_v4_utf8.txt"}) {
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

}  // namespace
