// The CI export file: its bytes for a small declaration, the checks that
// stop it before anything is written, its names in both modes, a line
// without its employee, texts Windows-1252 cannot hold, and the atomic
// replacement of an earlier file.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "ci/ci_export.h"
#include "ci/frm_ent_ci.h"
#include "common/export_file.h"
#include "platform/data_grid.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/damaged_page.h"
#include "support/db_snapshot.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/ci/rule_cases.h"

namespace {

namespace fx = ci_fixture;
namespace vb = platform::vb;
using platform::Answer;
using testing_support::StartedApp;

const QString kRef = QStringLiteral("123456780000000001");

// An absent or unreadable file reads as an empty array, so comparing it with the reference file
// fails instead of throwing.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using rule_cases::Separateur;

// Each test starts with one employer, the default header, and two employees with one line each,
// under a comma decimal separator. The lines declare 2700 and 300.5, which add up to the header's
// 3000.5 for two employees. Every check on the totals therefore passes until a test changes a
// value.
class ExportCi : public ::testing::Test {
 protected:
  ExportCi() {
    platform::Connection& c = app.cnx();
    fx::employeur(c);
    fx::Entete e;
    // Blanks around the agency label; the header record is expected to carry it trimmed, as
    // AmountsWithThePointWhenTheLocaleUsesIt shows.
    e.libelleAgence = QStringLiteral(" AGENCE CENTRE  ");
    fx::entete(c, e);
    // The first line's employee, whose name ends with a blank.
    c.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction) "
                             "values (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("850123567812"), 1, QStringLiteral("BENALI "), QStringLiteral("AHMED"),
               QStringLiteral("1985-06-15"), QStringLiteral("MACON"), QStringLiteral("0712")});
    // An accented name that Windows-1252 can hold, and an empty IdFonction; the second line's
    // record ends with "0000" for it.
    c.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction) "
                             "values (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("870000000333"), 1, QStringLiteral("CHÉRIF"), QStringLiteral("ZOHRA"),
               QStringLiteral("1990-02-02"), QStringLiteral("PLOMBIER"), QStringLiteral("")});
    fx::Ligne l1;
    fx::ligne(c, l1);
    fx::Ligne l2;
    l2.numero = QStringLiteral("870000000333");
    // A later hire, fewer hours and a salary with three decimals, which the file keeps as 40.067.
    l2.embauche = QDate(2008, 6, 1);
    l2.heures = 10;
    l2.salaire = 40.067;
    l2.indemnite = 300.5;
    fx::ligne(c, l2);
    // Requeried so the main window's header recordset includes the header just inserted; entete()
    // reads its current record.
    app.main().rs_EntCi.requery();
  }
  // Reads the export's header values from the current record of the main window's header
  // recordset.
  ci::EnteteExport entete() { return ci::LireEnteteExport(app.main().rs_EntCi); }
  // The header window, with the export's check box as asked.
  FrmEntCi* fenetre(bool cheminFige) {
    // Opens the header window through its menu action, as the user would.
    app.main().item(QStringLiteral("wTraitCi"))->trigger();
    auto* f = qobject_cast<FrmEntCi*>(app.main().fenetre(QStringLiteral("FrmEntCi")));
    EXPECT_NE(f, nullptr);
    // Checked: the file goes under a fixed name in the export folder. Unchecked: a save dialog is
    // asked for, as the tests below show.
    f->chkChemin->setChecked(cheminFige);
    choisir(f);
    return f;
  }
  // A click on a cell of the first header.
  static void choisir(FrmEntCi* f) { f->DataGrid1->setCurrentIndex(f->DataGrid1->model()->index(0, 2)); }
  QString dossierExport() const { return QDir(app.folder()).filePath(QStringLiteral("expor")); }

  // Declared before app, so the comma is set before the program starts and is reset only after the
  // program is destroyed.
  Separateur virgule{QLatin1Char(',')};
  StartedApp app;
};

TEST_F(ExportCi, SmallDeclarationByteForByte) {
  // The whole content is built first; an empty erreur means every check passed.
  const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), entete());
  ASSERT_TRUE(c.erreur.isEmpty()) << c.erreur.toStdString();
  QTemporaryDir dir;
  const QString chemin = dir.filePath(QStringLiteral("f.txt"));
  QString erreur;
  // Written through the common writer and compared byte for byte with the stored expected file.
  ASSERT_TRUE(common::ecrireExport(chemin, c.lignes, &erreur));
  EXPECT_EQ(lire(chemin), lire(QStringLiteral(DAS_TEST_DATA "/ci_export_small.txt")));
}

TEST_F(ExportCi, AmountsWithThePointWhenTheLocaleUsesIt) {
  // Overrides the fixture's comma for this test only.
  Separateur point{QLatin1Char('.')};
  const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), entete());
  EXPECT_EQ(c.lignes.value(1), QStringLiteral("123456780000000001;05/01/2009;08/01/2009;3000.5;2;780.13;366.36;11.25;"
                                              "40;00100123000001234577;AGENCE CENTRE;021000000;"));
  EXPECT_TRUE(c.lignes.value(3).endsWith(QStringLiteral(";10;40.067;300.5;0000;")));
}

TEST_F(ExportCi, EveryAmountIsItsDefaultTextAndEveryDateItsDayMonthYear) {
  // Amounts as the currency columns hold them, and one beyond their usual
  // range; one hire date kept as typed text rather than as the database's.
  const double montants[] = {0.0001, 12345.6789, -3.5, 0.3, 999999999.9999, 123456789012.5, 2700, 40.067};
  const int n = int(std::size(montants));
  app.cnx().execute(QStringLiteral("delete from Detail_CI"));
  app.cnx().execute(QStringLiteral("delete from salarie"));
  // One employee row per amount, numbered 1 to n by cpt_z, each with its own line; hours go down
  // from 0, so negative values reach the file.
  for (int k = 0; k < n; ++k) {
    app.cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss) values "
                                     "('850123567812', ?, 'BENALI', 'AHMED', '1985-06-15')"),
                      {k + 1});
    fx::Ligne l;
    l.cpt = k + 1;
    l.heures = -k;
    // The salary is the amount times three, rounded by CCur, so the expected text is computed the
    // same way.
    l.salaire = vb::CCur(montants[k] * 3);
    l.indemnite = montants[k];
    fx::ligne(app.cnx(), l);
  }
  app.cnx().execute(QStringLiteral("update Detail_CI set Date_embauche = '01/03/2005' where Cpt_z = 1"));
  const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), entete());
  ASSERT_TRUE(c.erreur.isEmpty()) << c.erreur.toStdString();
  ASSERT_EQ(c.lignes.size(), 2 + n);
  for (int k = 0; k < n; ++k) {
    const QStringList champs = c.lignes[2 + k].split(QLatin1Char(';'));
    EXPECT_EQ(champs[5], QStringLiteral("01/03/2005"));
    EXPECT_EQ(champs[8], QString::number(-k));
    EXPECT_EQ(champs[9], vb::CStr(vb::CCur(montants[k] * 3))) << montants[k];
    EXPECT_EQ(champs[10], vb::CStr(montants[k])) << montants[k];
  }
}

TEST_F(ExportCi, FixedFolderNameWithABlankAndTheSuccessMessage) {
  // Fixed name: no dialog is asked, and the file lands in the export folder with a blank before
  // the extension.
  FrmEntCi* f = fenetre(true);
  f->cmdexpor->click();
  const QString chemin = QDir(dossierExport()).filePath(QStringLiteral("123456780000000001_CI .txt"));
  EXPECT_EQ(lire(chemin), lire(QStringLiteral(DAS_TEST_DATA "/ci_export_small.txt")));
  // Exactly one information box, naming the path with native separators.
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text,
            QStringLiteral("Fichier Liste Nominative exportée avec succès vers ") + QDir::toNativeSeparators(chemin));
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  // Rs_LnCi now holds the exported declaration's lines.
  EXPECT_EQ(app.main().Rs_LnCi.recordCount(), 2);
  EXPECT_EQ(app.main().Rs_LnCi.fieldNames().first(), QStringLiteral("N_SecSoc"));
}

TEST_F(ExportCi, TheDialogProposesTheNameWithoutBlankAndACancelWritesNothing) {
  FrmEntCi* f = fenetre(false);
  f->cmdexpor->click();  // cancelled
  // The dialog is asked once, with the name without a blank; its cancel leaves no message and no
  // file.
  ASSERT_EQ(app.ui().fileRequests.size(), 1);
  EXPECT_EQ(app.ui().fileRequests[0].fileName, QStringLiteral("123456780000000001_CI.txt"));
  EXPECT_TRUE(app.ui().messages.isEmpty());
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());

  QTemporaryDir dir;
  // Saved under the name proposed (a name the fund refuses is refused: see test_exports_validate).
  const QString chemin = dir.filePath(QStringLiteral("123456780000000001_CI.txt"));
  // The next dialogs answer with this path, where the same bytes as the fixed-folder export are
  // written.
  app.ui().saveWith(chemin);
  f->cmdexpor->click();
  EXPECT_EQ(lire(chemin), lire(QStringLiteral(DAS_TEST_DATA "/ci_export_small.txt")));
  // An empty answer: the click ends with the single text "Nom de fichier incorrect".
  app.ui().saveWith(QString());
  app.ui().clear();
  f->cmdexpor->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Nom de fichier incorrect")});
}

TEST_F(ExportCi, AnEarlierFileIsReplacedWholeOrKeptWhole) {
  const QString chemin = QDir(dossierExport()).filePath(QStringLiteral("123456780000000001_CI .txt"));
  {
    QFile ancien(chemin);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    // 5000 bytes, longer than the export, so any leftover of the old content would show in the
    // comparison.
    ancien.write(QByteArray(5000, 'x'));
  }
  FrmEntCi* f = fenetre(true);
  f->cmdexpor->click();
  EXPECT_EQ(lire(chemin), lire(QStringLiteral(DAS_TEST_DATA "/ci_export_small.txt")));

  // A name that cannot be written in the file: the earlier file stays as it was.
  app.cnx().execute(QStringLiteral("update salarie set prenom = ? where cpt_z = 1 and num_salarie = ?"),
                    {QStringLiteral("Łukasz"), QStringLiteral("870000000333")});
  app.ui().clear();
  // Ł cannot be written in Windows-1252. The one box names the field and the employee, the earlier
  // export stays byte for byte, and it is the only file left in the folder.
  f->cmdexpor->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Abandon de la génération du fichier"));
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("prenom")));
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("870000000333")));
  EXPECT_EQ(lire(chemin), lire(QStringLiteral(DAS_TEST_DATA "/ci_export_small.txt")));
  EXPECT_EQ(QDir(dossierExport()).entryList(QDir::Files), QStringList{QStringLiteral("123456780000000001_CI .txt")});
}

TEST_F(ExportCi, ALineWhoseEmployeeIsGoneStopsTheExport) {
  // The second line's employee is removed while its line stays.
  app.cnx().execute(QStringLiteral("delete from salarie where num_salarie = ?"), {QStringLiteral("870000000333")});
  const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), entete());
  // No line at all is produced, and the error names the missing employee.
  EXPECT_TRUE(c.lignes.isEmpty()) << c.lignes.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(c.erreur.contains(QStringLiteral("870000000333"))) << c.erreur.toStdString();
  FrmEntCi* f = fenetre(true);
  f->cmdexpor->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  // The window shows that same text and writes nothing.
  EXPECT_EQ(app.ui().messages[0].text, c.erreur);
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportCi, AHeaderTextOutsideTheCodePageNamesTheField) {
  // The label holds letters Windows-1252 cannot encode; the error names the column and says it is
  // in the header.
  app.cnx().execute(QStringLiteral("update Entete_CI set LibAgBnq = ?"), {QStringLiteral("AGENCE ŁÓDŹ")});
  app.main().rs_EntCi.requery();
  const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), entete());
  EXPECT_TRUE(c.lignes.isEmpty());
  EXPECT_TRUE(c.erreur.contains(QStringLiteral("LibAgBnq")));
  EXPECT_TRUE(c.erreur.contains(QStringLiteral("entête")));
}

TEST_F(ExportCi, AValueTheFileNeedsAndTheRowHasNotIsNamed) {
  // A required header value set to null makes building the content throw a VbError whose
  // description names HTS.
  app.cnx().execute(QStringLiteral("update Entete_CI set HTS = null"));
  app.main().rs_EntCi.requery();
  try {
    ci::ContenuFichier(app.cnx(), entete());
    ADD_FAILURE() << "no failure";
  } catch (const platform::VbError& e) {
    EXPECT_TRUE(e.description().contains(QStringLiteral("HTS"))) << e.description().toStdString();
  }
  // HTS is restored first, so the second failure can only come from the line's null Date_reprise;
  // the description names the column and the employee.
  app.cnx().execute(QStringLiteral("update Entete_CI set HTS = 40"));
  app.cnx().execute(QStringLiteral("update Detail_CI set Date_reprise = null where N_SecSoc = '870000000333'"));
  app.main().rs_EntCi.requery();
  try {
    ci::ContenuFichier(app.cnx(), entete());
    ADD_FAILURE() << "no failure";
  } catch (const platform::VbError& e) {
    EXPECT_TRUE(e.description().contains(QStringLiteral("Date_reprise du salarié 870000000333")))
        << e.description().toStdString();
  }
}

TEST_F(ExportCi, AReferenceThatCannotNameAFileIsRefused) {
  // A reference holding a path; the lines get it too, so the header keeps its two lines.
  app.cnx().execute(QStringLiteral("update Entete_CI set N_Identifiant = ?"), {QStringLiteral("12345678/../x")});
  app.cnx().execute(QStringLiteral("update Detail_CI set N_Identif = ?"), {QStringLiteral("12345678/../x")});
  FrmEntCi* f = fenetre(true);
  // The window is already open, so the recordset is requeried and the first row clicked again
  // before the export.
  app.main().rs_EntCi.requery();
  choisir(f);
  f->cmdexpor->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Abandon de la génération du fichier"));
  // The export is refused with one box: nothing in the export folder, and no file starting with x
  // in the program's folder.
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(app.folder()).entryList({QStringLiteral("x*")}, QDir::Files).isEmpty());
}

// One refusal: a SET clause applied to Entete_CI, then the text and title of the single warning
// expected.
struct CasRefus {
  const char* nom;
  const char* miseAJour;  // on Entete_CI
  const char* message;
  const char* titre;
};
void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

// The first account differs from the fixture's only in its last digit. The last two cases break
// the totals: 3000.49 against the lines' 2700 + 300.5 = 3000.5, and 3 employees against 2 lines.
// Those two carry a title of their own.
const CasRefus kCasRefus[] = {
    {"NoAccount", "NCompteBnq = null", " Veuillez saisir le numéro de compte bancaire SVP !",
     "Abandon de la génération du fichier"},
    {"AccountKeyWrong", "NCompteBnq = '00100123000001234578'", " Numèro de compte bancaire incorrecte  SVP !",
     "Abandon de la génération du fichier"},
    {"AccountOfZeros", "NCompteBnq = '00000000000000000000'", " Numèro de compte bancaire incorrecte  SVP !",
     "Abandon de la génération du fichier"},
    // What the fund's check of the header refuses (older data), named.
    {"AccountBeginning007", "NCompteBnq = '00717611456600904168'",
     "Le numéro de compte bancaire de l'entête (NCompteBnq) « 00717611456600904168 » est refusé par le contrôle de la "
     "VELMORANT : Numéro de compte bancaire erroné, veuillez le corriger, afin que l'on puisse effectuer le paiement "
     "SVP\r\nCorrigez-le par « Modifier Entête » SVP.",
     "Abandon de la génération du fichier"},
    {"AccountOf21Digits", "NCompteBnq = '001001230000012345771'",
     "Le numéro de compte bancaire de l'entête (NCompteBnq) « 001001230000012345771 » est refusé par le contrôle de "
     "la VELMORANT : Numéro de compte bancaire erroné, veuillez le corriger, afin que l'on puisse effectuer le "
     "paiement SVP\r\nCorrigez-le par « Modifier Entête » SVP.",
     "Abandon de la génération du fichier"},
    {"NoAgency", "LibAgBnq = null", "libellé agence bancaire non saisi SVP !", "Abandon de la génération du fichier"},
    {"BlankAgency", "LibAgBnq = '   '", "libellé agence bancaire vide SVP !", "Abandon de la génération du fichier"},
    {"NoTelephone", "Telephone = null",
     "Veuillez saisir votre numéro de telephone au niveau du masque affiliation employeur SVP !",
     "Abandon de la génération du fichier"},
    {"BlankTelephone", "Telephone = ' '",
     "Veuillez saisir votre numéro de telephone au niveau du masque affiliation employeur SVP !",
     "Abandon de la génération du fichier"},
    {"AmountOffByACent", "Montant_Indemnise = 3000.49",
     "La somme des montants brut déclarés ou le nombre d'employé saisis dans l'en-tête ne correspondent pas aux "
     "sommes calculées sur les lignes de cette déclaration CI.\r\nVerifiez vos lignes CI   SVP  !!!!",
     " Intérruption de génération du Bordereau de paiement"},
    {"HeadcountOff", "Effect_Mis_arret = 3",
     "La somme des montants brut déclarés ou le nombre d'employé saisis dans l'en-tête ne correspondent pas aux "
     "sommes calculées sur les lignes de cette déclaration CI.\r\nVerifiez vos lignes CI   SVP  !!!!",
     " Intérruption de génération du Bordereau de paiement"},
};

// Each case runs on a fresh ExportCi fixture.
class ExportRefuse : public ExportCi, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(ExportRefuse, StopsBeforeAnythingIsWritten) {
  const CasRefus& c = GetParam();
  // The clause is appended as it stands, then the header recordset is requeried so the window sees
  // it.
  app.cnx().execute(QStringLiteral("update Entete_CI set ") + QString::fromLatin1(c.miseAJour));
  app.main().rs_EntCi.requery();
  FrmEntCi* f = fenetre(true);
  f->cmdexpor->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text, QString::fromUtf8(c.message));
  EXPECT_EQ(app.ui().messages[0].title, QString::fromUtf8(c.titre));
  // A warning, with the export folder still empty.
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());
}

// Each case is named after its nom field.
INSTANTIATE_TEST_SUITE_P(Controles, ExportRefuse, ::testing::ValuesIn(kCasRefus),
                         [](const auto& info) { return std::string(info.param.nom); });

// The declared values are compared with the lines as they are at export
// time: computed totals never stored, or left behind, do not matter.
TEST_F(ExportCi, StoredComputedTotalsAreNotRead) {
  FrmEntCi* f = fenetre(true);
  const QString chemin = QDir(dossierExport()).filePath(QStringLiteral("123456780000000001_CI .txt"));
  // Stored computed totals that are either null or wrong; the export still writes the expected
  // file each time.
  for (const char* sql : {"update Entete_CI set sum_calc = null, total_calc = null",
                          "update Entete_CI set sum_calc = 1, total_calc = 9"}) {
    app.cnx().execute(QString::fromLatin1(sql));
    app.main().rs_EntCi.requery();
    choisir(f);
    app.ui().clear();
    // The previous pass's file is removed, so each comparison checks a file written by this pass.
    QFile::remove(chemin);
    f->cmdexpor->click();
    EXPECT_EQ(lire(chemin), lire(QStringLiteral(DAS_TEST_DATA "/ci_export_small.txt"))) << sql;
    ASSERT_EQ(app.ui().messages.size(), 1) << sql;
    EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information) << sql;
  }
  // A line added without the header being updated: the declared values no longer agree.
  app.cnx().execute(QStringLiteral("update Detail_CI set Mt_Indemnise = 300.25 where N_SecSoc = '870000000333'"));
  // The second line now declares 300.25, so the lines give 3000.25 against the header's 3000.5.
  // The lines are read at export time without any requery, and the totals title is expected.
  app.ui().clear();
  f->cmdexpor->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral(" Intérruption de génération du Bordereau de paiement"));
}

// ";" and line breaks in the texts of a record: written as "," and a blank,
// so that every record keeps its 12 fields.
TEST_F(ExportCi, ASemicolonOrALineBreakInATextKeepsTheFields) {
  // ";" becomes "," and the CR LF pair becomes one blank, so the profession is written PLOM
  // BIER,CHEF.
  app.cnx().execute(QStringLiteral("update salarie set nom = ?, profes = ? where num_salarie = '870000000333'"),
                    {QStringLiteral("CHÉ;RIF"), QStringLiteral("PLOM\r\nBIER;CHEF")});
  app.cnx().execute(QStringLiteral("update Entete_CI set LibAgBnq = 'AGENCE; CENTRE'"));
  app.main().rs_EntCi.requery();
  const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), entete());
  ASSERT_EQ(c.lignes.size(), 4) << c.erreur.toStdString();
  // Records 1 and 3 keep 12 semicolons each.
  EXPECT_EQ(c.lignes[1].count(u';'), 12);
  EXPECT_TRUE(c.lignes[1].contains(QStringLiteral(";AGENCE, CENTRE;")));
  EXPECT_EQ(c.lignes[3].count(u';'), 12);
  EXPECT_TRUE(c.lignes[3].startsWith(QStringLiteral("870000000333;CHÉ,RIF;ZOHRA;02/02/1990;PLOM BIER,CHEF;")))
      << c.lignes[3].toStdString();
}

// The fund's check refuses the file: one box naming the line, no dialog,
// and an earlier file stays as it was.
TEST_F(ExportCi, AFileTheFundRefusesLeavesThePreviousOneWhole) {
  const QString chemin = QDir(dossierExport()).filePath(QStringLiteral("123456780000000001_CI .txt"));
  {
    QFile ancien(chemin);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    // 500 bytes of x, which must still be there after the refusal.
    ancien.write(QByteArray(500, 'x'));
  }
  // A null profession is a blocking rejection by the fund's check; the message numbers the line
  // and names the employee.
  app.cnx().execute(QStringLiteral("update salarie set profes = null where num_salarie = '870000000333'"));
  // Dialog mode, yet no dialog is asked, because the check comes before it.
  FrmEntCi* f = fenetre(false);
  f->cmdexpor->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text,
            QStringLiteral("Le contrôle de la VELMORANT rejette 1 ligne de cette déclaration CI (rejet bloquant) : le "
                           "fichier n'a pas été écrit.\r\n\r\nLigne 2 - salarié 870000000333 CHÉRIF ZOHRA : Profession "
                           "est Vide\r\n\r\nCorrigez ces lignes avant d'exporter à nouveau."))
      << app.ui().messages[0].text.toStdString();
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Abandon de la génération du fichier"));
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_EQ(lire(chemin), QByteArray(500, 'x'));
}

// A damaged page among the declaration's lines: the export stops with the
// common error box and writes nothing.
TEST_F(ExportCi, ADamagedPageOfTheLinesStopsTheExportAndWritesNothing) {
  platform::Connection& c = app.cnx();
  // 1500 more copies of the default line, with cpt_z from 2, in one transaction.
  c.beginTrans();
  for (int i = 0; i < 1500; ++i) {
    fx::Ligne l;
    l.cpt = i + 2;
    fx::ligne(c, l);
  }
  c.commitTrans();
  // The helper must report having damaged a page of Detail_CI.
  ASSERT_GT(testing_support::endommagerPage(c.path(), QStringLiteral("Detail_CI")), 0);
  FrmEntCi* f = fenetre(true);
  f->cmdexpor->click();
  // The last box begins with the common damaged-database text, and the folder stays empty.
  ASSERT_FALSE(app.ui().messages.isEmpty());
  EXPECT_TRUE(app.ui().messages.last().text.startsWith(QStringLiteral("La base de données est endommagée")))
      << app.ui().messages.last().text.toStdString();
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());
}

// A long declaration shows its progress; "Annuler" stops it before anything
// is asked or written.
TEST_F(ExportCi, AStopInTheMiddleOfTheLinesWritesNoFile) {
  platform::Connection& c = app.cnx();
  c.beginTrans();
  for (int i = 0; i < 1500; ++i) {
    // Each extra line gets its employee row and a zero indemnity, so the amounts still add up to
    // 3000.5.
    c.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction) "
                             "values (?, ?, 'NOM', 'PRENOM', '1985-06-15', 'MACON', '0712')"),
              {QStringLiteral("850123567812"), i + 2});
    fx::Ligne l;
    l.cpt = i + 2;
    l.indemnite = 0;
    fx::ligne(c, l);
  }
  // Headcount 1502 is the fixture's 2 lines plus 1500, so the totals checks pass and the export
  // reaches the lines.
  c.execute(QStringLiteral("update Entete_CI set Effect_Mis_arret = 1502"));
  c.commitTrans();
  app.main().rs_EntCi.requery();
  // The progress window stops at its third update, which the expected text places at 768 lines
  // read.
  app.ui().stopProgressAt(3);
  FrmEntCi* f = fenetre(true);
  f->cmdexpor->click();
  ASSERT_TRUE(app.ui().progressStopped) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(app.ui().progressTexts.last(), QStringLiteral("Lecture des lignes : 768 lignes lues"));
  // The only text is the common stop message; no dialog is asked and no file is written.
  EXPECT_EQ(app.ui().texts(), QStringList{common::kExportationArretee});
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());
}

// The progress window is the command's from its first check: "Annuler" while
// the totals are read stops there, with one box, nothing asked or written,
// the database as it was.
TEST_F(ExportCi, AStopDuringTheChecksBeforeTheLinesWritesNoFile) {
  platform::Connection& c = app.cnx();
  c.beginTrans();
  // 5000 more lines, so the totals check reports progress (4096 lines read) before it ends.
  for (int i = 0; i < 5000; ++i) {
    fx::Ligne l;
    l.cpt = i + 2;
    fx::ligne(c, l);
  }
  c.commitTrans();
  app.main().rs_EntCi.requery();
  FrmEntCi* f = fenetre(true);
  // A snapshot of the database file's content, compared after the stop to show nothing changed.
  const QString avant = testing_support::contenuBase(c.path());
  // Stop at the first progress update.
  app.ui().stopProgressAt(1);
  f->cmdexpor->click();
  ASSERT_TRUE(app.ui().progressStopped);
  // One progress window titled "Exportation CI", opened by the command for its checks.
  ASSERT_EQ(app.ui().progressRequests.size(), 1);
  EXPECT_EQ(app.ui().progressRequests[0].title, QStringLiteral("Exportation CI"));
  EXPECT_EQ(app.ui().progressTexts, QStringList{QStringLiteral("Contrôle des totaux : 4096 lignes lues")});
  EXPECT_EQ(app.ui().texts(), QStringList{common::kExportationArretee});
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_TRUE(QDir(dossierExport()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(testing_support::contenuBase(c.path()), avant);
}

TEST(ExportNames, ReferenceTrimmedThenTheSuffix) {
  // Blanks on both sides are trimmed; the fixed name then adds "_CI .txt" and the proposed one
  // adds "_CI.txt".
  EXPECT_EQ(ci::NomFichierFixe(QStringLiteral(" 123456781234 ")), QStringLiteral("123456781234_CI .txt"));
  EXPECT_EQ(ci::NomFichierPropose(QStringLiteral("123456781234  ")), QStringLiteral("123456781234_CI.txt"));
}

}  // namespace
