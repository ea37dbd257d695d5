// The employee picker: init, search, sort, choose, cancel, and the shared
// employee recordset left where it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/data_grid.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/frmsalarie.h"
#include "support/started_app.h"
#include "tests/registers/employee_rows.h"

using testing_support::StartedApp;
namespace rows = employee_rows;

namespace {

// Four employees are added, two of them sharing the number 000000000000 and told apart only by
// cpt. rs_sal is requeried so the main window's shared recordset sees them.
class SelecteurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const struct {
      const char* num;
      int cpt;
      const char* nom;
    } salaries[] = {{"850000000111", 1, "BENALI"},
                    {"000000000000", 1, "SANSNUM UN"},
                    {"000000000000", 2, "SANSNUM DEUX"},
                    {"870000000333", 1, "AMRANI"}};
    for (const auto& s : salaries) {
      rows::Ligne l;
      l.num = QString::fromLatin1(s.num);
      l.cpt = s.cpt;
      l.nom = QString::fromLatin1(s.nom);
      rows::ajouter(app.cnx(), l);
    }
    app.main().rs_sal.requery();
  }

  // init, then the modal show, which the scripted UI leaves open.
  frm_ins_num_sal* ouvrir() {
    frm_ins_num_sal* p = frm_ins_num_sal::obtenir();
    p->init();
    platform::ui().showModal(p);
    return p;
  }
  // Names are read in the grid model's row order, through the data source's field index for "nom",
  // so that both searching and sorting show in the result.
  QStringList noms(frm_ins_num_sal* p) {
    auto* modele = p->DataGrid1->model();
    const int colonne = p->DataGrid1->dataSource()->fieldIndex(QStringLiteral("nom"));
    QStringList out;
    for (int i = 0; i < modele->rowCount(); ++i) out << modele->index(i, colonne).data().toString();
    return out;
  }
  // The radio option is clicked before Command1 so that the search runs in the chosen mode, by
  // name or by number.
  void chercher(frm_ins_num_sal* p, const QString& texte, bool parNom = true) {
    (parNom ? p->OptionNom : p->Optionnum_salarie)->click();
    p->cherchedit->setText(texte);
    p->Command1->click();
  }

  StartedApp app;
};

// Cancelling puts the statics back to their empty values: num empty, cpt 1 and ok false, whatever
// they held before.
TEST_F(SelecteurTest, InitThenCancelChoosesNothing) {
  frm_ins_num_sal::ok = true;
  frm_ins_num_sal::num = QStringLiteral("x");
  frm_ins_num_sal::cpt = 7;
  frm_ins_num_sal* p = ouvrir();
  EXPECT_EQ(p->windowTitle(), QStringLiteral("Inserer"));
  EXPECT_FALSE(frm_ins_num_sal::ok);
  p->cmdanul->click();
  EXPECT_TRUE(p->isUnloaded());
  EXPECT_FALSE(frm_ins_num_sal::ok);
  EXPECT_EQ(frm_ins_num_sal::num, QString());
  EXPECT_EQ(frm_ins_num_sal::cpt, 1);
}

// Sections are walked in visual order and hidden sections are skipped, so the check covers what
// the user sees. The second visible column must be bound to the "nom" field.
TEST_F(SelecteurTest, ShowsTheDesignedColumnsInOrder) {
  frm_ins_num_sal* p = ouvrir();
  EXPECT_TRUE(p->hasFixedBorder());
  const char* const attendues[] = {
      "N°",      "Nom",        "Prénom",          "SF",        "Date naissance", "Lieu naissance",
      "Adresse", "Compte CCP", "Compte bancaire", "Profession"};
  QHeaderView* entete = p->DataGrid1->horizontalHeader();
  QStringList visibles;
  for (int v = 0; v < entete->count(); ++v) {
    const int logique = entete->logicalIndex(v);
    if (!entete->isSectionHidden(logique))
      visibles << p->DataGrid1->model()->headerData(logique, Qt::Horizontal).toString();
  }
  QStringList voulues;
  for (const char* a : attendues) voulues << QString::fromUtf8(a);
  EXPECT_EQ(visibles, voulues);
  EXPECT_EQ(p->DataGrid1->columnField(entete->logicalIndex(1)), QStringLiteral("nom"));
}

// Row 2 is SANSNUM DEUX. Because it shares its number with SANSNUM UN, only cpt 2 identifies it. A
// double-click chooses just as OK does.
TEST_F(SelecteurTest, ChoosesTheEmployeeWithoutNumberByItsOwnCounter) {
  frm_ins_num_sal* p = ouvrir();
  p->DataGrid1->selectRow(2);
  p->cmdok->click();
  EXPECT_TRUE(p->isUnloaded());
  EXPECT_TRUE(frm_ins_num_sal::ok);
  EXPECT_EQ(frm_ins_num_sal::num, QStringLiteral("000000000000"));
  EXPECT_EQ(frm_ins_num_sal::cpt, 2);

  // A second picking starts from nothing chosen.
  p = ouvrir();
  EXPECT_FALSE(frm_ins_num_sal::ok);
  p->DataGrid1->selectRow(0);
  emit p->DataGrid1->dblClick();
  EXPECT_TRUE(frm_ins_num_sal::ok);
  EXPECT_EQ(frm_ins_num_sal::num, QStringLiteral("850000000111"));
  EXPECT_EQ(frm_ins_num_sal::cpt, 1);
}

// With no row listed, neither OK nor a double-click chooses anything and the window stays open.
// cmdend lists all four employees again without any message.
TEST_F(SelecteurTest, EmptySearchResultChoosesNothingUntilRefresh) {
  frm_ins_num_sal* p = ouvrir();
  chercher(p, QStringLiteral("ZZZ"));
  EXPECT_TRUE(noms(p).isEmpty());
  p->cmdok->click();
  emit p->DataGrid1->dblClick();
  EXPECT_FALSE(p->isUnloaded());
  EXPECT_FALSE(frm_ins_num_sal::ok);
  p->cmdend->click();
  EXPECT_EQ(noms(p).size(), 4);
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

// The extra employee has no name. It is listed at first (5 rows), but an empty search lists only
// named employees (4 rows). The name search ignores case, and a header click on "nom" sorts DEUX
// before UN. The number search "87" finds only 870000000333. The text with a quote and an SQL
// comment finds nothing and raises no message.
TEST_F(SelecteurTest, SearchesByNameOrNumberAndSortsKeepingTheSearch) {
  app.cnx().execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z) values ('990000000999', 1)"));
  frm_ins_num_sal* p = ouvrir();
  EXPECT_EQ(noms(p).size(), 5);
  chercher(p, QString());  // an empty text lists every employee that has a name
  EXPECT_EQ(noms(p).size(), 4);
  chercher(p, QStringLiteral("sansnum"));
  EXPECT_EQ(noms(p), (QStringList{QStringLiteral("SANSNUM UN"), QStringLiteral("SANSNUM DEUX")}));
  emit p->DataGrid1->headClick(QStringLiteral("nom"));
  EXPECT_EQ(noms(p), (QStringList{QStringLiteral("SANSNUM DEUX"), QStringLiteral("SANSNUM UN")}));
  chercher(p, QStringLiteral("87"), false);
  EXPECT_EQ(noms(p), QStringList{QStringLiteral("AMRANI")});
  chercher(p, QStringLiteral("%' or 1=1 --"), false);
  EXPECT_TRUE(noms(p).isEmpty());
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

// Row 2 of the employee list is SANSNUM DEUX, which is position 3 of the 1-based rs_sal. Sorting
// and choosing in the picker must leave rs_sal on that row and the list's label showing that name.
TEST_F(SelecteurTest, LeavesTheEmployeeListOnItsRow) {
  app.main().item(QStringLiteral("wsal"))->trigger();
  auto* liste = qobject_cast<frmsalarie*>(app.main().fenetre(QStringLiteral("frmsalarie")));
  ASSERT_NE(liste, nullptr);
  liste->DataGrid1->selectRow(2);
  frm_ins_num_sal* p = ouvrir();
  emit p->DataGrid1->headClick(QStringLiteral("nom"));
  p->DataGrid1->selectRow(3);
  p->cmdok->click();
  EXPECT_EQ(frm_ins_num_sal::num, QStringLiteral("000000000000"));  // "SANSNUM UN" sorts last
  EXPECT_EQ(app.main().rs_sal.absolutePosition(), 3);
  EXPECT_EQ(liste->lab1->text(), QStringLiteral("SANSNUM DEUX"));
}

}  // namespace
