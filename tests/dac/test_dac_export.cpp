// The DAC export file: its records and fillers, byte for byte against a
// fixture, its names and places, the refusals before anything is written,
// the atomic replacement of an earlier file and the mark on the period.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "common/export_file.h"
#include "common/install_folder.h"
#include "dac/dac_export.h"
#include "dac/frmdecnom.h"
#include "platform/data_grid.h"
#include "platform/vb_values.h"
#include "support/damaged_page.h"
#include "support/db_snapshot.h"
#include "support/started_app.h"
#include "support/temp_folder.h"
#include "tests/dac/dac_rows.h"

using namespace dac;
namespace vb = platform::vb;
namespace rows = dac_rows;

namespace {

using dac_rows::Separateur;

// Returns empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// QByteArray.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// ---- Records

QVector<QVariant> valeursDeBase() {
  // Twenty-five values in the order of kColonnesDetail, all accepted, so a case can overwrite one
  // and see only that field's effect.
  return {QStringLiteral("851234000111"),
          QStringLiteral("BENALI"),
          QStringLiteral("AHMED"),
          QDate(1985, 6, 15),
          QStringLiteral("N"),
          QStringLiteral("01234"),
          QStringLiteral("0101"),
          QStringLiteral("MOHAMED"),
          QStringLiteral("KACI"),
          QStringLiteral("FATMA"),
          QStringLiteral("N"),
          QStringLiteral("123456789012345678"),
          QStringLiteral("1234567"),
          rows::kRib1,
          QStringLiteral("MACON"),
          50000.5,
          22,
          QStringLiteral("J"),
          QDate(2023, 5, 2),
          QStringLiteral("E"),
          QStringLiteral("0555123456"),
          QStringLiteral("a@b.dz"),
          QStringLiteral("000000000000123"),
          QStringLiteral("004"),
          QStringLiteral("12 RUE DES FLEURS")};
}

TEST(EnregistrementDac, FillersAndTrimmingFieldByField) {
  // With ',' as separator, 1250.75 is written "1250,75", and whole amounts such as 1000.0 lose
  // their decimals.
  Separateur virgule(QLatin1Char(','));
  ASSERT_EQ(kColonnesDetail.size(), 25);
  const QString blancs = QStringLiteral("   ");
  // A null or empty value gets a zero filler as wide as its field: 5 for the birth certificate, 18
  // for NIN, 20 for accounts, 10 for the phone, 15 for the card and 3 for the nationality. Email
  // gets "Non fournie" instead. A NIN of eighteen '_' also becomes zeros, while a partly filled
  // one stays.
  const struct {
    const char* colonne;
    QVariant valeur;
    QString ecrit;
  } cas[] = {
      {"NumActeNaiss", QVariant(), QStringLiteral("00000")},
      {"NumActeNaiss", QStringLiteral(""), QStringLiteral("00000")},
      {"NumActeNaiss", blancs, blancs},
      {"CommuneNaiss", QVariant(), QStringLiteral("0000")},
      {"CommuneNaiss", blancs, blancs},
      {"NIN", QVariant(), QStringLiteral("000000000000000000")},
      {"NIN", QStringLiteral(""), QStringLiteral("000000000000000000")},
      {"NIN", QString(18, QLatin1Char('_')), QStringLiteral("000000000000000000")},
      {"NIN", QStringLiteral("12345_____________"), QStringLiteral("12345_____________")},
      {"NIN", blancs, blancs},
      {"num_cpt_ccp", QVariant(), QStringLiteral("00000000000000000000")},
      {"num_cpt_ccp", QStringLiteral(""), QStringLiteral("00000000000000000000")},
      {"num_cpt_ccp", blancs, QString()},
      {"num_cpt_ccp", QStringLiteral(" 1234567 "), QStringLiteral("1234567")},
      {"num_cpt_banc", QVariant(), QStringLiteral("00000000000000000000")},
      {"profes", QVariant(), QString()},
      {"profes", QStringLiteral(" MACON  "), QStringLiteral("MACON")},
      {"Assiette", 1250.75, QStringLiteral("1250,75")},
      {"Assiette", 1000.0, QStringLiteral("1000")},
      {"Assiette", -500.0, QStringLiteral("-500")},
      {"Date_ES", QVariant(), QString()},
      {"Type_ES", QVariant(), QString()},
      {"Telephone", QVariant(), QStringLiteral("0000000000")},
      {"Telephone", blancs, QString()},
      {"Email", QVariant(), QStringLiteral("Non fournie")},
      {"Email", blancs, QStringLiteral("Non fournie")},
      {"Email", QStringLiteral(" x@y.dz "), QStringLiteral("x@y.dz")},
      {"CinNumber", QStringLiteral(""), QStringLiteral("000000000000000")},
      {"CinNumber", blancs, QString()},
      {"IdNat", QVariant(), QStringLiteral("000")},
      {"IdNat", blancs, QString()},
      {"adresse", QVariant(), QString()},
      {"adresse", QStringLiteral(" 1 RUE; BIS "), QStringLiteral("1 RUE, BIS")},
      {"adresse", QStringLiteral("1 RUE\r\nBIS\nALGER"), QStringLiteral("1 RUE BIS ALGER")},
      {"nom", QStringLiteral("BEN;ALI"), QStringLiteral("BEN,ALI")},
      {"profes", QStringLiteral("MACON;\rCHEF"), QStringLiteral("MACON, CHEF")},
      {"nom", QStringLiteral("  BENALI "), QStringLiteral("BENALI")},
      {"presume", QStringLiteral(" N "), QStringLiteral(" N ")},
      {"date_naiss", QStringLiteral("1985-06-15"), QStringLiteral("15/06/1985")},
  };
  // Blank values differ by field. They are kept whole for NumActeNaiss, CommuneNaiss, NIN and
  // presume, and trimmed to nothing for num_cpt_ccp, Telephone, CinNumber and IdNat. Other text is
  // trimmed, ';' becomes ',', and each line break (CR, LF or CRLF) becomes one blank. A birth date
  // given as text is rewritten as day/month/year.
  for (const auto& c : cas) {
    QVector<QVariant> v = valeursDeBase();
    // indexOf gives -1 for a name not in kColonnesDetail; the ASSERT stops before v[-1] is used.
    const int i = int(kColonnesDetail.indexOf(QString::fromLatin1(c.colonne)));
    ASSERT_GE(i, 0) << c.colonne;
    v[i] = c.valeur;
    const Enregistrement e = enregistrementDetail(v);
    EXPECT_TRUE(e.refus.isEmpty()) << c.colonne << " " << e.refus.toStdString();
    // Every field keeps its place: a ";" inside a value is written as ",".
    const QStringList champs = e.texte.split(QLatin1Char(';'));
    // Each of the twenty-five fields ends with ';', so splitting yields 26 pieces, the last one
    // empty.
    ASSERT_EQ(champs.size(), 26) << c.colonne;
    EXPECT_EQ(champs.value(i), c.ecrit) << c.colonne;
    EXPECT_TRUE(e.texte.endsWith(QLatin1Char(';'))) << c.colonne;
  }
}

// None of these columns has a filler, so a null value in any of them must produce a refusal.
TEST(EnregistrementDac, AFieldWithoutFillerAndWithoutValueStopsTheExport) {
  for (const char* colonne : {"NumSalarie", "nom", "prenom", "date_naiss", "presume", "PrenomPere", "NomMere",
                              "PrenomMere", "etranger", "Assiette", "NBJT", "Type_Nbjt"}) {
    QVector<QVariant> v = valeursDeBase();
    v[kColonnesDetail.indexOf(QString::fromLatin1(colonne))] = QVariant();
    const Enregistrement e = enregistrementDetail(v);
    // Passes whether or not text was built, as long as a refusal came with it.
    EXPECT_TRUE(e.texte.isEmpty() || !e.refus.isEmpty()) << colonne;
    EXPECT_TRUE(e.refus.startsWith(QStringLiteral("Le champ « "))) << colonne;
    EXPECT_TRUE(e.refus.contains(QStringLiteral("n'a pas de valeur"))) << colonne;
  }
  QVector<QVariant> v = valeursDeBase();
  v[kColonnesDetail.indexOf(QStringLiteral("presume"))] = QVariant();
  // The full refusal names the field by its display name, then the employee's number, surname and
  // first name.
  EXPECT_EQ(enregistrementDetail(v).refus,
            QStringLiteral("Le champ « Présumé » du salarié 851234000111 BENALI AHMED n'a pas de valeur : la DAC ne "
                           "peut pas être exportée, veuillez rectifier SVP !"));
}

// The refusal quotes the field's display name, the employee and the character itself, here 'Ł',
// which Windows-1252 lacks.
TEST(EnregistrementDac, ACharacterWindows1252CannotHoldNamesEmployeeAndField) {
  QVector<QVariant> v = valeursDeBase();
  v[kColonnesDetail.indexOf(QStringLiteral("adresse"))] = QStringLiteral("12 RUE ŁÓDŹ");
  const Enregistrement e = enregistrementDetail(v);
  EXPECT_TRUE(e.refus.contains(QStringLiteral("Adresse"))) << e.refus.toStdString();
  EXPECT_TRUE(e.refus.contains(QStringLiteral("851234000111 BENALI AHMED"))) << e.refus.toStdString();
  EXPECT_TRUE(e.refus.contains(QStringLiteral("Ł"))) << e.refus.toStdString();
  // The euro sign and accented capitals are in the code page.
  v[kColonnesDetail.indexOf(QStringLiteral("adresse"))] = QStringLiteral("12 RUE DES FRÈRES €");
  EXPECT_TRUE(enregistrementDetail(v).refus.isEmpty());
}

TEST(EnregistrementDac, HeaderRecordAndNames) {
  // The employer is trimmed, then cut or blank-padded to eight characters. "12345678  " and
  // "123456789" both give "12345678", and " 1234567" gives "1234567 ". The amount keeps its
  // decimals with '.'.
  Separateur point(QLatin1Char('.'));
  EXPECT_EQ(enregistrementEntete({QStringLiteral("12345678  "), QStringLiteral("2024T1"), 2, 1000.4, 3, 2}),
            QStringLiteral("12345678;2024T1;2;1000.4;3;2;"));
  EXPECT_EQ(enregistrementEntete({QStringLiteral(" 1234567"), QStringLiteral("202401"), 1, 0, 0, 0}),
            QStringLiteral("1234567 ;202401;1;0;0;0;"));
  EXPECT_EQ(enregistrementEntete({QStringLiteral("123456789"), QStringLiteral("202401"), 1, 12.3456, 1, 1}),
            QStringLiteral("12345678;202401;1;12.3456;1;1;"));
  const DeclarationDac d{QStringLiteral("12345678"), QStringLiteral("2024T1"), 2};
  // The fixed name omits the declaration type; the proposed name adds it after an underscore, here
  // 2.
  EXPECT_EQ(nomFichierFixe(d), QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt"));
  EXPECT_EQ(nomFichierPropose(d), QStringLiteral("12345678_DAC_NOMINATIVE_2024T1_2.txt"));
  // Characters 1 to 8 are the employer, 25 to 30 the period.
  EXPECT_EQ(nomFichierPropose(d).mid(24, 6), QStringLiteral("2024T1"));
}

// ---- The export command

class ExportDac : public ::testing::Test {
 protected:
  // Two employees whose lines sum to 50000 (1250.75 + 48749.25) and count 2, matching demande().
  // The header's stored computed totals, 1.0 and 1, do not match, so an export that passes must
  // have recomputed them.
  void SetUp() override {
    platform::Connection& cnx = app.cnx();
    rows::ajouterEmployeur(cnx, QStringLiteral("12345678"));
    rows::ajouterPeriode(cnx, QStringLiteral("2024T1"));
    // Numbers with their keys, a foreigner with a nationality and an exit
    // with its date: the fund's check passes the file.
    rows::Salarie a;
    // Employee a exercises trimming: a padded surname, a blank CCP and an address with trailing
    // blanks.
    a.num = QStringLiteral("851234000163");
    a.nom = QStringLiteral("  BENALI ");
    a.ccp = QStringLiteral("   ");
    a.adresse = QStringLiteral("12 RUE DES FRÈRES  ");
    rows::ajouterSalarie(cnx, a);
    rows::Salarie b;
    // Employee b exercises the fillers: a null certificate number, an empty commune, a NIN of '_',
    // a null CCP, an empty bank account, a null phone, a blank e-mail and an empty card number.
    b.num = QStringLiteral("870000000274");
    b.nom = QStringLiteral("DUPONT");
    b.prenom = QStringLiteral("JEAN");
    b.dateNaiss = QDate(1987, 1, 20);
    b.etranger = QStringLiteral("O");
    b.numActe = QVariant();
    b.commune = QStringLiteral("");
    b.prenomPere = QStringLiteral("PIERRE");
    b.nomMere = QStringLiteral("MARTIN");
    b.prenomMere = QStringLiteral("MARIE");
    b.nin = QString(18, QLatin1Char('_'));
    b.ccp = QVariant();
    b.banque = QStringLiteral("");
    b.profes = QStringLiteral("PLOMBIER");
    b.adresse = QStringLiteral("5 AVENUE PASTEUR ORAN");
    b.telephone = QVariant();
    b.email = QStringLiteral("   ");
    b.cin = QStringLiteral("");
    b.idNat = QStringLiteral("150");
    rows::ajouterSalarie(cnx, b);

    rows::Entete e;
    // Stored with trailing blanks, while demande() passes "12345678"; the exports below still
    // succeed.
    e.employeur = QStringLiteral("12345678  ");
    e.assiette = 50000;
    e.effectif = 2;
    // Stored computed values that lag behind the lines.
    e.assietteCalc = 1.0;
    e.effectifCalc = 1;
    rows::ajouterEntete(cnx, e);
    rows::Ligne la;
    la.num = a.num;
    la.assiette = 1250.75;
    rows::ajouterLigne(cnx, la);
    rows::Ligne lb;
    lb.num = b.num;
    lb.assiette = 48749.25;
    lb.nbjt = 160;
    lb.typeNbjt = QStringLiteral("H");
    lb.dateES = QDate(2024, 3, 15);
    lb.typeES = QStringLiteral("S");
    rows::ajouterLigne(cnx, lb);
    // Requeried so the main window's header recordset sees the rows inserted above; the header
    // window test reads it.
    app.main().rs_EntDac.requery();
  }

  // cheminFige true writes to the fixed folder with no dialog. False asks for the path through the
  // save dialog, as fileRequests shows in the tests.
  DemandeExport demande(bool fige) {
    DemandeExport d;
    d.declaration = {QStringLiteral("12345678"), QStringLiteral("2024T1"), 1};
    d.assiette = 50000.0;
    d.effectifTotal = 2;
    d.cheminFige = fige;
    return d;
  }
  // The period's mark: 'N' as inserted, 'O' once an export succeeds.
  QString etat() {
    return app.cnx().scalar(QStringLiteral("select Etat from Periode where Code = '2024T1'")).toString();
  }
  QString cheminFixe() {
    return QDir(common::installPath(QStringLiteral("expor")))
        .filePath(QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt"));
  }

  // Declared before app, so the separator is set before the application starts and cleared only
  // after it is gone.
  Separateur virgule{QLatin1Char(',')};
  testing_support::StartedApp app;
};

// The fixture holds the expected output for SetUp's rows with ',' as the decimal separator.
TEST_F(ExportDac, FixedFolderWritesTheFileByteForByte) {
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Exportee);
  EXPECT_EQ(lire(cheminFixe()), lire(QStringLiteral(DAS_TEST_DATA "/dac_decl_principale.txt")));
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("DAC NOMINATIVE exportée avec succès vers ") + cheminFixe()});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Information);
  EXPECT_EQ(etat(), QStringLiteral("O"));
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  // The export changes no header and no line; a second export marks again.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select Effectif_Reel from Entete_Dac")).toInt(), 0);
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Exportee);
  EXPECT_EQ(etat(), QStringLiteral("O"));
}

TEST_F(ExportDac, SaveDialogProposesTheNameWithTheNumber) {
  // Saved under the name proposed (a name the fund refuses is refused: see test_exports_validate).
  QDir(app.folder()).mkpath(QStringLiteral("choisi"));
  const QString choisi = app.folder() + QStringLiteral("/choisi/12345678_DAC_NOMINATIVE_2024T1_1.txt");
  app.ui().saveWith(choisi);
  EXPECT_EQ(exporterDac(demande(false)), IssueExport::Exportee);
  ASSERT_EQ(app.ui().fileRequests.size(), 1);
  EXPECT_EQ(app.ui().fileRequests[0].fileName, QStringLiteral("12345678_DAC_NOMINATIVE_2024T1_1.txt"));
  EXPECT_EQ(lire(choisi), lire(QStringLiteral(DAS_TEST_DATA "/dac_decl_principale.txt")));
  // A chosen path takes the place of the fixed folder, so nothing is written there.
  EXPECT_FALSE(QFile::exists(cheminFixe()));
}

TEST_F(ExportDac, CancelledDialogWritesNothingAndSaysNothing) {
  // A cancelled dialog stops the export with no box and leaves the period unmarked.
  app.ui().saveWith(std::nullopt);
  EXPECT_EQ(exporterDac(demande(false)), IssueExport::Arretee);
  EXPECT_TRUE(app.ui().messages.isEmpty());
  EXPECT_EQ(etat(), QStringLiteral("N"));
  // An accepted dialog with an empty name also stops the export, but says so in a box without an
  // icon.
  app.ui().saveWith(QString());
  EXPECT_EQ(exporterDac(demande(false)), IssueExport::Arretee);
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Nom de fichier incorrect")});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

// The computed totals are 50000 and 2. A requested 49999.9999 and a count of 3 are both refused,
// so the amount comparison allows no such gap.
TEST_F(ExportDac, TotalsAreRecomputedFromTheLinesBeforeTheComparison) {
  const QString refus = QStringLiteral(
      "La somme des assiettes ou le nombre d'employé saisi dans l'en-tête DAC ne correspondent pas aux sommes "
      "calculées sur les lignes de cette DAC.\r\nVerifiez vos lignes DAC SVP");
  DemandeExport d = demande(true);
  d.assiette = 49999.9999;
  EXPECT_EQ(exporterDac(d), IssueExport::Refusee);
  d = demande(true);
  d.effectifTotal = 3;
  EXPECT_EQ(exporterDac(d), IssueExport::Refusee);
  {
    // With '.' as separator, 50000.01 is refused too. Leaving this block clears the separator
    // instead of restoring ','.
    Separateur point(QLatin1Char('.'));
    d = demande(true);
    d.assiette = 50000.01;
    EXPECT_EQ(exporterDac(d), IssueExport::Refusee);
  }
  // Three identical boxes, one per refusal.
  EXPECT_EQ(app.ui().texts(), (QStringList{refus, refus, refus}));
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_FALSE(QFile::exists(cheminFixe()));
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

TEST_F(ExportDac, RefusedChecksWriteNothing) {
  // A profession of 'ABC' fails a pre-export check. Only the number of boxes is tested, not their
  // text.
  app.cnx().execute(QStringLiteral("update salarie set profes = 'ABC' where Num_Salarie = '870000000274'"));
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Refusee);
  EXPECT_EQ(app.ui().texts().size(), 1);
  EXPECT_FALSE(QFile::exists(cheminFixe()));
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

TEST_F(ExportDac, ReplacesAnEarlierFileWholeOrNotAtAll) {
  // The earlier file is longer than the new one. After the failure it must be untouched, and after
  // the success none of its trailing bytes may remain.
  QFile ancien(cheminFixe());
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write(QByteArray(5000, 'x'));
  ancien.close();
  // A character the code page cannot hold stops the export: the earlier file stays.
  app.cnx().execute(QStringLiteral("update salarie set prenom = 'JEAN-ŁUKASZ' where Num_Salarie = '870000000274'"));
  // The unmappable character gives Arretee, not Refusee, and the common box without an icon.
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Arretee);
  EXPECT_EQ(lire(cheminFixe()), QByteArray(5000, 'x'));
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("870000000274 DUPONT JEAN-ŁUKASZ")));
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("Prénom")));
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);  // the common error box
  EXPECT_EQ(etat(), QStringLiteral("N"));
  // Once mended, the new file replaces the longer one entirely.
  app.cnx().execute(QStringLiteral("update salarie set prenom = 'JEAN' where Num_Salarie = '870000000274'"));
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Exportee);
  EXPECT_EQ(lire(cheminFixe()), lire(QStringLiteral(DAS_TEST_DATA "/dac_decl_principale.txt")));
  // Only the final name remains in the folder; nothing is left beside it.
  EXPECT_EQ(QDir(common::installPath(QStringLiteral("expor"))).entryList(QDir::Files),
            QStringList{QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt")});
}

// A line whose employee is gone is no longer left out without a word: the
// export is refused, naming it, before the checks.
TEST_F(ExportDac, ALineWhoseEmployeeIsGoneIsRefusedNamingIt) {
  // A line whose employee number has no salarie row. The request's totals include its 1000 and one
  // more employee.
  rows::Ligne lc;
  lc.num = QStringLiteral("990000000999");
  lc.assiette = 1000.0;
  rows::ajouterLigne(app.cnx(), lc);
  DemandeExport d = demande(true);
  d.assiette = 51000.0;
  d.effectifTotal = 3;
  EXPECT_EQ(exporterDac(d), IssueExport::Refusee);
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("La ligne DAC du salarié 990000000999 (compteur 1) ne correspond plus à aucun "
                                       "salarié enregistré : la DAC ne peut pas être exportée. Recréez ce salarié ou "
                                       "supprimez sa ligne.")});
  EXPECT_FALSE(QFile::exists(cheminFixe()));
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

// The fund's check refuses the file: one box naming the line, no dialog, an
// earlier file left whole and the period not marked exported.
TEST_F(ExportDac, AFileTheFundRefusesIsNotWrittenNorThePeriodMarked) {
  QFile ancien(cheminFixe());
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write(QByteArray(300, 'x'));
  ancien.close();
  // The nationality the fund does not know passes the pre-export checks.
  app.cnx().execute(QStringLiteral("update salarie set IdNat = '999' where Num_Salarie = '870000000274'"));
  // With demande(false), the refusal comes before the save dialog, which is never shown.
  EXPECT_EQ(exporterDac(demande(false)), IssueExport::Refusee);
  // On failure, every box shown is printed, joined by '|'.
  ASSERT_EQ(app.ui().messages.size(), 1) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(app.ui().messages[0].text.startsWith(
      QStringLiteral("Le contrôle de la VELMORANT rejette 1 ligne de cette DAC (rejet bloquant) : le fichier n'a pas "
                     "été écrit.\r\n\r\nLigne 2 - salarié 870000000274 DUPONT JEAN : ")))
      << app.ui().messages[0].text.toStdString();
  EXPECT_TRUE(app.ui().messages[0].text.endsWith(QStringLiteral("Corrigez ces lignes avant d'exporter à nouveau.")));
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_EQ(lire(cheminFixe()), QByteArray(300, 'x'));
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

TEST_F(ExportDac, AFieldWrittenWithoutFillerMustHaveAValue) {
  // A null presume is refused by the record itself, giving Arretee with the common box rather than
  // Refusee.
  app.cnx().execute(QStringLiteral("update salarie set presume = null where Num_Salarie = '870000000274'"));
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Arretee);
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Le champ « Présumé » du salarié 870000000274 DUPONT JEAN n'a "
                                                         "pas de valeur : la DAC ne peut pas être exportée, veuillez "
                                                         "rectifier SVP !")});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_FALSE(QFile::exists(cheminFixe()));
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

TEST_F(ExportDac, AWriteFailureIsReportedAndLeavesNothing) {
  // The fixed folder "expor" is not created by the export.
  ASSERT_TRUE(QDir(common::installPath(QStringLiteral("expor"))).removeRecursively());
  // The write fails, giving Arretee and the common error box without an icon.
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Arretee);
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
  EXPECT_TRUE(app.ui().messages[0].text.startsWith(QStringLiteral("Impossible d'écrire le fichier")));
  EXPECT_FALSE(QDir(common::installPath(QStringLiteral("expor"))).exists());
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

// The file's bytes are kept in the temporary folder until they are written:
// a disc there that takes no more stops the export with one box naming the
// file and the folder; the earlier file stays, nothing is left behind.
TEST_F(ExportDac, AFullTemporaryDiscWritesNothing) {
  QFile ancien(cheminFixe());
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write(QByteArray(50, 'x'));
  ancien.close();
  // The temporary folder this test provides; its path must appear in the message.
  testing_support::DossierTemporaire tmp;
  {
    // The size limit holds only inside this block, so the checks below run without it.
    testing_support::LimiteTaille plein(100);
    EXPECT_EQ(exporterDac(demande(true)), IssueExport::Arretee);
  }
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_TRUE(app.ui().messages[0].text.startsWith(
      QStringLiteral("Impossible d'écrire le fichier « 12345678_DAC_NOMINATIVE_2024T1.txt » : le disque est plein "
                     "dans le dossier temporaire « %1 »")
          .arg(QDir::toNativeSeparators(tmp.chemin()))))
      << app.ui().messages[0].text.toStdString();
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_EQ(lire(cheminFixe()), QByteArray(50, 'x'));
  EXPECT_EQ(QDir(common::installPath(QStringLiteral("expor"))).entryList(QDir::Files),
            QStringList{QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt")});
  // No temporary file survives the failure.
  EXPECT_EQ(tmp.contenu(), QStringList());
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

TEST_F(ExportDac, AFileNameFromUnsafeValuesIsRefused) {
  // Header, lines and request all carry a number with a parent-folder step, so the file name built
  // from it would point outside the export folder.
  app.cnx().execute(QStringLiteral("update Entete_Dac set NumEmployeur = '../12345'"));
  app.cnx().execute(QStringLiteral("update Ligne_Dac set NumEmployeur = '../12345'"));
  DemandeExport d = demande(true);
  d.declaration.employeur = QStringLiteral("../12345");
  EXPECT_EQ(exporterDac(d), IssueExport::Arretee);
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_TRUE(app.ui().messages[0].text.contains(QStringLiteral("../12345_DAC_NOMINATIVE_2024T1.txt")));
  EXPECT_FALSE(QFile::exists(app.folder() + QStringLiteral("/12345_DAC_NOMINATIVE_2024T1.txt")));
}

// A damaged page among the declaration's lines: the export stops with the
// common error box and writes nothing (the lines before the damage do not
// make a file of their own).
TEST_F(ExportDac, ADamagedPageOfTheLinesStopsTheExportAndWritesNothing) {
  // Enough lines, in one transaction, to spread the table over pages that endommagerPage can
  // damage; it returns a positive count when it did.
  app.cnx().beginTrans();
  for (int i = 0; i < 1500; ++i) {
    rows::Ligne l;
    l.num = QStringLiteral("86%1").arg(i, 10, 10, QLatin1Char('0'));
    rows::ajouterLigne(app.cnx(), l);
  }
  app.cnx().commitTrans();
  ASSERT_GT(testing_support::endommagerPage(app.cnx().path(), QStringLiteral("Ligne_Dac")), 0);
  // Exports as a user would: open the window from the menu, move in the grid to enable the button,
  // tick chkChemin and click.
  app.main().item(QStringLiteral("wTraitDecNom"))->trigger();
  auto* f = qobject_cast<frmDecNom*>(app.main().fenetre(QStringLiteral("frmDecNom")));
  ASSERT_TRUE(f);
  emit f->DataGrid1->rowColChange();
  f->chkChemin->setChecked(true);
  f->cmdexpor->click();
  ASSERT_FALSE(app.ui().messages.isEmpty());
  EXPECT_TRUE(app.ui().messages.last().text.startsWith(QStringLiteral("La base de données est endommagée")))
      << app.ui().messages.last().text.toStdString();
  EXPECT_FALSE(QFile::exists(cheminFixe()));
  EXPECT_NE(etat(), QStringLiteral("O"));
}

// "Annuler" of the progress window in the middle of the lines: one box says
// so, nothing is asked, no file is written, the period is not marked.
TEST_F(ExportDac, AStopInTheMiddleOfTheLinesWritesNoFile) {
  // Adds 1500 employees with one line of 10 each. The request's totals, 65000 and 1502, match the
  // lines, so the checks pass.
  app.cnx().beginTrans();
  for (int i = 0; i < 1500; ++i) {
    rows::Salarie s;
    s.num = QStringLiteral("851234%1").arg(500000 + i);
    rows::ajouterSalarie(app.cnx(), s);
    rows::Ligne l;
    l.num = s.num;
    l.assiette = 10;
    rows::ajouterLigne(app.cnx(), l);
  }
  app.cnx().commitTrans();
  DemandeExport d = demande(true);
  d.assiette = 50000.0 + 1500 * 10;
  d.effectifTotal = 1502;
  // Ten Yes answers are queued for any question asked on the way.
  for (int i = 0; i < 10; ++i) app.ui().answer(platform::Answer::Yes);
  // Cancel is pressed at the third progress update; the last progress text shows the lines had
  // reached 768 of 1502.
  app.ui().stopProgressAt(3);
  EXPECT_EQ(exporterDac(d), IssueExport::Arretee);
  ASSERT_TRUE(app.ui().progressStopped) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(app.ui().progressTexts.last(), QStringLiteral("Écriture des lignes : 768 sur 1502"));
  // The stop gives one box with the common text, and neither the dialog nor a file follows.
  EXPECT_EQ(app.ui().texts().last(), common::kExportationArretee);
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_TRUE(QDir(common::installPath(QStringLiteral("expor"))).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(etat(), QStringLiteral("N"));
}

// The progress window is the command's from its first check: "Annuler" while
// the totals are read stops there, with one box, nothing asked or written,
// the database as it was.
TEST_F(ExportDac, AStopDuringTheChecksBeforeTheLinesWritesNoFile) {
  app.cnx().beginTrans();
  // 5000 lines without employees give the totals check many rows to read; the first progress
  // update comes after 4096 of them.
  for (int i = 0; i < 5000; ++i) {
    rows::Ligne l;
    l.num = QStringLiteral("86%1").arg(i, 10, 10, QLatin1Char('0'));
    rows::ajouterLigne(app.cnx(), l);
  }
  app.cnx().commitTrans();
  // A snapshot of the whole database, to prove the stop changes nothing in it.
  const QString avant = testing_support::contenuBase(app.cnx().path());
  app.ui().stopProgressAt(1);
  EXPECT_EQ(exporterDac(demande(true)), IssueExport::Arretee);
  ASSERT_TRUE(app.ui().progressStopped);
  // Exactly one progress window, titled for the command; Cancel at its first update stops the
  // export during the totals.
  ASSERT_EQ(app.ui().progressRequests.size(), 1);
  EXPECT_EQ(app.ui().progressRequests[0].title, QStringLiteral("Exportation DAC"));
  EXPECT_EQ(app.ui().progressTexts, QStringList{QStringLiteral("Contrôle des totaux : 4096 lignes lues")});
  EXPECT_EQ(app.ui().texts(), QStringList{common::kExportationArretee});
  EXPECT_TRUE(app.ui().fileRequests.isEmpty());
  EXPECT_TRUE(QDir(common::installPath(QStringLiteral("expor"))).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(testing_support::contenuBase(app.cnx().path()), avant);
}

TEST_F(ExportDac, TheHeaderWindowExportsTheSelectedHeader) {
  // Set to another employer first, so the later check proves the window set it from the selected
  // header.
  frmDecNom::ent_emp = QStringLiteral("AUTRE");
  app.main().item(QStringLiteral("wTraitDecNom"))->trigger();
  auto* f = qobject_cast<frmDecNom*>(app.main().fenetre(QStringLiteral("frmDecNom")));
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->cmdexpor->isEnabled());  // until the user moves in the grid
  emit f->DataGrid1->rowColChange();
  ASSERT_TRUE(f->cmdexpor->isEnabled());
  f->chkChemin->setChecked(true);
  f->cmdexpor->click();
  EXPECT_EQ(lire(cheminFixe()), lire(QStringLiteral(DAS_TEST_DATA "/dac_decl_principale.txt")));
  EXPECT_EQ(frmDecNom::ent_emp, QStringLiteral("12345678"));
  EXPECT_EQ(frmDecNom::ent_Periode, QStringLiteral("2024T1"));
  // The current header does not move.
  EXPECT_EQ(app.main().rs_EntDac.absolutePosition(), 1);
}

}  // namespace
