// The database steps of the CI windows: totals of a whole declaration into
// its own header row, the lines queries, the writing of lines and headers
// that leaves nothing pending on a failure, and the header modification that
// moves the lines and saves the header as one unit.
#include <gtest/gtest.h>

#include "ci/ci_store.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/started_app.h"
#include "tests/ci/ci_fixture.h"

namespace {

namespace fx = ci_fixture;
namespace vb = platform::vb;
using testing_support::StartedApp;

// Both references are the fixture employer's eight digits followed by ten more. kRef1 is the one
// the default fx::Entete carries, as the position checks below show.
const QString kRef1 = QStringLiteral("123456780000000001");
const QString kRef2 = QStringLiteral("123456780000000002");
// The site's dates of the headers and lines the tests make.
const QDate kArret(2009, 1, 5);
// Each line's stop and resume dates must sit within these for the modification to accept them.
const QDate kReprise(2009, 1, 8);

// The fixture builds two headers: one with the defaults, and one under kRef2 with a later stop
// date and null computed sum and count. It then queries rs_EntCi again so that the list holds
// both, kRef2 at position 1 and kRef1 at 2.
class MagasinCi : public ::testing::Test {
 protected:
  MagasinCi() {
    fx::employeur(app.cnx());
    fx::Entete e1;
    fx::entete(app.cnx(), e1);
    fx::Entete e2;
    e2.reference = kRef2;
    e2.arret = QDate(2009, 2, 1);
    e2.sommeCalculee = QVariant();
    e2.nombreCalcule = QVariant();
    fx::entete(app.cnx(), e2);
    m().rs_EntCi.requery();
  }
  MDI_princ& m() { return app.main(); }
  // Reads one column of a header straight from the table, by reference, as text. A null column
  // comes back as an empty QString, which the untouched-header check compares with.
  QString valeur(const QString& ref, const QString& colonne) {
    return vb::textOr(
        app.cnx().scalar(QStringLiteral("select %1 from Entete_CI where N_Identifiant = ?").arg(colonne), {ref}));
  }
  // Adds one detail line per pair, with the given number and indemnity and every other field at
  // its fx::Ligne default.
  void lignes(const QString& ref, std::initializer_list<std::pair<const char*, double>> l) {
    for (const auto& [numero, indemnite] : l) {
      fx::Ligne x;
      x.reference = ref;
      x.numero = QString::fromLatin1(numero);
      x.indemnite = indemnite;
      fx::ligne(app.cnx(), x);
    }
  }
  StartedApp app;
};

// kRef1 holds 1200.50 + 300 = 1500.5 over 2 lines. The 99 under kRef2 must not be counted.
TEST_F(MagasinCi, TotalsCoverEveryLineOfTheDeclarationExactly) {
  lignes(kRef1, {{"850000000111", 1200.50}, {"850000000222", 300}});
  lignes(kRef2, {{"850000000111", 99}});
  ci::Totaux t = ci::CalculerTotaux(app.cnx(), kRef1);
  EXPECT_DOUBLE_EQ(t.somme, 1500.5);
  EXPECT_EQ(t.nombre, 2);
  // Sums of cents stay exact to the currency's decimals.
  lignes(QStringLiteral("123456780000000003"), {{"1", 0.1}, {"2", 0.2}, {"3", 0.7}, {"4", 1234567.8901}});
  t = ci::CalculerTotaux(app.cnx(), QStringLiteral("123456780000000003"));
  EXPECT_EQ(t.somme, vb::CCur(QStringLiteral("1234568.8901").replace(u'.', vb::decimalSeparator())));
  // A reference with no lines gives a zero sum and a zero count, not an error.
  t = ci::CalculerTotaux(app.cnx(), QStringLiteral("999"));
  EXPECT_EQ(t.somme, 0);
  EXPECT_EQ(t.nombre, 0);
}

// Totals are written to the header named by reference, while the recordset stays on the other
// header's row and keeps its position after its values are read again.
TEST_F(MagasinCi, TotalsGoToTheirOwnHeaderWhicheverRowIsCurrent) {
  platform::Recordset& rs = m().rs_EntCi;
  // The list is ordered by stop date descending: the second header first.
  rs.setAbsolutePosition(1);
  ASSERT_EQ(vb::textOr(rs.field(QStringLiteral("N_Identifiant"))), kRef2);
  ASSERT_TRUE(ci::EcrireTotaux(app.cnx(), kRef1, {1500.5, 2}));
  rs.readValuesAgain();
  EXPECT_EQ(rs.absolutePosition(), 1);
  // The expected text goes through CStr, so it follows the current decimal separator.
  EXPECT_EQ(valeur(kRef1, QStringLiteral("sum_calc")), vb::CStr(1500.5));
  EXPECT_EQ(valeur(kRef1, QStringLiteral("total_calc")), QStringLiteral("2"));
  EXPECT_EQ(valeur(kRef2, QStringLiteral("sum_calc")), QString());  // untouched
  // The current row itself.
  ASSERT_TRUE(ci::EcrireTotaux(app.cnx(), kRef2, {0, 0}));
  rs.readValuesAgain();
  EXPECT_EQ(valeur(kRef2, QStringLiteral("total_calc")), QStringLiteral("0"));
  // Writing to the current row's own header shows in the recordset once its values are read again.
  EXPECT_EQ(rs.field(QStringLiteral("sum_calc")).toDouble(), 0);
  // A reference with no header row makes EcrireTotaux return false.
  EXPECT_FALSE(ci::EcrireTotaux(app.cnx(), QStringLiteral("123"), {1, 1}));
}

// kRef1 gets three lines, two of them starting with 16. kRef2 gets one line starting with 16,
// which a search within kRef1 must not return.
TEST_F(MagasinCi, ListQueriesSearchAndSort) {
  lignes(kRef1, {{"160000000111", 1}, {"850000000222", 2}, {"161111111111", 3}});
  lignes(kRef2, {{"160000000999", 4}});
  platform::Recordset& rs = m().Rs_LnCi;
  const ci::RequeteLignes liste = ci::RequeteListe(kRef1);
  ci::OuvrirLignes(rs, app.cnx(), liste);
  EXPECT_EQ(rs.recordCount(), 3);
  EXPECT_EQ(rs.fieldNames().first().toLower(), QStringLiteral("n_identif"));
  // The double-click column order puts the social security number first instead of the declaration
  // reference.
  ci::OuvrirLignes(rs, app.cnx(), ci::RequeteListe(kRef1, ci::OrdreColonnes::DoubleClic));
  EXPECT_EQ(rs.fieldNames().first().toLower(), QStringLiteral("n_secsoc"));
  const ci::RequeteLignes recherche = ci::RequeteRecherche(kRef1, QStringLiteral("16"));
  ci::OuvrirLignes(rs, app.cnx(), ci::RequeteTriee(recherche, QStringLiteral("Mt_indemnise")));
  ASSERT_EQ(rs.recordCount(), 2);
  rs.moveLast();
  // Sorted by indemnity, the last of the two matches is the line with indemnity 3.
  EXPECT_EQ(rs.field(QStringLiteral("n_SecSoc")).toString(), QStringLiteral("161111111111"));
  // Only a field name is ever put after "order by".
  EXPECT_EQ(ci::RequeteTriee(liste, QStringLiteral("1; drop table Detail_CI")).sql, liste.sql);
}

// A line's key is its reference, employee number and cpt. The same number under kRef2 does not
// exist.
TEST_F(MagasinCi, AFailedLineOrHeaderLeavesNothingPending) {
  lignes(kRef1, {{"850000000111", 1}});
  platform::Recordset& rs = m().Rs_LnCi;
  ci::LigneCi l{kRef1,
                QStringLiteral("850000000111"),
                1,
                QStringLiteral("01/03/2005"),
                QStringLiteral("05/01/2009"),
                QStringLiteral("08/01/2009"),
                24,
                150,
                2700};
  EXPECT_TRUE(ci::LigneExiste(app.cnx(), kRef1, l.numero, 1));
  EXPECT_FALSE(ci::LigneExiste(app.cnx(), kRef2, l.numero, 1));
  EXPECT_THROW(ci::AjouterLigne(rs, app.cnx(), l), platform::VbError);  // the key exists
  // A failed add must leave the recordset out of edit mode, so that no half-made row is pending.
  EXPECT_FALSE(rs.editing());
  // A second employee row with cpt_z 2 is inserted before the line with cpt 2, whose key is new,
  // is added.
  app.cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom) values ('850000000111', 2, 'B')"));
  l.cpt = 2;
  ci::AjouterLigne(rs, app.cnx(), l);
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Detail_CI")), 2);

  platform::Recordset& entetes = m().rs_EntCi;
  // A header whose N_Identifiant is kRef1, which already exists. The failed add must leave the
  // count at the fixture's 2 headers.
  const ci::Champs doublon{{QStringLiteral("N_Identifiant"), kRef1},
                           {QStringLiteral("N_employeur"), QStringLiteral("12345678")}};
  EXPECT_THROW(ci::AjouterEntete(app.cnx(), entetes, QStringLiteral("12345678"), doublon), platform::VbError);
  EXPECT_FALSE(entetes.editing());
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Entete_CI")), 2);
}

TEST_F(MagasinCi, ModificationMovesEveryLineThenSavesTheHeader) {
  lignes(kRef1, {{"850000000111", 1}, {"850000000222", 2}});
  platform::Recordset& rs = m().rs_EntCi;
  rs.setAbsolutePosition(2);
  ASSERT_EQ(vb::textOr(rs.field(QStringLiteral("N_Identifiant"))), kRef1);
  // Rs_LnCi holds the declaration, searched down to one of its lines.
  ci::OuvrirLignes(m().Rs_LnCi, app.cnx(), ci::RequeteRecherche(kRef1, QStringLiteral("8500000002")));
  ASSERT_EQ(m().Rs_LnCi.recordCount(), 1);
  const QString nouvelle = QStringLiteral("123456781234");
  // The held row is the header row the modification saves, taken while rs is on kRef1.
  platform::HeldRow tenue;
  tenue.hold(rs);
  ci::EnregistrerModification(app.cnx(), tenue, m().Rs_LnCi, kRef1, nouvelle, kArret, kReprise,
                              {{QStringLiteral("N_Identifiant"), nouvelle}, {QStringLiteral("Effect_Mis_arret"), 5}});
  // Both lines of kRef1 move, not only the one the search shows. Afterwards the lines recordset
  // keeps its search: one row, on the new reference, at position 1.
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Detail_CI where N_Identif = ?"), {nouvelle}),
            2);
  EXPECT_EQ(valeur(nouvelle, QStringLiteral("Effect_Mis_arret")), QStringLiteral("5"));
  EXPECT_EQ(m().Rs_LnCi.recordCount(), 1);
  EXPECT_EQ(m().Rs_LnCi.field(QStringLiteral("n_identif")).toString(), nouvelle);
  EXPECT_EQ(m().Rs_LnCi.absolutePosition(), 1);
}

// The new reference is kRef2, which another header already holds, so saving the header throws. The
// line move must be undone with it: no edit pending, no transaction open, the line still under
// kRef1, and the header's count still at the fixture's 2, both in the table and in the recordset.
TEST_F(MagasinCi, AHeaderThatCannotBeSavedLeavesItsLinesUnderTheOldReference) {
  lignes(kRef1, {{"850000000111", 1}});
  platform::Recordset& rs = m().rs_EntCi;
  rs.setAbsolutePosition(2);
  ci::OuvrirLignes(m().Rs_LnCi, app.cnx(), ci::RequeteListe(kRef1));
  // kRef2 is the key of the other header.
  platform::HeldRow tenue;
  tenue.hold(rs);
  EXPECT_THROW(
      ci::EnregistrerModification(app.cnx(), tenue, m().Rs_LnCi, kRef1, kRef2, kArret, kReprise,
                                  {{QStringLiteral("Effect_Mis_arret"), 9}, {QStringLiteral("N_Identifiant"), kRef2}}),
      platform::VbError);
  EXPECT_FALSE(rs.editing());
  EXPECT_FALSE(app.cnx().inTransaction());
  EXPECT_EQ(fx::compter(app.cnx(), QStringLiteral("select count(*) from Detail_CI where N_Identif = ?"), {kRef1}), 1);
  EXPECT_EQ(valeur(kRef1, QStringLiteral("Effect_Mis_arret")), QStringLiteral("2"));
  EXPECT_EQ(rs.field(QStringLiteral("Effect_Mis_arret")).toInt(), 2);
  EXPECT_EQ(m().Rs_LnCi.field(QStringLiteral("n_identif")).toString(), kRef1);
}

// The employee is looked up by number and cpt_z, so cpt 1 finds nothing for a row stored with
// cpt_z 2. An unknown employer gives no label.
TEST_F(MagasinCi, LookUpsOfAnEmployeeAndAnEmployer) {
  app.cnx().execute(
      QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss) values "
                     "('850000000111', 2, 'BENALI', 'AHMED', '1985-06-15')"));
  const auto s = ci::LireSalarie(app.cnx(), QStringLiteral("850000000111"), 2);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->nom, QStringLiteral("BENALI"));
  EXPECT_EQ(s->dateNaiss, QDate(1985, 6, 15));
  EXPECT_FALSE(ci::LireSalarie(app.cnx(), QStringLiteral("850000000111"), 1));
  EXPECT_EQ(ci::LibelleEmployeur(app.cnx(), QStringLiteral("12345678")),
            QStringLiteral("SARL BATIR     ZONE INDUSTRIELLE ROUIBA"));
  EXPECT_FALSE(ci::LibelleEmployeur(app.cnx(), QStringLiteral("87654321")));
  // A null or empty date text gives no date, while ISO text is read as a date.
  EXPECT_EQ(ci::DateDe(QString()), std::nullopt);
  EXPECT_EQ(ci::DateDe(QStringLiteral("")), std::nullopt);
  EXPECT_EQ(ci::DateDe(QStringLiteral("2009-01-05")), QDate(2009, 1, 5));
}

}  // namespace
