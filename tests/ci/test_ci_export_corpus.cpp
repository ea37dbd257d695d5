// A corpus of CI declarations exported through the window-free export (the
// lines, then the bytes the writer writes), each file pinned byte for byte
// (tests/data/ci_corpus_*.txt): accents, Windows-1252 characters, empty and
// absent optional values, more lines than a lot of the fund's check.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ci/ci_export.h"
#include "common/export_file.h"
#include "platform/vb_values.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"
#include "tests/ci/rule_cases.h"

namespace {

namespace fx = ci_fixture;
using testing_support::StartedApp;

// An unreadable or missing file gives an empty byte array, so a pinned file that is absent shows
// up below as a byte mismatch rather than as a separate error.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every employee gets cpt_z 1 and the same birth date. Names, profession and function are QVariant
// so that callers can pass an empty string or a default QString() or QVariant(), covering the
// empty and absent optional values the corpus pins.
void salarie(platform::Connection& c, const QString& num, const QVariant& nom, const QVariant& prenom,
             const QVariant& profes, const QVariant& fonction) {
  c.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction) "
                           "values (?, 1, ?, ?, '1985-06-15', ?, ?)"),
            {num, nom, prenom, profes, fonction});
}

// One corpus entry: the pinned file under the test data directory and the function that fills the
// database for it, run after the employer exists and inside one transaction.
struct Cas {
  const char* fichier;
  std::function<void(platform::Connection&)> remplir;
};

// The agency label carries leading and trailing blanks, an en dash and a euro sign. The three
// employees mix apostrophes, Œ, diaeresis and an ellipsis, an empty first name and profession, and
// a function that is a default QString() or an empty string. The header's amount and computed sum
// are both 3150.5, and the count and headcount are both 3, one per line below.
void accents(platform::Connection& c) {
  fx::Entete e;
  e.libelleAgence = QStringLiteral(" AGENCE – CENTRE € ");
  e.montant = 3150.5;
  e.sommeCalculee = 3150.5;
  e.nombreCalcule = 3;
  e.effectif = 3;
  fx::entete(c, e);
  salarie(c, QStringLiteral("850123567812"), QStringLiteral("D’ALGER "), QStringLiteral("Hélène"),
          QStringLiteral("MAÇON"), QStringLiteral("0712"));
  salarie(c, QStringLiteral("870000000333"), QStringLiteral("ŒUVRE"), QStringLiteral(""), QStringLiteral(""),
          QString());
  salarie(c, QStringLiteral("870000000444"), QStringLiteral("SAÏDI"), QStringLiteral("NOËL…"),
          QStringLiteral("  PLOMBIER "), QStringLiteral(""));
  // The first line keeps every fx::Ligne default, including its employee number.
  fx::Ligne l1;
  fx::ligne(c, l1);
  fx::Ligne l2;
  l2.numero = QStringLiteral("870000000333");
  // A salary with three decimals, so the pinned bytes fix how the export writes it.
  l2.salaire = 40.067;
  l2.indemnite = 300.5;
  fx::ligne(c, l2);
  fx::Ligne l3;
  l3.numero = QStringLiteral("870000000444");
  l3.embauche = QDate(2008, 6, 1);
  l3.heures = 3;
  l3.salaire = 50;
  l3.indemnite = 150;
  fx::ligne(c, l3);
}

// 600 lines.
void nombreuses(platform::Connection& c) {
  // The amount is the sum of each line's indemnity, 100 + i % 7. 600 is 85 full cycles of 7 (85 ×
  // 21 = 1785) plus remainders 0 to 4 (10), so the amount is 60000 + 1795 = 61795.
  const int n = 600;
  fx::Entete e;
  e.montant = 0;
  for (int i = 0; i < n; ++i) e.montant += 100 + i % 7;
  e.sommeCalculee = e.montant;
  e.nombreCalcule = n;
  e.effectif = n;
  fx::entete(c, e);
  for (int i = 0; i < n; ++i) {
    // Numbers are 800000000000 + 7i, padded to 12 digits, and all distinct. For example, i = 599
    // gives 800000004193.
    const QString num = QStringLiteral("%1").arg(800000000000LL + i * 7LL, 12, 10, QLatin1Char('0'));
    salarie(c, num, QStringLiteral("CHÉRIF%1").arg(i), i % 2 ? QStringLiteral("ZOHRA") : QStringLiteral("JOSÉ"),
            QStringLiteral("MACON"), i % 3 ? QVariant(QStringLiteral("0712")) : QVariant());
    fx::Ligne l;
    l.numero = num;
    l.heures = 1 + i % 40;
    // The precedence makes this 40 + (i % 13) × 0.5, so salaries run from 40 to 46 in half steps.
    l.salaire = 40 + i % 13 * 0.5;
    l.indemnite = 100 + i % 7;
    fx::ligne(c, l);
  }
}

// Each case gets a fresh started application, so nothing leaks from one declaration into the next.
// A mismatch writes the produced bytes into the temporary directory and records a failure without
// stopping, so the remaining case is still checked.
TEST(CiCorpus, EachDeclarationByteForByte) {
  const Cas cas[] = {{"ci_corpus_accents.txt", accents}, {"ci_corpus_600_lignes.txt", nombreuses}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.fichier);
    // The pinned bytes are made with a comma as the decimal separator, held for the whole case.
    rule_cases::Separateur virgule{QLatin1Char(',')};
    StartedApp app;
    fx::employeur(app.cnx());
    app.cnx().beginTrans();
    k.remplir(app.cnx());
    app.cnx().commitTrans();
    // The header recordset was opened before the rows were inserted, so it must be queried again
    // before the export reads its current header.
    app.main().rs_EntCi.requery();
    const ci::ContenuExport c = ci::ContenuFichier(app.cnx(), ci::LireEnteteExport(app.main().rs_EntCi));
    ASSERT_TRUE(c.erreur.isEmpty()) << c.erreur.toStdString();
    QString erreur;
    // On failure, octetsExport gives no value and leaves its reason in erreur, which the assertion
    // prints.
    const std::optional<QByteArray> octets = common::octetsExport(QStringLiteral("f.txt"), c.lignes, &erreur);
    ASSERT_TRUE(octets) << erreur.toStdString();
    const QByteArray attendu = lire(QStringLiteral(DAS_TEST_DATA "/") + QLatin1String(k.fichier));
    if (*octets != attendu) {
      QFile f(QDir::temp().filePath(QLatin1String(k.fichier)));
      if (f.open(QIODevice::WriteOnly)) f.write(*octets);
      ADD_FAILURE() << "differs: what was made is in " << f.fileName().toStdString();
    }
  }
}

}  // namespace
