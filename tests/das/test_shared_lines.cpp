// The DAS lines window of one declaration and the windows around it: the
// transfer window lists another employer's lines in a list of its own, and
// any other window that opens rs_lndas on other lines has it taken back at
// once by the lines window. Every command of the lines window then acts on
// its own declaration only, on the line it shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "das/frm_add_lndas.h"
#include "das/frm_modif_lndas.h"
#include "das/frmexpdas.h"
#include "das_fixture.h"
#include "platform/data_grid.h"

namespace {

using das_fixture::DasApp;
using das_fixture::numeroSalarie;
using platform::Answer;

const QString kMien = QStringLiteral("87654321");
const QString kAutre = QStringLiteral("12345678");
const QString kNum1 = numeroSalarie(QStringLiteral("1601234567"));
const QString kNum2 = numeroSalarie(QStringLiteral("8501234568"));

// Said only when the lines could not be taken back at once.
const QString kRepris = QStringLiteral(
    "Une autre fenêtre avait ouvert d'autres lignes DAS dans la liste de cette déclaration : ses propres lignes sont "
    "de nouveau affichées. Veuillez choisir la ligne à nouveau SVP.");

struct Commande {
  const char* nom;
  std::function<void(frmlndas*)> agir;
  bool surLaLigne;  // aimed at the selected line
};
void PrintTo(const Commande& c, std::ostream* os) { *os << c.nom; }

struct LignesPartagees : DasApp, ::testing::WithParamInterface<Commande> {
  LignesPartagees() {
    employeur(kMien);
    employeur(kAutre);
    annee(2010);
    salarie(kNum1);
    salarie(kNum2, 1, QStringLiteral("SAIDI"), QStringLiteral("KARIM"));
    entete(kMien, 2010, 1, 300.0, 2);
    entete(kAutre, 2010, 1, 3000.0, 2);
    ligne(kNum1, kMien, 2010, 1, 100);
    ligne(kNum2, kMien, 2010, 1, 200);
    ligne(kNum1, kAutre, 2010, 1, 1000);
    ligne(kNum2, kAutre, 2010, 1, 2000);
  }

  // The employers of the rows rs_lndas lists.
  QStringList employeursListes() {
    QStringList out;
    platform::Recordset& rs = m().rs_lndas;
    const int col = rs.fieldIndex(QStringLiteral("num_emp"));
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.valueAt(i, col).toString().trimmed();
    return out;
  }
  // Every line of both declarations, read from the table.
  QStringList table() {
    QStringList out;
    platform::Recordset r;
    r.open(QStringLiteral("select num_emp || '/' || num_salarie || '/' || sal_annuel from ligne_das order by rowid"),
           cnx());
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << r.field(0).toString();
    return out;
  }
};

// The employers of the rows a grid shows.
QStringList employeursGrille(platform::DataGrid* g) {
  QStringList out;
  int col = -1;
  for (int c = 0; c < g->columnCount(); ++c)
    if (g->columnField(c) == QStringLiteral("num_emp")) col = c;
  for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, col).data().toString().trimmed();
  return out;
}

TEST_P(LignesPartagees, TheLinesWindowActsOnItsOwnDeclaration) {
  const Commande& c = GetParam();
  frmentdas* entetes = ouvrirEntetes();
  ASSERT_TRUE(entetes);
  selectionner(entetes, kMien, 2010, 1);
  entetes->DataGrid1_DblClick();
  frmlndas* l = fenetreLignes();
  ASSERT_TRUE(l);
  ASSERT_EQ(employeursListes(), QStringList({kMien, kMien}));

  // "Transfert Lignes DAS" -> 12345678 / 2010 -> "Afficher détail DAS": its
  // own grid lists the other employer's lines, rs_lndas still this window's.
  m().item(QStringLiteral("wTransfLgDas"))->trigger();
  auto* t = fenetre<frmexpdas>("frmexpdas");
  ASSERT_TRUE(t);
  t->cmbemp->setCurrentIndex(t->cmbemp->findText(kAutre));
  t->cmbannee->setCurrentIndex(t->cmbannee->findText(QStringLiteral("2010")));
  t->CmdAfficher->click();
  EXPECT_EQ(employeursGrille(t->DataGrid2), QStringList({kAutre, kAutre}));
  EXPECT_EQ(employeursListes(), QStringList({kMien, kMien}));
  EXPECT_EQ(employeursGrille(l->DataGrid1), QStringList({kMien, kMien}));

  // Another window opens rs_lndas on the other declaration: the lines
  // window has its own lines back before anything else happens.
  m().rs_lndas.open(QStringLiteral("select * from ligne_das where trim(num_emp) = ?"), cnx(), {kAutre});
  EXPECT_EQ(employeursListes(), QStringList({kMien, kMien}));
  EXPECT_EQ(employeursGrille(l->DataGrid1), QStringList({kMien, kMien}));
  m().rs_lndas.moveFirst();  // the clerk's click on a line of the list
  const QStringList avant = table();
  ui().clear();
  ui().answer(Answer::Cancel);

  c.agir(l);

  EXPECT_FALSE(employeursListes().isEmpty());
  for (const QString& e : employeursListes()) EXPECT_EQ(e, kMien);
  EXPECT_FALSE(ui().texts().contains(kRepris)) << ui().texts().join(u'|').toStdString();
  // A command aimed at the selected line acted on one of the window's own.
  if (c.surLaLigne) {
    EXPECT_EQ(m().rs_lndas.field(QStringLiteral("num_emp")).toString().trimmed(), kMien);
  }
  // Nothing of the other declaration changed; closing stores this one's totals.
  EXPECT_EQ(table(), avant);
  if (auto* f = fenetre<frm_modif_lndas>("frm_modif_lndas")) f->unload();
  if (auto* f = fenetre<frm_add_lndas>("frm_add_lndas")) f->unload();
  l->cmdclose->click();
  EXPECT_DOUBLE_EQ(colonneEntete(kMien, 2010, 1, "sum_calc").toDouble(), 300.0);
  EXPECT_EQ(colonneEntete(kMien, 2010, 1, "total_calc").toInt(), 2);
  EXPECT_TRUE(colonneEntete(kAutre, 2010, 1, "sum_calc").isNull());
  EXPECT_EQ(table(), avant);
}

const Commande kCommandes[] = {
    {"Supprimer", [](frmlndas* l) { l->cmdsup->click(); }, true},
    {"Modifier", [](frmlndas* l) { l->cmdmod->click(); }, true},
    {"DoubleClic", [](frmlndas* l) { l->DataGrid1_DblClick(); }, true},
    {"Chercher",
     [](frmlndas* l) {
       l->num_salarieedit->setText(QStringLiteral("16"));
       l->Cmdchr->click();
     },
     false},
    {"Raffraichir", [](frmlndas* l) { l->cmdend_Click(); }, false},
    {"Trier", [](frmlndas* l) { l->DataGrid1_HeadClick(QStringLiteral("sal_annuel")); }, false},
    {"Ajouter", [](frmlndas* l) { l->cmdajt->click(); }, false},
};

INSTANTIATE_TEST_SUITE_P(Commandes, LignesPartagees, ::testing::ValuesIn(kCommandes),
                         [](const auto& info) { return std::string(info.param.nom); });

// The line shown first after the lines were taken back is one of the
// window's own: deleting it changes only its declaration and its totals.
TEST_F(LignesPartagees, TheOwnLineShownIsTheOneDeleted) {
  frmentdas* entetes = ouvrirEntetes();
  selectionner(entetes, kMien, 2010, 1);
  entetes->DataGrid1_DblClick();
  frmlndas* l = fenetreLignes();
  ASSERT_TRUE(l);
  m().rs_lndas.open(QStringLiteral("select * from ligne_das where trim(num_emp) = ?"), cnx(), {kAutre});
  // The employee labels are the shown line's, not the other declaration's.
  EXPECT_EQ(l->LabNom->text(),
            QStringLiteral("Nom      :") +
                cnx().scalar(QStringLiteral("select nom from salarie where num_salarie = ?"), {kNum1}).toString());
  ui().answer(Answer::Ok);
  l->cmdsup->click();
  EXPECT_FALSE(ui().texts().contains(kRepris));
  EXPECT_EQ(lignes(kMien, 2010, 1), 1);
  EXPECT_EQ(lignes(kAutre, 2010, 1), 2);
  EXPECT_EQ(
      cnx().scalar(QStringLiteral("select sal_annuel from ligne_das where trim(num_emp) = ?"), {kMien}).toDouble(),
      200.0);
  EXPECT_DOUBLE_EQ(colonneEntete(kMien, 2010, 1, "sum_calc").toDouble(), 200.0);
  EXPECT_EQ(colonneEntete(kMien, 2010, 1, "total_calc").toInt(), 1);
  EXPECT_TRUE(colonneEntete(kAutre, 2010, 1, "sum_calc").isNull());
}

// The lines window takes rs_lndas back while the transfer window shows
// another employer's lines, and another copy adds a line elsewhere: the
// transfer copies exactly the lines its grid shows (read back through another
// connection), and the lines window still shows its own.
TEST_F(LignesPartagees, TheTransferCopiesWhatItsGridShows) {
  annee(2011);
  entete(kAutre, 2011, 1, 0.0, 0);
  frmentdas* entetes = ouvrirEntetes();
  selectionner(entetes, kMien, 2010, 1);
  entetes->DataGrid1_DblClick();
  frmlndas* l = fenetreLignes();
  ASSERT_TRUE(l);
  m().item(QStringLiteral("wTransfLgDas"))->trigger();
  auto* t = fenetre<frmexpdas>("frmexpdas");
  ASSERT_TRUE(t);
  t->cmbemp->setCurrentIndex(t->cmbemp->findText(kAutre));
  t->cmbannee->setCurrentIndex(t->cmbannee->findText(QStringLiteral("2010")));
  t->CmdAfficher->click();
  l->cmdend_Click();  // "Raffraichir"
  l->DataGrid1_HeadClick(QStringLiteral("sal_annuel"));

  auto montre = [t] {
    QStringList out;
    auto* g = t->DataGrid2;
    int num = -1, sal = -1;
    for (int c = 0; c < g->columnCount(); ++c) {
      if (g->columnField(c) == QStringLiteral("num_salarie")) num = c;
      if (g->columnField(c) == QStringLiteral("sal_annuel")) sal = c;
    }
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out << g->model()->index(r, num).data().toString().trimmed() + QLatin1Char('/') +
                 QString::number(g->model()->index(r, sal).data().toString().toDouble());
    return out;
  };
  EXPECT_EQ(montre(), QStringList({kNum1 + QStringLiteral("/1000"), kNum2 + QStringLiteral("/2000")}));
  EXPECT_EQ(employeursGrille(l->DataGrid1), QStringList({kMien, kMien}));
  platform::Connection autre;
  autre.open(cnx().path());
  // Another copy adds a line meanwhile, outside the source (the lines
  // window's employer, the same year: one the shared list may hold).
  autre.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel) "
                               "values (?, 1, ?, 2010, 2, 5000)"),
                {kNum1, kMien});
  const QStringList affichees = montre();

  t->CmbAnneeDest->setCurrentIndex(t->CmbAnneeDest->findText(QStringLiteral("2011")));
  ui().clear();
  t->cmdTransf->click();
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Transfert effectué avec succés ")});
  QStringList copiees;
  platform::Recordset rs;
  rs.open(QStringLiteral("select num_salarie, sal_annuel, type_das from ligne_das where annee = 2011 order by rowid"),
          autre);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    copiees << rs.field(0).toString().trimmed() + QLatin1Char('/') + QString::number(rs.field(1).toDouble());
    EXPECT_EQ(rs.field(2).toInt(), 1);
  }
  EXPECT_EQ(copiees, affichees);
  EXPECT_EQ(employeursListes(), QStringList({kMien, kMien}));
}

}  // namespace
