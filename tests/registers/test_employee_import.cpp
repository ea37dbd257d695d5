// The employees file import: the fixed columns, the window's counts and
// messages, the employees already known, and the rollback of a failed file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/importation.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "registers/employee_import.h"
#include "registers/frm_imp_sal.h"
#include "support/damaged_page.h"
#include "support/db_snapshot.h"
#include "support/started_app.h"
#include "tests/registers/employee_rows.h"

using testing_support::StartedApp;
namespace rows = employee_rows;

namespace {

// Builds the path of a data file under the directory given by DAS_TEST_DATA.
QString donnee(const char* nom) { return QStringLiteral(DAS_TEST_DATA "/") + QString::fromLatin1(nom); }

const QString kEchec = QStringLiteral("Fichier incorrect! Importation échouée!!");
const QString kSucces = QStringLiteral("Lecture Du Fichier Effectuée Avec Succès !  Résultat Affiché !");
// The trade name is shown padded to 40 characters, the width of its field in the file, between
// CRLF line breaks.
const QString kMessageEmployeur = QStringLiteral("Employeur: 12345678\r\n") +
                                  QStringLiteral("SARL BATIMENT DU SUD").leftJustified(40) +
                                  QStringLiteral("\r\najouté.");

// champFixe counts the start from 1. In "AB  XY  Z", start 3 with length 5 takes "  XY ", which is
// trimmed to "XY" and padded back to "XY   ". A start past the end gives only blanks. A leading
// tab is kept rather than trimmed.
TEST(LigneSalarie, FieldsAreCutTrimmedAndBlankFilled) {
  const struct {
    const char* nom;
    QString ligne;
    int debut, longueur;
    QString attendu;
  } cas[] = {
      {"au_milieu", QStringLiteral("AB  XY  Z"), 3, 5, QStringLiteral("XY   ")},
      {"apres_la_fin", QStringLiteral("ABC"), 5, 4, QStringLiteral("    ")},
      {"a_cheval_sur_la_fin", QStringLiteral("ABC DE"), 4, 10, QStringLiteral("DE        ")},
      {"tabulation_gardee", QStringLiteral("\tA "), 1, 3, QStringLiteral("\tA ")},
  };
  for (const auto& c : cas) EXPECT_EQ(champFixe(c.ligne, c.debut, c.longueur), c.attendu) << c.nom;

  platform::TextReader r;
  ASSERT_TRUE(r.open(donnee("employees_three_one_known.txt")));
  // The first line is skipped, the second is read as the employer, the third is skipped, and the
  // fourth is read as an employee.
  r.readLine();
  const EmployeurFichier e = lireEmployeur(r.readLine());
  EXPECT_EQ(e.numEmp, QStringLiteral("12345678"));
  EXPECT_EQ(e.adresse, QStringLiteral("ZONE INDUSTRIELLE OUARGLA").leftJustified(40));
  r.readLine();
  const auto s = lireSalarie(r.readLine());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->numSalarie, QStringLiteral("860222333444"));
  // Text fields keep their full width: the name is padded to 15 and the profession to 20. The date
  // is parsed into a QDate.
  EXPECT_EQ(s->nom, QStringLiteral("KACI").leftJustified(15));
  EXPECT_EQ(s->sf, QStringLiteral("C"));
  EXPECT_EQ(s->dateNaiss, QDate(1986, 2, 1));
  EXPECT_EQ(s->profes, QStringLiteral("COFFREUR").leftJustified(20));
  EXPECT_EQ(s->cPostal, QStringLiteral("09000"));
  EXPECT_EQ(s->presume, QStringLiteral("O"));
  EXPECT_EQ(s->etranger, QStringLiteral("N"));
  // The employee layout is a 12-digit number, a name of 15, a first name of 15, one character,
  // then the date as dd/MM/yyyy. A blank date, an impossible date or an ISO date each make
  // lireSalarie return nothing.
  for (const char* date : {"          ", "31/02/1985", "1985-06-15"})
    EXPECT_FALSE(lireSalarie(QStringLiteral("850123567812BENALI         AHMED          M") + QString::fromLatin1(date)))
        << date;
}

// Drives the real import window. ouvrir() triggers the menu item and fetches the window it opened.
// importer() scripts the file dialog to return the path, then presses the import button. comptes()
// reads the added, ignored and total labels.
class ImportSalariesTest : public ::testing::Test {
 protected:
  FrmImpSal* ouvrir() {
    app.main().item(QStringLiteral("wImpFichSal"))->trigger();
    auto* f = qobject_cast<FrmImpSal*>(app.main().fenetre(QStringLiteral("FrmImpSal")));
    EXPECT_NE(f, nullptr);
    return f;
  }
  void importer(FrmImpSal* f, const QString& chemin) {
    app.ui().openWith(chemin);
    f->CmdImport->click();
  }
  int salaries() { return rows::nombre(app.cnx(), QStringLiteral("salarie")); }
  int employeurs() { return rows::nombre(app.cnx(), QStringLiteral("employeur")); }
  QStringList comptes(FrmImpSal* f) { return {f->LabSalAdd->text(), f->LabSalIgn->text(), f->LabTot->text()}; }

  StartedApp app;
};

// Opening shows exactly one modal window with three empty count labels. Command1 unloads it.
TEST_F(ImportSalariesTest, OpensModallyWithEmptyCounts) {
  FrmImpSal* f = ouvrir();
  ASSERT_EQ(app.ui().modalShown.size(), 1);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Importation de salariés"));
  EXPECT_EQ(comptes(f), (QStringList{QString(), QString(), QString()}));
  f->Command1->click();
  EXPECT_TRUE(f->isUnloaded());
}

// One employee of the file is already stored with cpt 3 and the name "DEJA LA". A year row exists
// and wdas starts disabled, so the test can see the import enable it.
TEST_F(ImportSalariesTest, AddsTheNewEmployerAndTheUnknownEmployees) {
  rows::Ligne connu;
  connu.num = QStringLiteral("860222333444");
  connu.cpt = 3;
  connu.nom = QStringLiteral("DEJA LA");
  rows::ajouter(app.cnx(), connu);
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2025, '2024/2025')"));
  app.main().rs_annee.requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(false);

  FrmImpSal* f = ouvrir();
  importer(f, donnee("employees_three_one_known.txt"));
  EXPECT_EQ(app.ui().texts(), (QStringList{kMessageEmployeur, kSucces}));
  EXPECT_EQ(app.ui().messages.first().icon, platform::Icon::Information);
  // The counts are 2 added, 1 ignored and 3 read. The known row keeps its name, only the two new
  // rows get cpt_z 1, a date is stored as ISO text, and a bank account left empty is stored as
  // NULL.
  EXPECT_EQ(comptes(f), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
  EXPECT_TRUE(app.main().item(QStringLiteral("wdas"))->isEnabled());
  EXPECT_TRUE(f->CmdImport->isEnabled());
  EXPECT_TRUE(f->ProgressBar1->isHidden());

  EXPECT_EQ(employeurs(), 1);
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select tel from employeur")).toString(), QString());
  EXPECT_EQ(salaries(), 3);
  EXPECT_EQ(app.main().rs_sal.recordCount(), 3);
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select nom from salarie where Num_Salarie = '860222333444'")).toString(),
            QStringLiteral("DEJA LA"));
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select count(*) from salarie where cpt_z = 1")).toInt(), 2);
  EXPECT_EQ(
      app.cnx().scalar(QStringLiteral("select date_naiss from salarie where Num_Salarie = '870333444555'")).toString(),
      QStringLiteral("1987-12-31"));
  EXPECT_TRUE(
      app.cnx().scalar(QStringLiteral("select num_cpt_banc from salarie where Num_Salarie = '870333444555'")).isNull());

  // The same file again: the employer is known, every employee is skipped.
  app.ui().clear();
  // On the second run the employer is already stored, so the box announcing it is gone and all
  // three employees count as ignored.
  importer(f, donnee("employees_three_one_known.txt"));
  EXPECT_EQ(app.ui().texts(), QStringList{kSucces});
  EXPECT_EQ(comptes(f), (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("3")}));
  EXPECT_EQ(salaries(), 3);
}

// The box about the new employer waits for the clerk with the import
// committed: another copy can take the whole file meanwhile.
TEST_F(ImportSalariesTest, TheNewEmployersBoxWaitsWithTheFileFree) {
  QStringList libre;
  // Each time a box is shown, a second connection tries to take the file exclusively. The text of
  // the box is recorded only when that succeeds, that is, when the import holds no open
  // transaction while the box waits for an answer.
  app.ui().onMessage = [&](const platform::MessageRequest& r) {
    platform::Connection autre;
    autre.open(app.cnx().path());
    try {
      autre.execute(QStringLiteral("begin exclusive"));
      autre.execute(QStringLiteral("rollback"));
      libre << r.text;
    } catch (const std::exception&) {
    }
  };
  FrmImpSal* f = ouvrir();
  importer(f, donnee("employees_three_one_known.txt"));
  // Reset so that later boxes are not probed.
  app.ui().onMessage = nullptr;
  EXPECT_EQ(app.ui().texts(), (QStringList{kMessageEmployeur, kSucces}));
  EXPECT_EQ(libre, (QStringList{kMessageEmployeur, kSucces}));
  EXPECT_EQ(employeurs(), 1);
  EXPECT_EQ(salaries(), 3);
}

// A file whose employer is new but whose import fails adds no employer: no
// box says it was added.
TEST_F(ImportSalariesTest, AFailedImportDoesNotAnnounceTheEmployer) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("salaries.txt"));
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testing_support::fichierSalaries("12345678", 3));
  }
  platform::Connection autre;
  autre.open(app.cnx().path());
  // The other connection locks the database for the whole import, so the import fails. Its
  // rollback is needed so that employeurs() can read afterwards.
  autre.execute(QStringLiteral("begin exclusive"));
  FrmImpSal* f = ouvrir();
  importer(f, fichier);
  autre.execute(QStringLiteral("rollback"));
  ASSERT_EQ(app.ui().texts().size(), 1) << app.ui().texts().join(u'|').toStdString();
  EXPECT_FALSE(app.ui().texts()[0].contains(QStringLiteral("ajouté")));
  EXPECT_EQ(employeurs(), 0);
}

// A stored row with the number 000000000000 and a stored employer 12345678 named CONNU. The import
// must leave that name as it is and show no box about the employer.
TEST_F(ImportSalariesTest, SkipsKnownNumbersAndTakesShortLines) {
  rows::Ligne sansNumero;
  sansNumero.num = QStringLiteral("000000000000");
  sansNumero.cpt = 4;
  rows::ajouter(app.cnx(), sansNumero);
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc) values ('12345678', 'CONNU')"));
  FrmImpSal* f = ouvrir();

  importer(f, donnee("employees_same_number_twice.txt"));
  EXPECT_EQ(app.ui().texts(), QStringList{kSucces});
  // This file gives 1 added and 2 ignored out of 3 lines.
  EXPECT_EQ(comptes(f), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select rais_soc from employeur")).toString(), QStringLiteral("CONNU"));

  app.ui().clear();
  importer(f, donnee("employees_short_lines.txt"));
  // The short lines still go in. Fields past the end of a line are stored as blanks to their full
  // width: 40 for the place of birth and 50 for the town.
  EXPECT_EQ(comptes(f), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(
      app.cnx().scalar(QStringLiteral("select lieu_naiss from salarie where Num_Salarie = '860222333444'")).toString(),
      QStringLiteral("BLIDA").leftJustified(40));
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select ville from salarie where Num_Salarie = '860222333444'")).toString(),
            QString(50, QLatin1Char(' ')));
}

// Files that are refused: nothing written, the counts left as they were.
struct CasRefus {
  const char* fichier;
  // The new employer was read and added before the failure: rolled back with
  // the rest, it is never announced (the box would say it was added).
  bool employeurLu;
};
// Lets gtest print the file name of a case instead of its bytes.
void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.fichier; }

class FichierRefuseTest : public ImportSalariesTest, public ::testing::WithParamInterface<CasRefus> {};

// Each refused file shows one warning box only, and leaves no employer or employee and no open
// transaction. wdas stays disabled, and the count label keeps the "7" set beforehand. A good file
// imported afterwards proves the connection is usable again.
TEST_P(FichierRefuseTest, RollsEverythingBackAndSaysSo) {
  const CasRefus& c = GetParam();
  app.cnx().execute(QStringLiteral("insert into annee (annee, compagne) values (2025, '2024/2025')"));
  app.main().rs_annee.requery();
  app.main().item(QStringLiteral("wdas"))->setEnabled(false);
  FrmImpSal* f = ouvrir();
  f->LabSalAdd->setText(QStringLiteral("7"));
  importer(f, donnee(c.fichier));
  // The streamed text only marks, in the failure output, the cases where the employer had been
  // read.
  EXPECT_EQ(app.ui().texts(), QStringList{kEchec}) << (c.employeurLu ? "employer read" : "");
  EXPECT_EQ(app.ui().messages.last().icon, platform::Icon::Warning);
  EXPECT_EQ(employeurs(), 0);
  EXPECT_EQ(salaries(), 0);
  EXPECT_EQ(app.main().rs_sal.recordCount(), 0);
  EXPECT_EQ(app.main().rs_emp.recordCount(), 0);
  EXPECT_FALSE(app.main().item(QStringLiteral("wdas"))->isEnabled());
  EXPECT_FALSE(app.cnx().inTransaction());
  EXPECT_EQ(f->LabSalAdd->text(), QStringLiteral("7"));
  EXPECT_TRUE(f->CmdImport->isEnabled());
  EXPECT_TRUE(f->ProgressBar1->isHidden());

  // The connection is usable again: a good file goes in afterwards.
  app.ui().clear();
  importer(f, donnee("employees_three_one_known.txt"));
  EXPECT_EQ(app.ui().texts().last(), kSucces);
  EXPECT_EQ(salaries(), 3);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FichierRefuseTest,
                         ::testing::Values(CasRefus{"employees_bad_magic_trailing_blank.txt", false},
                                           CasRefus{"employees_bad_magic_case.txt", false},
                                           CasRefus{"employees_magic_only.txt", false},
                                           CasRefus{"employees_blank_birth_date.txt", true},
                                           CasRefus{"employees_impossible_date.txt", true},
                                           CasRefus{"employees_missing_file.txt", false}),
                         [](const auto& info) {
                           // Each case is named after its file up to the first '.', for example
                           // "employees_bad_magic_case".
                           QString n = QString::fromLatin1(info.param.fichier);
                           return n.section(QLatin1Char('.'), 0, 0).toStdString();
                         });

// An employer number that is not 8 digits is refused with a message naming
// the file and the line, before the employer is announced or anything written.
TEST_F(ImportSalariesTest, AnEmployerNumberNotOfEightDigitsIsRefused) {
  for (const char* fichier :
       {"employees_employer_path.txt", "employees_employer_nul.txt", "employees_employer_seven_digits.txt"}) {
    app.ui().clear();
    FrmImpSal* f = ouvrir();
    importer(f, donnee(fichier));
    ASSERT_EQ(app.ui().messages.size(), 1) << fichier;
    EXPECT_EQ(app.ui().messages[0].text,
              QStringLiteral("Le numéro employeur de la ligne 2 du fichier « %1 » est incorrect : il doit compter 8 "
                             "chiffres. Importation échouée!!")
                  .arg(donnee(fichier)))
        << fichier;
    EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning) << fichier;
    EXPECT_EQ(employeurs(), 0) << fichier;
    EXPECT_EQ(salaries(), 0) << fichier;
    EXPECT_FALSE(app.cnx().inTransaction()) << fichier;
    EXPECT_TRUE(f->CmdImport->isEnabled()) << fichier;
    f->unload();
  }
}

// A line too long to be a line of text ends the import with a message naming
// the file; nothing stays.
TEST_F(ImportSalariesTest, ALineTooLongIsRefusedNamingTheFile) {
  QTemporaryDir dir;
  const QString chemin = dir.filePath(QStringLiteral("enorme.txt"));
  QFile out(chemin);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  QFile bon(donnee("employees_three_one_known.txt"));
  ASSERT_TRUE(bon.open(QIODevice::ReadOnly));
  out.write(bon.readAll());
  out.write(QByteArray(platform::TextReader::kMaxLineBytes + 10, 'A'));
  out.close();
  FrmImpSal* f = ouvrir();
  importer(f, chemin);
  ASSERT_FALSE(app.ui().texts().isEmpty());
  EXPECT_TRUE(app.ui().texts().last().contains(chemin)) << app.ui().texts().last().toStdString();
  EXPECT_TRUE(app.ui().texts().last().contains(QStringLiteral("ligne 6"))) << app.ui().texts().last().toStdString();
  EXPECT_EQ(employeurs(), 0);
  EXPECT_EQ(salaries(), 0);
  EXPECT_FALSE(app.cnx().inTransaction());
}

// A byte the code page leaves undefined reads as its control character, as
// the fund's machines read it: the file goes in.
TEST_F(ImportSalariesTest, AnUndefinedByteIsReadAsItsControlCharacter) {
  FrmImpSal* f = ouvrir();
  importer(f, donnee("employees_undefined_byte.txt"));
  EXPECT_EQ(app.ui().texts().last(), kSucces);
  // The undefined byte comes through as U+0081 between "AHM" and "D".
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select prenom from salarie")).toString().left(5),
            QStringLiteral("AHM") + QChar(0x81) + QStringLiteral("D"));
}

TEST_F(ImportSalariesTest, CancellingTheDialogChangesNothing) {
  FrmImpSal* f = ouvrir();
  // nullopt scripts a cancelled file dialog. One file request is made and no box is shown.
  app.ui().openWith(std::nullopt);
  f->CmdImport->click();
  EXPECT_TRUE(app.ui().messages.isEmpty());
  EXPECT_EQ(app.ui().fileRequests.size(), 1);
  EXPECT_FALSE(app.cnx().inTransaction());
  EXPECT_TRUE(f->CmdImport->isEnabled());
  EXPECT_EQ(salaries(), 0);
  EXPECT_EQ(employeurs(), 0);
}

TEST_F(ImportSalariesTest, CountsPastTheSixteenBitLimit) {
  QTemporaryDir dir;
  // 33000 lines exceed 32767, the largest signed 16-bit value, so the added count must be held in
  // a wider type to show 33000. Each line is a 12-digit number, a name of "NOM" plus the same
  // number, a first name of 15, "C" and a date.
  QStringList lignes{kEnteteFichierSalaries, QStringLiteral("87654321SARL GRANDE").leftJustified(88)};
  const int n = 33000;
  for (int i = 1; i <= n; ++i)
    lignes << QStringLiteral("%1NOM%2").arg(i, 12, 10, QLatin1Char('0')).arg(i, 12, 10, QLatin1Char('0')) +
                  QStringLiteral("PRENOM         C01/01/1990");
  const QString chemin = dir.filePath(QStringLiteral("grand.txt"));
  ASSERT_TRUE(platform::writeTextLines(chemin, lignes));
  FrmImpSal* f = ouvrir();
  importer(f, chemin);
  EXPECT_EQ(app.ui().texts().last(), kSucces);
  EXPECT_EQ(f->LabSalAdd->text(), QString::number(n));
  EXPECT_EQ(salaries(), n);
}

// The import window is shown modally; the import it runs has the busy
// pointer over the program's windows all the same, at every step.
TEST_F(ImportSalariesTest, ThePointerIsBusyAtEveryStepOfTheImport) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("salaries.txt"));
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testing_support::fichierSalaries("12345678", 3000));
  }
  // The menu item shows the window modally and does not return until it closes, so the import is
  // run from the callback that the scripted UI calls when the window is shown.
  app.ui().onModal([this, &fichier](QWidget* w) {
    auto* f = qobject_cast<FrmImpSal*>(w);
    ASSERT_NE(f, nullptr);
    importer(f, fichier);
  });
  app.main().item(QStringLiteral("wImpFichSal"))->trigger();
  EXPECT_EQ(app.ui().texts().last(), kSucces);
  // Progress advances once per 256 lines: 3000 / 256 = 11 updates. Each of those updates must have
  // been made under the busy pointer.
  ASSERT_EQ(app.ui().progressUpdates, 3000 / 256);
  EXPECT_EQ(app.ui().progressUnderHourglass, app.ui().progressUpdates);
}

// "Annuler" of the progress window pressed in the middle of the employee
// lines of a file whose employer is new: nothing of the file stays in any
// table (the employer included, read on a connection of its own), one box
// says so, the counts keep what they showed; the same file then left to run
// goes in whole.
TEST_F(ImportSalariesTest, AStopInTheMiddleLeavesEveryTableAsItWasAndSaysSoOnce) {
  // 200 employees and a second employer are stored first. The snapshot taken below shows whether a
  // stopped import leaves any trace in any table.
  const QString base = app.cnx().path();
  app.cnx().beginTrans();
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc) values ('87654321', 'SARL AUTRE')"));
  for (int i = 0; i < 200; ++i)
    app.cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom) values (?, 1, 'ANCIEN')"),
                      {QString::number(900000000000LL + i)});
  app.cnx().commitTrans();
  app.main().rs_sal.requery();
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("salaries.txt"));
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testing_support::fichierSalaries("12345678", 3000));
  }
  const QString avant = testing_support::contenuBase(base);

  FrmImpSal* f = ouvrir();
  app.ui().clear();
  // Annuler is pressed at the fifth progress update. That is 5 × 256 = 1280 lines, the count in
  // the last progress text.
  app.ui().stopProgressAt(5);
  importer(f, fichier);
  ASSERT_TRUE(app.ui().progressStopped);
  ASSERT_EQ(app.ui().progressRequests.size(), 1);
  EXPECT_EQ(app.ui().progressRequests[0].title, QStringLiteral("Importation de salariés"));
  EXPECT_EQ(app.ui().progressRequests[0].text, QStringLiteral("Importation du fichier « salaries.txt »"));
  EXPECT_EQ(app.ui().progressTexts.last(), QStringLiteral("Importation des salariés : 1280 lignes lues"));
  // No box about the new employer: it was never committed.
  EXPECT_EQ(app.ui().texts(), QStringList{common::kImportationArretee});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
  EXPECT_FALSE(app.cnx().inTransaction());
  EXPECT_EQ(testing_support::contenuBase(base), avant);
  // The window was just opened and no import finished, so the labels stay empty.
  EXPECT_EQ(comptes(f), (QStringList{QString(), QString(), QString()}));
  EXPECT_TRUE(f->CmdImport->isEnabled());
  EXPECT_TRUE(f->ProgressBar1->isHidden());

  // Left to run to its end.
  app.ui().clear();
  importer(f, fichier);
  EXPECT_FALSE(app.ui().progressStopped);
  EXPECT_EQ(app.ui().progressUpdates, 3000 / 256);
  EXPECT_EQ(app.ui().texts().last(), kSucces);
  EXPECT_EQ(comptes(f), (QStringList{QStringLiteral("3000"), QStringLiteral("0"), QStringLiteral("3000")}));
  // Run to its end, the file adds its 3000 employees to the 200 already there, plus its employer
  // next to the one already stored.
  EXPECT_EQ(salaries(), 3200);
  EXPECT_EQ(employeurs(), 2);
}

// A failure of the database itself, in the middle of the import of a good
// file: the window says what the engine says, in one box, never that the file
// is wrong, and the database is left exactly as it was.
enum class Panne { Verrou, LectureSeule, DisquePlein, Endommagee };

// One kind of database failure, with a part of the French text the window must show for it.
struct CasPanne {
  const char* nom;
  Panne panne;
  const char* texte;  // a part of the engine's French text
};
void PrintTo(const CasPanne& c, std::ostream* os) { *os << c.nom; }

class PanneBaseTest : public ImportSalariesTest, public ::testing::WithParamInterface<CasPanne> {};

// The known employer means the only box expected is the one about the failure. The 1500 stored
// numbers are 800000000003 + 7i (800000000003, 800000000010, …).
TEST_P(PanneBaseTest, SaysTheEngineTextOnceAndLeavesTheDatabaseAsItWas) {
  const CasPanne& c = GetParam();
  const QString base = app.cnx().path();
  // Employees already there, whose numbers lie among those of the file: the
  // lookups of the import cross the whole index.
  // The employer is known: no announcement before the lines.
  app.cnx().beginTrans();
  app.cnx().execute(QStringLiteral("insert into employeur (num_emp, rais_soc) values ('12345678', 'SARL')"));
  for (int i = 0; i < 1500; ++i)
    app.cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom) values (?, 1, 'ANCIEN')"),
                      {QString::number(800000000000LL + i * 7LL + 3)});
  app.cnx().commitTrans();
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("salaries.txt"));
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testing_support::fichierSalaries("12345678", 1500));
  }
  const QString avant = testing_support::contenuBase(base);

  platform::Connection autre;
  QByteArray octetsAvant;
  bool immuable = false;
  switch (c.panne) {
    case Panne::Verrou:
      // Another copy in the middle of a long import of its own.
      autre.open(base);
      autre.execute(QStringLiteral("begin exclusive"));
      break;
    case Panne::LectureSeule:
      // Permissions do not stop root from writing, so as root the file is made immutable with
      // chattr instead. The case is skipped if chattr fails.
      if (geteuid() == 0) {
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), base}) != 0)
          GTEST_SKIP() << "chattr is not available";
        immuable = true;
      } else {
        QFile::setPermissions(base, QFileDevice::ReadOwner);
      }
      // Reopened so that the connection sees the file as read-only.
      app.cnx().open(base);
      break;
    case Panne::DisquePlein:
      // Room for a few pages more than the file holds: the disc fills midway.
      app.cnx().execute(QStringLiteral("pragma max_page_count = %1")
                            .arg(app.cnx().scalar(QStringLiteral("pragma page_count")).toInt() + 8));
      break;
    case Panne::Endommagee: {
      // Damages a page of SQLite's automatic index on salarie and keeps the file's bytes, so the
      // test can check that nothing was written to the file.
      ASSERT_GT(testing_support::endommagerPage(base, QStringLiteral("sqlite_autoindex_salarie_1")), 0);
      QFile f(base);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      octetsAvant = f.readAll();
      break;
    }
  }

  FrmImpSal* f = ouvrir();
  importer(f, fichier);

  // The immutability, the permissions and the other connection's lock are undone before the
  // checks, so that reading the database afterwards works.
  if (immuable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), base});
  if (c.panne == Panne::LectureSeule) QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (autre.isOpen()) autre.execute(QStringLiteral("rollback"));

  const QStringList textes = app.ui().texts();
  // One box only: the engine's text plus "Rien n'a été importé", never the message about a wrong
  // file.
  ASSERT_EQ(textes.size(), 1) << textes.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(textes[0].contains(QString::fromUtf8(c.texte))) << textes[0].toStdString();
  EXPECT_TRUE(textes[0].contains(QStringLiteral("Rien n'a été importé"))) << textes[0].toStdString();
  EXPECT_FALSE(textes[0].contains(QStringLiteral("Fichier incorrect"))) << textes[0].toStdString();
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_FALSE(app.cnx().inTransaction());
  EXPECT_TRUE(f->CmdImport->isEnabled());
  if (c.panne == Panne::Endommagee) {
    QFile fichierBase(base);
    ASSERT_TRUE(fichierBase.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fichierBase.readAll() == octetsAvant);
    // No rollback journal may be left beside a damaged database.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("-journal")));
  } else {
    EXPECT_EQ(testing_support::contenuBase(base), avant);
  }
}

// Each case is named by its nom field, for example "disque_plein".
INSTANTIATE_TEST_SUITE_P(Pannes, PanneBaseTest,
                         ::testing::Values(CasPanne{"verrou", Panne::Verrou,
                                                    "utilisée en ce moment par un autre poste"},
                                           CasPanne{"lecture_seule", Panne::LectureSeule, "est en lecture seule"},
                                           CasPanne{"disque_plein", Panne::DisquePlein, "est plein"},
                                           CasPanne{"endommagee", Panne::Endommagee, "est endommagée"}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
