// The DAS lines window of one declaration and the transfer window share
// rs_lndas: after "Afficher détail DAS" listed another employer's lines in
// it, every command of the lines window acts on its own declaration only —
// its lines are listed again first, and a command aimed at the selected line
// stops with a French message (that line was another declaration's).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "das/frm_add_lndas.h"
#include "das/frm_modif_lndas.h"
#include "das/frmexpdas.h"
#include "das_fixture.h"

namespace {

using das_fixture::DasApp;
using das_fixture::numeroSalarie;
using platform::Answer;

const QString kMien = QStringLiteral("87654321");
const QString kAutre = QStringLiteral("12345678");
const QString kNum1 = numeroSalarie(QStringLiteral("1601234567"));
const QString kNum2 = numeroSalarie(QStringLiteral("8501234568"));

const QString kRepris = QStringLiteral(
    "Une autre fenêtre avait ouvert d'autres lignes DAS dans la liste de cette déclaration : ses propres lignes sont "
    "de nouveau affichées. Veuillez choisir la ligne à nouveau SVP.");

struct Commande {
  const char* nom;
  std::function<void(frmlndas*)> agir;
  bool refusee;  // aimed at the selected line: stops with kRepris
};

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

TEST_P(LignesPartagees, TheLinesWindowActsOnItsOwnDeclaration) {
  const Commande& c = GetParam();
  frmentdas* entetes = ouvrirEntetes();
  ASSERT_TRUE(entetes);
  selectionner(entetes, kMien, 2010, 1);
  entetes->DataGrid1_DblClick();
  frmlndas* l = fenetreLignes();
  ASSERT_TRUE(l);
  ASSERT_EQ(employeursListes(), QStringList({kMien, kMien}));

  // "Transfert Lignes DAS" -> 12345678 / 2010 -> "Afficher détail DAS".
  m().item(QStringLiteral("wTransfLgDas"))->trigger();
  auto* t = fenetre<frmexpdas>("frmexpdas");
  ASSERT_TRUE(t);
  t->cmbemp->setCurrentIndex(t->cmbemp->findText(kAutre));
  t->cmbannee->setCurrentIndex(t->cmbannee->findText(QStringLiteral("2010")));
  t->CmdAfficher->click();
  ASSERT_EQ(employeursListes(), QStringList({kAutre, kAutre}));
  m().rs_lndas.moveFirst();  // the clerk's click on a line of the list
  const QStringList avant = table();
  ui().clear();

  c.agir(l);

  EXPECT_FALSE(employeursListes().isEmpty());
  for (const QString& e : employeursListes()) EXPECT_EQ(e, kMien);
  if (c.refusee) {
    EXPECT_EQ(ui().texts(), QStringList{kRepris});
    EXPECT_FALSE(fenetre<frm_modif_lndas>("frm_modif_lndas"));
  } else {
    EXPECT_FALSE(ui().texts().contains(kRepris)) << ui().texts().join(u'|').toStdString();
  }
  // Nothing of the other declaration changed; closing stores this one's totals.
  EXPECT_EQ(table(), avant);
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

// After the refusal, the line chosen again among the window's own lines is
// deleted, and only its declaration's totals change.
TEST_F(LignesPartagees, AfterTheRefusalTheOwnLineChosenAgainIsDeleted) {
  frmentdas* entetes = ouvrirEntetes();
  selectionner(entetes, kMien, 2010, 1);
  entetes->DataGrid1_DblClick();
  frmlndas* l = fenetreLignes();
  ASSERT_TRUE(l);
  m().item(QStringLiteral("wTransfLgDas"))->trigger();
  auto* t = fenetre<frmexpdas>("frmexpdas");
  t->cmbemp->setCurrentIndex(t->cmbemp->findText(kAutre));
  t->cmbannee->setCurrentIndex(t->cmbannee->findText(QStringLiteral("2010")));
  t->CmdAfficher->click();
  m().rs_lndas.moveFirst();
  l->cmdsup->click();
  EXPECT_EQ(ui().texts().value(0), kRepris);
  ui().clear();
  m().rs_lndas.moveFirst();
  ui().answer(Answer::Ok);
  l->cmdsup->click();
  EXPECT_EQ(lignes(kMien, 2010, 1), 1);
  EXPECT_EQ(lignes(kAutre, 2010, 1), 2);
  EXPECT_DOUBLE_EQ(colonneEntete(kMien, 2010, 1, "sum_calc").toDouble(), 200.0);
  EXPECT_EQ(colonneEntete(kMien, 2010, 1, "total_calc").toInt(), 1);
  EXPECT_TRUE(colonneEntete(kAutre, 2010, 1, "sum_calc").isNull());
}

}  // namespace
