// A DAC declaration exported through the window-free export command, its
// file pinned byte for byte (tests/data/dac_corpus_*.txt): accents,
// Windows-1252 characters, empty and absent optional values, blanks around.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/install_folder.h"
#include "dac/dac_export.h"
#include "support/started_app.h"
#include "tests/dac/dac_rows.h"

namespace {

namespace rows = dac_rows;

// Reads a whole file as raw bytes, with no text decoding, so the comparison below is byte for
// byte; a file that cannot be opened gives an empty array, which then just differs from the other
// side.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DacCorpus, AccentsAndEmptyFieldsByteForByte) {
  // Keeps the decimal separator at a comma while this object lives, so the export runs under a
  // comma separator.
  rows::Separateur virgule{QLatin1Char(',')};
  testing_support::StartedApp app;
  platform::Connection& cnx = app.cnx();
  rows::ajouterEmployeur(cnx, QStringLiteral("12345678"));
  rows::ajouterPeriode(cnx, QStringLiteral("2024T1"));
  rows::Salarie a;
  a.num = QStringLiteral("851234000163");
  // The blanks around the name, the typographic apostrophe here and the ellipsis, en dash and euro
  // sign below are Windows-1252 characters outside Latin-1.
  a.nom = QStringLiteral("  D’ALGER ");
  a.prenom = QStringLiteral("Hélène");
  a.prenomMere = QStringLiteral("NOËL…");
  // A CCP of blanks only, a null QVariant email and an empty-string telephone are three kinds of
  // missing value, each pinned separately by the reference file.
  a.ccp = QStringLiteral("   ");
  a.adresse = QStringLiteral("12 RUE DES FRÈRES – 20 €  ");
  a.email = QVariant();
  a.telephone = QStringLiteral("");
  rows::ajouterSalarie(cnx, a);
  rows::Salarie b;
  b.num = QStringLiteral("870000000274");
  b.nom = QStringLiteral("ŒUVRE");
  b.prenom = QStringLiteral("JOSÉ");
  b.dateNaiss = QDate(1987, 1, 20);
  b.etranger = QStringLiteral("O");
  b.numActe = QVariant();
  b.commune = QStringLiteral("");
  b.prenomPere = QStringLiteral("FRANÇOIS");
  b.nomMere = QStringLiteral("MARTIN");
  b.prenomMere = QStringLiteral("MARIE");
  b.nin = QString(18, QLatin1Char('_'));
  b.ccp = QVariant();
  b.banque = QStringLiteral("");
  b.profes = QStringLiteral("PLOMBIER");
  b.adresse = QStringLiteral("5 AVENUE PASTEUR; ORAN");
  b.telephone = QVariant();
  b.email = QStringLiteral("   ");
  b.cin = QStringLiteral("");
  b.idNat = QStringLiteral("150");
  rows::ajouterSalarie(cnx, b);
  rows::Entete e;
  // The header's employer has trailing blanks while the request names "12345678", so the export
  // must match them with the blanks ignored.
  e.employeur = QStringLiteral("12345678  ");
  e.assiette = 50000;
  e.effectif = 2;
  e.assietteCalc = 50000.0;
  e.effectifCalc = 2;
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
  // The rows went straight into the database, so the main window's header recordset is queried
  // again to see them.
  app.main().rs_EntDac.requery();

  dac::DemandeExport d;
  d.declaration = {QStringLiteral("12345678"), QStringLiteral("2024T1"), 1};
  d.assiette = 50000.0;
  d.effectifTotal = 2;
  d.cheminFige = true;
  // On failure every text the UI showed is printed, joined with '|', so a refusal's message
  // reaches the log.
  ASSERT_EQ(dac::exporterDac(d), dac::IssueExport::Exportee) << app.ui().texts().join(u'|').toStdString();
  const QByteArray ecrit = lire(QDir(common::installPath(QStringLiteral("expor")))
                                    .filePath(QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt")));
  const char* nom = "dac_corpus_accents.txt";
  // When the bytes differ, the produced file is written to the temporary folder and the failure
  // names it, so the two files can be compared outside the test.
  if (ecrit != lire(QStringLiteral(DAS_TEST_DATA "/") + QLatin1String(nom))) {
    QFile f(QDir::temp().filePath(QLatin1String(nom)));
    if (f.open(QIODevice::WriteOnly)) f.write(ecrit);
    ADD_FAILURE() << "differs: what was written is in " << f.fileName().toStdString();
  }
}

}  // namespace
