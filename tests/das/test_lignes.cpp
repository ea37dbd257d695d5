// DAS lines: the lines window opened from the header window (modal from its
// button, without waiting from a double-click), its list, search, sort and
// totals, the line entry window with its employee choice and the line
// modification window, and the declaration each acts on.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "das/frm_add_lndas.h"
#include "das/frm_mod_ent.h"
#include "das/frm_modif_lndas.h"
#include "das_fixture.h"
#include "platform/mask_ed_box.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_ins_num_sal.h"

namespace {

using das_fixture::DasApp;
using das_fixture::numeroSalarie;
using platform::Answer;
using platform::Icon;

// The employer of every header and line in these tests.
const QString kEmp = QStringLiteral("12345678");
// taper splits each number into its first ten characters and the key after them. The searches rely
// on kNum1 and kNum3 starting with 16 and kNum2 with 85, and the ten digits given here sort them
// as kNum1, kNum3, kNum2.
const QString kNum1 = numeroSalarie(QStringLiteral("1601234567"));
const QString kNum2 = numeroSalarie(QStringLiteral("8501234568"));
const QString kNum3 = numeroSalarie(QStringLiteral("1602345678"));

// Campaign 2010 of employer kEmp, with the three employees whose names the labels show, and a
// principal header (type 1) with no lines.
struct Lignes : DasApp {
  Lignes() {
    employeur(kEmp);
    annee(2010);
    salarie(kNum1, 1, QStringLiteral("BENALI"), QStringLiteral("AHMED"));
    salarie(kNum2, 1, QStringLiteral("SAIDI"), QStringLiteral("KARIM"));
    salarie(kNum3, 1, QStringLiteral("MERAH"), QStringLiteral("SAMIA"));
    // These last two values do not last as totals. Closing the lines window rewrites sum_calc and
    // total_calc from the lines, giving 0 and 0 for this header when it has none.
    entete(kEmp, 2010, 1, 1500.5, 2);
  }
  // Opens the lines of a header without waiting (double-click).
  frmlndas* ouvrirSansAttendre(frmentdas* f, int an = 2010, int type = 1) {
    // The double-click acts on the header selected in the grid, so the selection comes first.
    selectionner(f, kEmp, an, type);
    f->DataGrid1_DblClick();
    return fenetreLignes();
  }
  // Employee numbers of the rows in the lines window's recordset, in its current order and filter.
  // Column 0 is num_salarie.
  QStringList numerosListes() {
    QStringList out;
    platform::Recordset& rs = m().rs_lndas;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.valueAt(i, 0).toString();
    return out;
  }
  frm_add_lndas* ouvrirSaisie(frmlndas* l) {
    l->cmdajt->click();
    return fenetre<frm_add_lndas>("frm_add_lndas");
  }
  // Number and key typed, each box left as a person would.
  static void taper(frm_add_lndas* a, const QString& num12) {
    a->num_saledit->setText(num12.left(10));
    // setText runs no handler, so each LostFocus handler is called by hand. The key check needs
    // the number already in its box, hence this order.
    a->num_saledit_LostFocus();
    a->mskcle->setText(num12.mid(10));
    a->mskcle_LostFocus();
  }
  // An empty or non-numeric text acts as Raffraichir, and a number narrows the list, as
  // SearchRefreshAndSort shows.
  static void chercher(frmlndas* l, const QString& texte) {
    l->num_salarieedit->setText(texte);
    l->Cmdchr->click();
  }
  // Two lines of the first header, the list narrowed to the second one's employee.
  frmlndas* deuxLignesDontUneCherchee(double premier, double second) {
    ligne(kNum1, kEmp, 2010, 1, premier);
    ligne(kNum2, kEmp, 2010, 1, second);
    frmlndas* l = ouvrirSansAttendre(ouvrirEntetes());
    // "85" matches only kNum2, so one line is listed while the declaration holds two.
    chercher(l, QStringLiteral("85"));
    EXPECT_EQ(numerosListes(), QStringList{kNum2});
    return l;
  }
  // Used where the mean question comes before the result box, so only the last box matters.
  QString dernier() { return ui().messages.isEmpty() ? QString() : ui().messages.last().text; }
  // The employee chosen in the picker, as a person would.
  void choisirDansLePicker(int ligne) {
    // Register this before the click that opens the picker, since the picker runs modal and the
    // handler is what closes it.
    ui().onModal([ligne](QWidget* w) {
      auto* p = qobject_cast<frm_ins_num_sal*>(w);
      ASSERT_TRUE(p);
      p->DataGrid1->selectRow(ligne);
      p->cmdok->click();
    });
  }
};

// On the button path the lines window runs modal. Its checks therefore run inside the onModal
// handler, which must close the window for cmddetail->click() to return.
TEST_F(Lignes, TheButtonOpensTheLinesModalOnTheSelectedHeader) {
  // A complementary header with two lines, beside a line of the principal header that must not be
  // listed.
  entete(kEmp, 2010, 2);
  ligne(kNum1, kEmp, 2010, 2, 1200.5);
  ligne(kNum2, kEmp, 2010, 2, 300);
  ligne(kNum3, kEmp, 2010, 1, 99);
  frmentdas* f = ouvrirEntetes();
  selectionner(f, kEmp, 2010, 2);
  bool vu = false;
  ui().onModal([&](QWidget* w) {
    auto* l = qobject_cast<frmlndas*>(w);
    ASSERT_TRUE(l);
    vu = true;
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Modification et saisie de la DAS"));
    EXPECT_EQ(l->widthTwips(), 9550);
    EXPECT_EQ(l->heightTwips(), 7400);
    EXPECT_FALSE(l->isMdiChild());
    // Frame1's title names the campaign and the kind of declaration. Raffraichir (cmdend) stays
    // disabled until a search narrows the list.
    EXPECT_EQ(l->Frame1->title(), QStringLiteral("Recherche    :  Campagne     :   2010     DAS Complémentaire"));
    EXPECT_EQ(l->LabCot->text(), QStringLiteral("SARL DU SUD     12 RUE DES PINS ALGER"));
    EXPECT_FALSE(l->cmdend->isEnabled());
    EXPECT_TRUE(l->cmdmod->isEnabled());
    EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum2}));
    // The grid shows the query's twelve columns under their names.
    QStringList titres;
    for (int c = 0; c < l->DataGrid1->model()->columnCount(); ++c)
      titres << l->DataGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titres, QStringList({"num_salarie", "cpt_z", "sal_annuel", "nbj_travail", "type_dure", "num_emp", "annee",
                                   "type_das", "date_es", "type_date_es", "Confirme", "MotifDuree"}));
    l->cmdclose->click();
  });
  f->cmddetail->click();
  EXPECT_TRUE(vu);
  // After the modal closes, the header window holds the declaration that the lines were opened on.
  EXPECT_EQ(f->ent_emp, kEmp);
  EXPECT_EQ(f->ent_annee, 2010);
  EXPECT_EQ(f->typeDas, 2);
  // Closing stored the totals, which the header window shows.
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 2, "sum_calc").toDouble(), 1500.5);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 2, "total_calc").toInt(), 2);
  // The header window shows the stored totals with the comma: 1200.5 + 300 = 1500,5 over 2 lines.
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("1500,5"));
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("2"));
}

TEST_F(Lignes, AHeaderWithoutLinesOpensAnEmptyListWithoutItsCommands) {
  frmentdas* f = ouvrirEntetes();
  // The double-click path opens the window without waiting, so the window is visible and the
  // header window stays usable.
  frmlndas* l = ouvrirSansAttendre(f);
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->isVisible());
  EXPECT_TRUE(f->isEnabled());
  EXPECT_TRUE(l->Frame1->title().endsWith(QStringLiteral("DAS Principale")));
  EXPECT_EQ(m().rs_lndas.recordCount(), 0);
  // With no line, Modifier, Supprimer and Raffraichir are all disabled.
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
  EXPECT_FALSE(l->cmdend->isEnabled());
  // A double-click on an empty list does nothing.
  l->DataGrid1_DblClick();
  EXPECT_TRUE(ui().messages.isEmpty());
  EXPECT_FALSE(fenetre<frm_modif_lndas>("frm_modif_lndas"));
  l->cmdclose->click();
  // Closing on an empty list stores totals of 0 over what the fixture's header was created with.
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 0);
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 0.0);
}

// A second double-click reuses the open lines window. It reloads the window with the other
// header's lines and clears the employee labels.
TEST_F(Lignes, ADoubleClickOnAnotherHeaderSwitchesTheOpenWindow) {
  entete(kEmp, 2010, 2);
  ligne(kNum1, kEmp, 2010, 1, 1000);
  ligne(kNum2, kEmp, 2010, 2, 2000);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f, 2010, 1);
  EXPECT_TRUE(l->LabNom->text().isEmpty());
  // changeSal fills the labels from the current line, the only line of header 1, whose employee is
  // BENALI.
  l->changeSal();
  EXPECT_EQ(l->LabNom->text(), QStringLiteral("Nom      :BENALI"));
  frmlndas* l2 = ouvrirSansAttendre(f, 2010, 2);
  EXPECT_EQ(l2, l);
  EXPECT_EQ(numerosListes(), QStringList{kNum2});
  EXPECT_TRUE(l->LabNom->text().isEmpty());
  EXPECT_TRUE(l->Frame1->title().endsWith(QStringLiteral("DAS Complémentaire")));
  EXPECT_EQ(f->typeDas, 2);
  // Selecting a header changes neither the published declaration nor the lines shown.
  selectionner(f, kEmp, 2010, 1);
  EXPECT_EQ(f->typeDas, 2);
  EXPECT_EQ(l->declaration().type, 2);
}

// Moving to a row shows, in Frame2, the row's position counted from 1 over the line count, along
// with that row's employee. Index 2 is the only line of kNum2.
TEST_F(Lignes, RowChangeShowsTheLineAndItsEmployee) {
  for (int i = 0; i < 12; ++i) ligne(i == 2 ? kNum2 : kNum1, kEmp, 2010, 1, 100 + i);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  l->DataGrid1->selectRow(2);
  EXPECT_EQ(l->Frame2->title(), QStringLiteral("Détail Ligne Das   :    3   sur   12"));
  EXPECT_EQ(l->LabNom->text(), QStringLiteral("Nom      :SAIDI"));
  EXPECT_EQ(l->LabPrenom->text(), QStringLiteral("Prénom  : KARIM"));
  EXPECT_EQ(l->LabCCP->text(), QStringLiteral("N° Compte CCP   : "));
  // The CCP label ends empty, and the bank label shows the account the fixture gives this
  // employee.
  EXPECT_EQ(l->LabBanque->text(), QStringLiteral("N° Compte Banque   : 12345678000000001234"));
  // A line whose employee is gone leaves the labels as they were.
  ligne(QStringLiteral("999999999999"), kEmp, 2010, 1, 5);
  l->reinit();  // the list comes back on its first line
  // Row 12 is the thirteenth, the line whose number matches no employee. The labels keep BENALI
  // from the first line that reinit moved to.
  l->DataGrid1->selectRow(12);
  EXPECT_EQ(l->LabNom->text(), QStringLiteral("Nom      :BENALI"));
}

// A search narrows the list, sorting keeps the filter, and Raffraichir goes back to every line in
// insertion order.
TEST_F(Lignes, SearchRefreshAndSort) {
  ligne(kNum2, kEmp, 2010, 1, 300);
  ligne(kNum1, kEmp, 2010, 1, 100);
  ligne(kNum3, kEmp, 2010, 1, 200);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  // Nothing but "Raffraichir" for a text that is not a number.
  for (const char* texte : {"", "12A"}) {
    chercher(l, QString::fromLatin1(texte));
    EXPECT_TRUE(l->cmdend->isEnabled());
    // Insertion order kNum2, kNum1, kNum3 holds while no search or sort applies.
    EXPECT_EQ(numerosListes(), QStringList({kNum2, kNum1, kNum3})) << texte;
  }
  chercher(l, QStringLiteral("16"));
  EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum3}));
  // A sort keeps the search; each sort starts from the list's query.
  l->DataGrid1_HeadClick(QStringLiteral("sal_annuel"));
  EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum3}));
  l->DataGrid1_HeadClick(QStringLiteral("num_salarie"));
  EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum3}));
  EXPECT_TRUE(m().rs_lndas.source().endsWith(QStringLiteral(" order by ligne_das.num_salarie")));
  // A name that is not one of the grid's columns changes neither the order nor the filter.
  l->DataGrid1_HeadClick(QStringLiteral("sal_annuel; drop table ligne_das"));
  EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum3}));
  // A search that finds nothing empties the list; a further search does nothing.
  chercher(l, QStringLiteral("44"));
  EXPECT_TRUE(numerosListes().isEmpty());
  // "85" would match kNum2, yet nothing comes back, so a search narrows the list already shown
  // rather than the whole declaration.
  chercher(l, QStringLiteral("85"));
  EXPECT_TRUE(numerosListes().isEmpty());
  // "Modifier" and "Supprimer" stay enabled: using them shows the common box and changes nothing.
  EXPECT_TRUE(l->cmdsup->isEnabled());
  l->cmdmod->click();
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_EQ(ui().messages[0].icon, Icon::None);
  EXPECT_FALSE(fenetre<frm_modif_lndas>("frm_modif_lndas"));
  // Raffraichir lists every line again. The sort by number after it then gives kNum1, kNum3,
  // kNum2.
  l->cmdend->click();
  EXPECT_EQ(numerosListes(), QStringList({kNum2, kNum1, kNum3}));
  l->DataGrid1_HeadClick(QStringLiteral("num_salarie"));
  EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum3, kNum2}));
}

// Supprimer asks with OK/Cancel. Cancel keeps the line, while a later confirmation deletes the
// current line and stores the totals of the lines left.
TEST_F(Lignes, DeletionAsksThenStoresTheTotals) {
  ligne(kNum1, kEmp, 2010, 1, 1200.5);
  ligne(kNum2, kEmp, 2010, 1, 300);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  m().rs_lndas.moveFirst();
  ui().answer(Answer::Cancel);
  l->cmdsup->click();
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_EQ(ui().messages[0].text, QStringLiteral("Confirmez la suppression de cette ligne DAS ?"));
  EXPECT_EQ(ui().messages[0].title, QStringLiteral("Suppression"));
  EXPECT_EQ(ui().messages[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(lignes(kEmp, 2010, 1), 2);
  // No Cancel is queued this time and the first line, 1200.5, is deleted, so 300 remains over 1
  // line.
  l->cmdsup->click();
  EXPECT_EQ(lignes(kEmp, 2010, 1), 1);
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 300.0);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 1);
  EXPECT_TRUE(l->cmdmod->isEnabled());
  m().rs_lndas.moveFirst();
  l->cmdsup->click();
  EXPECT_EQ(lignes(kEmp, 2010, 1), 0);
  // Deleting the last line disables Modifier and Supprimer and stores totals of 0.
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 0.0);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 0);
}

// totaux sums every line of the declaration, not just those the search left: 1200.5 + 300 while
// only kNum2 is listed.
TEST_F(Lignes, TotalsCoverTheWholeDeclarationWhateverTheSearch) {
  frmlndas* l = deuxLignesDontUneCherchee(1200.5, 300);
  l->totaux();
  EXPECT_DOUBLE_EQ(l->st1, 1500.5);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 2);
  // Closed by its title bar after a search: the same totals.
  cnx().execute(QStringLiteral("update entete_das set sum_calc = null, total_calc = null"));
  l->close();
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 1500.5);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 2);
}

// ---- Entry window

TEST_F(Lignes, EntryWindowAsAjouterPreparesIt) {
  // Ajouter opens the entry window with a 0-day duration, a 0 salary and an empty date with Entrée
  // checked. OK, Frame1 and the reason list stay disabled until an employee is chosen.
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  frm_add_lndas* a = ouvrirSaisie(l);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->windowTitle(), QStringLiteral("Ajouter à la DAS"));
  EXPECT_EQ(a->widthTwips(), 5265);
  EXPECT_EQ(a->heightTwips(), 4215);
  // The duration control, created by its class name.
  ASSERT_TRUE(a->nbj_travailctrl);
  EXPECT_EQ(a->nbj_travailctrl->objectName(), QStringLiteral("nbj_travailctrl"));
  EXPECT_STREQ(a->nbj_travailctrl->metaObject()->className(), "UserControl1");
  // The control's inner boxes are found by name: the count shows five zeros and the unit Jours.
  EXPECT_EQ(a->findChild<QLineEdit*>(QStringLiteral("dureeEdit"))->text(), QStringLiteral("00000"));
  EXPECT_EQ(a->findChild<QComboBox*>(QStringLiteral("cmbtype"))->currentText(), QStringLiteral("Jours"));
  // The default salary written with the locale's separator (a comma here), so that it reads as 0.
  EXPECT_EQ(a->sal_annueledit->text(), QStringLiteral("00000000,00"));
  EXPECT_EQ(a->dateBox->Text(), QStringLiteral("__/__/____"));
  EXPECT_EQ(a->dateBox->objectName(), QStringLiteral("Mskdate"));
  EXPECT_TRUE(a->EOption->isChecked());
  EXPECT_FALSE(a->SOption->isChecked());
  EXPECT_FALSE(a->cmdok->isEnabled());
  EXPECT_FALSE(a->Frame1->isEnabled());
  EXPECT_TRUE(a->cmdins->isEnabled());
  EXPECT_FALSE(a->CmbMotif->isEnabled());
  EXPECT_EQ(a->CmbMotif->currentIndex(), -1);
  EXPECT_EQ(a->mskcle->Text(), QStringLiteral("__"));
  // cpt starts at 1, and clicins stays false until Inserer picks an employee.
  EXPECT_EQ(a->cpt, 1);
  EXPECT_FALSE(a->clicins);
  a->cmdanul->click();
  // "Inserer..." waits for an employee.
  cnx().execute(QStringLiteral("delete from salarie"));
  // requery makes the window's employee recordset see the emptied table before the entry window
  // opens again.
  m().rs_sal.requery();
  a = ouvrirSaisie(l);
  EXPECT_FALSE(a->cmdins->isEnabled());
}

// A line needs its movement and date: the line without them, once stored
// without date, is now refused, and the same line with them is written.
TEST_F(Lignes, PickingAnEmployeeThenWritingALineRefusedWithoutMovementAndDate) {
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  frm_add_lndas* a = ouvrirSaisie(l);
  choisirDansLePicker(1);  // SAIDI
  // The picker handler runs during this click. The employee's number, key, names and birth date
  // fill the boxes, and OK becomes usable.
  a->cmdins->click();
  EXPECT_EQ(a->num_saledit->Text(), kNum2.left(10));
  EXPECT_EQ(a->mskcle->Text(), kNum2.right(2));
  EXPECT_EQ(a->etiquetteNom->text(), QStringLiteral("SAIDI"));
  EXPECT_EQ(a->etiquettePrenom->text(), QStringLiteral("KARIM"));
  EXPECT_EQ(a->Lab_date_naiss->text(), QStringLiteral("15/06/1985"));
  EXPECT_TRUE(a->Frame1->isEnabled());
  EXPECT_TRUE(a->cmdok->isEnabled());
  EXPECT_TRUE(a->clicins);
  a->sal_annueledit->setText(QStringLiteral("24000"));
  // 24000 over 12 months passes every other rule, so only the missing movement and date refuse the
  // line.
  a->setduree(12, QStringLiteral("M"));
  a->choisirMouvement(das::Mouvement::Aucun);
  ui().clear();
  a->cmdok->click();
  ASSERT_EQ(ui().texts(), QStringList{"Veuillez indiquer s'il s'agit d'une entrée ou d'une sortie et saisir sa date "
                                      "SVP : une ligne DAS sans mouvement ni date ne peut être déclarée !"});
  EXPECT_EQ(ui().messages[0].icon, Icon::Warning);
  EXPECT_EQ(lignes(kEmp, 2010, 1), 0);
  // The refusal keeps the salary as typed, so the user can simply add the movement and date.
  EXPECT_EQ(a->sal_annueledit->text(), QStringLiteral("24000"));
  // An entry on the campaign's first day: present the whole campaign.
  a->choisirMouvement(das::Mouvement::Entree);
  a->dateBox->setText(QStringLiteral("01/07/2009"));
  ui().clear();
  a->cmdok->click();
  // The mean question comes first (24000 over 12 months gives 2 000,00), with no answer queued,
  // followed by the success box.
  ASSERT_EQ(ui().texts(), QStringList({"le salaire déclaré mensuel moyen est de : 2 000,00  Da, Voulez vous valider "
                                       "ses données ?",
                                       "Ligne DAS ajoutée avec succès !"}));
  EXPECT_EQ(ui().messages[1].icon, Icon::Information);
  ASSERT_EQ(lignes(kEmp, 2010, 1), 1);
  EXPECT_EQ(cnx().scalar(QStringLiteral("select num_salarie from ligne_das")).toString(), kNum2);
  // The date is stored as ISO text, the movement as E or S, and the duration as count then unit.
  EXPECT_EQ(cnx().scalar(QStringLiteral("select date_es from ligne_das")).toString(), QStringLiteral("2009-07-01"));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select type_date_es from ligne_das")).toString(), QStringLiteral("E"));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select Confirme from ligne_das")).toString(), QStringLiteral("N"));
  EXPECT_EQ(cnx().scalar(QStringLiteral("select nbj_travail || type_dure from ligne_das")).toString(),
            QStringLiteral("12M"));
  // Ready for the next line; the list and the header's totals follow.
  EXPECT_EQ(a->num_saledit->Text(), QStringLiteral("0000000000"));
  // After a write, the number box returns to zeros, the salary to 0 and the labels to empty, and
  // no movement is checked. The key box keeps the last key.
  EXPECT_EQ(a->sal_annueledit->text(), QStringLiteral("0"));
  EXPECT_EQ(a->dateBox->Text(), QStringLiteral("__/__/____"));
  EXPECT_FALSE(a->EOption->isChecked());
  EXPECT_FALSE(a->SOption->isChecked());
  EXPECT_TRUE(a->etiquetteNom->text().isEmpty());
  EXPECT_FALSE(a->CmbMotif->isEnabled());
  EXPECT_EQ(a->mskcle->Text(), kNum2.right(2));
  EXPECT_TRUE(a->Frame1->isEnabled());
  EXPECT_TRUE(a->cmdok->isEnabled());
  EXPECT_FALSE(a->clicins);
  EXPECT_EQ(numerosListes(), QStringList{kNum2});
  EXPECT_TRUE(l->cmdmod->isEnabled());
  EXPECT_TRUE(l->cmdsup->isEnabled());
  // The lines window and the header's stored totals follow each write: 24000 over 1 line.
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 24000.0);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 1);
  // The placeholder number left in the box is refused.
  ui().clear();
  a->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList{"Numéro SS non valide, prière de selectionner le bon numéro SVP"});
}

// At most two lines per employee. A repeated date is refused, a second line on another date is
// written, and a third is refused whatever its date.
TEST_F(Lignes, AnEntryAndAnExitOfOneEmployeeAndNoThirdLine) {
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  frm_add_lndas* a = ouvrirSaisie(l);
  // Each call clears the recorded boxes, then types the employee, salary 5000, the days, the
  // movement and the date before clicking OK.
  auto ecrire = [&](das::Mouvement mvt, const QString& date, int jours) {
    ui().clear();
    taper(a, kNum1);
    a->sal_annueledit->setText(QStringLiteral("5000"));
    a->setduree(jours, QStringLiteral("J"));
    a->choisirMouvement(mvt);
    a->dateBox->setText(date);
    a->cmdok->click();
  };
  // An exit on 30 September 2009 leaves 91 days from 1 July, so 60 days fit.
  ecrire(das::Mouvement::Sortie, QStringLiteral("30/09/2009"), 60);
  EXPECT_EQ(dernier(), QStringLiteral("Ligne DAS ajoutée avec succès !"));
  ecrire(das::Mouvement::Sortie, QStringLiteral("30/09/2009"), 60);
  EXPECT_EQ(ui().texts(),
            QStringList{"Erreur, Date Entrée/ sortie est la même sur une autre ligne, veuillez la corriger SVP!"});
  // An entry on 1 March 2010 leaves 122 days up to 1 July 2010, so 90 days fit.
  ecrire(das::Mouvement::Entree, QStringLiteral("01/03/2010"), 90);
  EXPECT_EQ(dernier(), QStringLiteral("Ligne DAS ajoutée avec succès !"));
  EXPECT_EQ(lignes(kEmp, 2010, 1), 2);
  EXPECT_EQ(cnx()
                .scalar(QStringLiteral("select count(*) from ligne_das where date_es = '2010-03-01' and "
                                       "type_date_es = 'E'"))
                .toInt(),
            1);
  ecrire(das::Mouvement::Entree, QStringLiteral("01/04/2010"), 30);
  // The two-lines refusal comes first. The line count and the stored total both stay at 2.
  EXPECT_TRUE(ui().texts().first().startsWith(QStringLiteral("au moins deux lignes DAS existe déja")));
  EXPECT_EQ(lignes(kEmp, 2010, 1), 2);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 2);
}

// The key is checked when its box loses focus. A wrong key shows a box and disables Frame1, a zero
// number asks for INSERER, and a correct pair shows the employee.
TEST_F(Lignes, KeyCheckOfATypedNumber) {
  frmentdas* f = ouvrirEntetes();
  frm_add_lndas* a = ouvrirSaisie(ouvrirSansAttendre(f));
  a->num_saledit->setText(kNum1.left(10));
  a->num_saledit_LostFocus();
  EXPECT_TRUE(a->cmdok->isEnabled());
  a->mskcle->setText(QStringLiteral("00"));
  a->mskcle_LostFocus();
  EXPECT_EQ(ui().texts(), QStringList{"Le numéro de sécurité sociale est incorrecte "});
  EXPECT_EQ(ui().messages[0].icon, Icon::None);
  EXPECT_FALSE(a->Frame1->isEnabled());
  ui().clear();
  a->num_saledit->setText(QStringLiteral("0000000000"));
  // Only the key's handler runs here, so it sees the zeros left in the number box.
  a->mskcle_LostFocus();
  EXPECT_EQ(ui().texts(), QStringList{"Le numéro de sécurité sociale est à blanc, sélectionnez le salarié à partir de "
                                      "la commande INSERER "});
  ui().clear();
  taper(a, kNum1);
  EXPECT_TRUE(ui().messages.isEmpty());
  EXPECT_TRUE(a->Frame1->isEnabled());
  EXPECT_EQ(a->etiquetteNom->text(), QStringLiteral("BENALI"));
  a->num_saledit->setText(QStringLiteral("          "));
  // Blanks in the number box disable OK.
  a->num_saledit_LostFocus();
  EXPECT_FALSE(a->cmdok->isEnabled());
}

// The number has a valid key but matches no employee. OK first shows a notice, then asks whether
// to create the employee, with Yes as default and a Warning icon.
TEST_F(Lignes, AMissingEmployeeIsOfferedToTheEmployeeEntryWindow) {
  // Nationalities are needed by the employee window that the second click opens.
  employee_rows::ajouterNationalites(cnx());
  frmentdas* f = ouvrirEntetes();
  frm_add_lndas* a = ouvrirSaisie(ouvrirSansAttendre(f));
  const QString dix = QStringLiteral("7712345678");
  // Cle_SS gives the key of the ten digits, so the key check passes and only the employee lookup
  // fails.
  taper(a, dix + Cle_SS(dix));
  a->sal_annueledit->setText(QStringLiteral("1000"));
  // Ok answers the notice and No answers the question, so no employee window opens on this click.
  ui().answer(Answer::Ok);
  ui().answer(Answer::No);
  a->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList({"ce salarié n'existe pas! Nous vous invitons à le créer",
                                       "Ce salarié n'existe pas, voulez vous le créer?"}));
  EXPECT_EQ(ui().messages[1].icon, Icon::Warning);
  EXPECT_EQ(ui().messages[1].defaultButton, 1);
  for (const auto& w : ui().modalShown) EXPECT_FALSE(qobject_cast<frm_add_sal*>(w.data()));
  ui().clear();
  bool vue = false;
  // On the second click, with no answer queued, frm_add_sal opens modal. Its number and key come
  // filled and locked, and nationality is at index 3.
  ui().onModal([&](QWidget* w) {
    auto* fiche = qobject_cast<frm_add_sal*>(w);
    ASSERT_TRUE(fiche);
    vue = true;
    EXPECT_EQ(fiche->num_salmask->Text(), dix);
    EXPECT_EQ(fiche->clemask->Text(), Cle_SS(dix));
    EXPECT_FALSE(fiche->num_salmask->isEnabled());
    EXPECT_FALSE(fiche->clemask->isEnabled());
    EXPECT_EQ(fiche->CmbNationalite->currentIndex(), 3);
  });
  a->cmdok->click();
  EXPECT_TRUE(vue);
  // No line is written by either click.
  EXPECT_EQ(lignes(kEmp, 2010, 1), 0);
}

// With the employee table empty, OK goes straight to the creation question with no notice first.
// The employee window then gets the typed digits in an unlocked box.
TEST_F(Lignes, WithNoEmployeeAtAllTheQuestionComesAtOnce) {
  employee_rows::ajouterNationalites(cnx());
  cnx().execute(QStringLiteral("delete from salarie"));
  m().rs_sal.requery();
  frmentdas* f = ouvrirEntetes();
  frm_add_lndas* a = ouvrirSaisie(ouvrirSansAttendre(f));
  a->num_saledit->setText(QStringLiteral("77123"));
  a->num_saledit_LostFocus();
  a->mskcle->setText(QStringLiteral("12"));
  a->sal_annueledit->setText(QStringLiteral("1000"));
  bool vue = false;
  ui().onModal([&](QWidget* w) {
    auto* fiche = qobject_cast<frm_add_sal*>(w);
    ASSERT_TRUE(fiche);
    vue = true;
    EXPECT_TRUE(fiche->num_salmask->Text().startsWith(QStringLiteral("77123")));
    EXPECT_TRUE(fiche->num_salmask->isEnabled());
  });
  a->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList{"Ce salarié n'existe pas, voulez vous le créer?"});
  EXPECT_TRUE(vue);
}

// A salary with the duration left at 0. The first OK informs and enables the reason list, the
// second refuses without a reason, and a chosen reason writes the line with Confirme O.
TEST_F(Lignes, ASalaryWithoutDurationNeedsItsReason) {
  frmentdas* f = ouvrirEntetes();
  frm_add_lndas* a = ouvrirSaisie(ouvrirSansAttendre(f));
  taper(a, kNum1);
  a->sal_annueledit->setText(QStringLiteral("5000"));
  // An exit with its date, without which the line would still be refused once its reason is given.
  a->choisirMouvement(das::Mouvement::Sortie);
  a->dateBox->setText(QStringLiteral("31/12/2009"));
  a->cmdok->click();
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_EQ(ui().messages[0].icon, Icon::Information);
  EXPECT_TRUE(a->CmbMotif->isEnabled());
  ui().clear();
  a->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList{"Prière de saisir le motif de ce salaire sans durée de travail SVP"});
  ui().clear();
  a->CmbMotif->setCurrentIndex(a->CmbMotif->findText(QStringLiteral("Prime")));
  a->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList{"Ligne DAS ajoutée avec succès !"});
  EXPECT_EQ(cnx().scalar(QStringLiteral("select Confirme || MotifDuree from ligne_das")).toString(),
            QStringLiteral("OPrime"));
  // After the write the reason list is disabled and emptied again for the next line.
  EXPECT_FALSE(a->CmbMotif->isEnabled());
  EXPECT_EQ(a->CmbMotif->currentIndex(), -1);
}

// Fermer of the entry window drops the search, and the lines window lists both lines again.
TEST_F(Lignes, EntryFermerAfterASearchListsAllLinesAgain) {
  frmlndas* l = deuxLignesDontUneCherchee(100, 200);
  frm_add_lndas* a = ouvrirSaisie(l);
  a->cmdanul->click();
  EXPECT_FALSE(fenetre<frm_add_lndas>("frm_add_lndas"));
  EXPECT_EQ(numerosListes(), QStringList({kNum1, kNum2}));
}

// Command1 shows the calendar and widens the window, a click on a day writes it into the date box,
// and a second Command1 hides the calendar and restores width 5265.
TEST_F(Lignes, CalendarAndDateBox) {
  frmentdas* f = ouvrirEntetes();
  frm_add_lndas* a = ouvrirSaisie(ouvrirSansAttendre(f));
  taper(a, kNum1);
  EXPECT_TRUE(a->frmcal->isHidden());
  a->Command1->click();
  EXPECT_FALSE(a->frmcal->isHidden());
  EXPECT_GT(a->widthTwips(), 5265);
  a->calendrier->setSelectedDate(QDate(2010, 3, 15));
  a->calendrier_Click();
  EXPECT_EQ(a->dateBox->Text(), QStringLiteral("15/03/2010"));
  a->Command1->click();
  EXPECT_TRUE(a->frmcal->isHidden());
  EXPECT_EQ(a->widthTwips(), 5265);
  // date_LostFocus refuses an impossible date, and otherwise moves the calendar to the typed date.
  a->dateBox->setText(QStringLiteral("31/02/2010"));
  a->date_LostFocus();
  EXPECT_EQ(ui().texts(), QStringList{"Veuillez saisir une date correcte SVP"});
  ui().clear();
  a->dateBox->setText(QStringLiteral("01/09/2009"));
  a->date_LostFocus();
  EXPECT_TRUE(ui().messages.isEmpty());
  EXPECT_EQ(a->calendrier->selectedDate(), QDate(2009, 9, 1));
}

// ---- Modification window

TEST_F(Lignes, ModificationFilledFromTheLineThenSaved) {
  // After the salary come the duration, unit, date, movement and reason. This line has 0 days, no
  // date or movement, and the reason Rappel.
  ligne(kNum1, kEmp, 2010, 1, 1000, 0, "J", QVariant(), "", "Rappel");
  ligne(kNum2, kEmp, 2010, 1, 300, 10, "J", QDate(2009, 9, 1), "S");
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  // cmdmod edits the recordset's current line, so the recordset is moved to the first line.
  m().rs_lndas.moveFirst();
  l->cmdmod->click();
  auto* w = fenetre<frm_modif_lndas>("frm_modif_lndas");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Modifier Ligne DAS"));
  EXPECT_EQ(w->widthTwips(), 5280);
  EXPECT_EQ(w->heightTwips(), 3510);
  // The window opens filled from the line: the zero duration with its reason enables the list,
  // which shows Rappel.
  EXPECT_EQ(w->sal_annueledit->text(), QStringLiteral("1000"));
  EXPECT_EQ(w->dateBox->Text(), QStringLiteral("__/__/____"));
  EXPECT_FALSE(w->EOption->isChecked());
  EXPECT_FALSE(w->SOption->isChecked());
  EXPECT_TRUE(w->CmbMotif->isEnabled());
  EXPECT_EQ(w->CmbMotif->currentText(), QStringLiteral("Rappel"));
  EXPECT_EQ(w->etiquetteNom->text(), QStringLiteral("Nom      :BENALI"));
  EXPECT_EQ(w->etiquettePrenom->text(), QStringLiteral("Prénom  : AHMED"));
  EXPECT_EQ(w->duree(), 0);
  EXPECT_EQ(w->getunit(), QStringLiteral("J"));
  // Saved with an exit and its date, a duration, and so no reason.
  w->setduree(60, QStringLiteral("J"));
  w->nbj_travailctrl_LostFocus();
  EXPECT_FALSE(w->CmbMotif->isEnabled());
  w->choisirMouvement(das::Mouvement::Sortie);
  w->dateBox->setText(QStringLiteral("30/09/2009"));
  // The salary in its display format is read as 1200.5. Over 60/26 = 2.3077 months the mean is
  // 520,21.
  w->sal_annueledit->setText(QStringLiteral("1 200,50"));
  w->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList({"le salaire déclaré mensuel moyen est de : 520,21   Da, Voulez vous valider "
                                       "ses données ?",
                                       "Ligne DAS modifiée avec succès!"}));
  EXPECT_FALSE(fenetre<frm_modif_lndas>("frm_modif_lndas"));
  const QString sql = QStringLiteral(
      "select sal_annuel || '|' || nbj_travail || type_dure || '|' || date_es || type_date_es || '|' || Confirme || "
      "'|' || MotifDuree || '|' || num_salarie from ligne_das where rowid = 1");
  // The row keeps its employee and is stored with Confirme N and no reason. The declaration now
  // totals 1200.5 + 300.
  EXPECT_EQ(cnx().scalar(sql).toString(), QStringLiteral("1200.5|60J|2009-09-30S|N||") + kNum1);
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 1500.5);
  // The second line opens with its exit and date.
  m().rs_lndas.setAbsolutePosition(2);
  l->cmdmod->click();
  w = fenetre<frm_modif_lndas>("frm_modif_lndas");
  EXPECT_TRUE(w->SOption->isChecked());
  EXPECT_EQ(w->dateBox->Text(), QStringLiteral("01/09/2009"));
  EXPECT_EQ(w->calendrier->selectedDate(), QDate(2009, 9, 1));
  EXPECT_FALSE(w->CmbMotif->isEnabled());
  EXPECT_EQ(w->duree(), 10);
  // Without movement and date the line is refused and stays as it was.
  w->choisirMouvement(das::Mouvement::Aucun);
  w->dateBox->setText(QStringLiteral("__/__/____"));
  ui().clear();
  w->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList{"Veuillez indiquer s'il s'agit d'une entrée ou d'une sortie et saisir sa date "
                                      "SVP : une ligne DAS sans mouvement ni date ne peut être déclarée !"});
  // The refused window stays open as the same object.
  EXPECT_EQ(fenetre<frm_modif_lndas>("frm_modif_lndas"), w);
  EXPECT_EQ(cnx().scalar(QStringLiteral("select date_es || type_date_es from ligne_das where rowid = 2")).toString(),
            QStringLiteral("2009-09-01S"));
}

// Modifier on a line whose employee is missing shows a box naming the number and opens no window.
TEST_F(Lignes, ModificationOfALineWhoseEmployeeIsGone) {
  ligne(QStringLiteral("999999999999"), kEmp, 2010, 1, 1000);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f);
  m().rs_lndas.moveFirst();
  l->cmdmod->click();
  ASSERT_EQ(ui().messages.size(), 1);
  EXPECT_EQ(ui().messages[0].icon, Icon::None);
  EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("999999999999")));
  EXPECT_FALSE(fenetre<frm_modif_lndas>("frm_modif_lndas"));
}

// ---- The declaration each window acts on

TEST_F(Lignes, WindowsActOnTheDeclarationCapturedWhenTheLinesOpened) {
  // The complementary header, with no lines, to be selected while the principal header's lines
  // window is open.
  entete(kEmp, 2010, 2, 77.0, 1);
  ligne(kNum1, kEmp, 2010, 1, 1000);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f, 2010, 1);
  // The user selects the other header meanwhile.
  selectionner(f, kEmp, 2010, 2);
  frm_add_lndas* a = ouvrirSaisie(l);
  taper(a, kNum2);
  a->sal_annueledit->setText(QStringLiteral("500"));
  a->choisirMouvement(das::Mouvement::Entree);
  a->dateBox->setText(QStringLiteral("01/07/2009"));
  // Enabling the reason list and taking its first entry lets the zero-duration line pass without
  // the informing refusal.
  a->CmbMotif->setEnabled(true);
  a->CmbMotif->setCurrentIndex(0);
  a->cmdok->click();
  EXPECT_EQ(dernier(), QStringLiteral("Ligne DAS ajoutée avec succès !"));
  EXPECT_EQ(lignes(kEmp, 2010, 1), 2);
  EXPECT_EQ(lignes(kEmp, 2010, 2), 0);
  // The line went to the declaration captured when the lines opened: header 1 now totals 1000 +
  // 500 over 2 lines, and header 2 stays null.
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 1500.0);
  EXPECT_EQ(colonneEntete(kEmp, 2010, 1, "total_calc").toInt(), 2);
  EXPECT_TRUE(colonneEntete(kEmp, 2010, 2, "sum_calc").isNull());
  // The header window still shows the header selected there, read afresh.
  EXPECT_EQ(f->enteteSelectionne()->Type, 2);
  EXPECT_TRUE(f->calcsumEdit->text().isEmpty());
  a->cmdanul->click();
  // A modification and a deletion go to the same declaration.
  m().rs_lndas.moveFirst();
  l->cmdmod->click();
  auto* w = fenetre<frm_modif_lndas>("frm_modif_lndas");
  ASSERT_TRUE(w);
  w->sal_annueledit->setText(QStringLiteral("2000"));
  w->choisirMouvement(das::Mouvement::Entree);
  w->dateBox->setText(QStringLiteral("01/07/2009"));
  w->cmdok->click();
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 2500.0);
  m().rs_lndas.moveFirst();
  l->cmdsup->click();
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 500.0);
  EXPECT_TRUE(colonneEntete(kEmp, 2010, 2, "sum_calc").isNull());
  EXPECT_EQ(f->enteteSelectionne()->Type, 2);
}

// Each double-click switches the single lines window to its header, and the entry window opened
// from it writes there: 1000 + 3000 on header 1 and 2000 on header 2.
TEST_F(Lignes, TwoHeadersOpenedInTurnEachGetTheirOwnLines) {
  entete(kEmp, 2010, 2, 77.0, 1);
  frmentdas* f = ouvrirEntetes();
  // Adds one line of 12 months from the campaign's first day, then closes the entry window.
  auto ajouter = [&](frmlndas* l, const QString& num, const QString& salaire) {
    frm_add_lndas* a = ouvrirSaisie(l);
    taper(a, num);
    a->sal_annueledit->setText(salaire);
    a->setduree(12, QStringLiteral("M"));
    a->choisirMouvement(das::Mouvement::Entree);
    a->dateBox->setText(QStringLiteral("01/07/2009"));
    a->cmdok->click();
    a->cmdanul->click();
  };
  ajouter(ouvrirSansAttendre(f, 2010, 1), kNum1, QStringLiteral("1000"));
  ajouter(ouvrirSansAttendre(f, 2010, 2), kNum2, QStringLiteral("2000"));
  ajouter(ouvrirSansAttendre(f, 2010, 1), kNum3, QStringLiteral("3000"));
  // The recorded texts are printed on failure to show which box refused a line.
  EXPECT_EQ(lignes(kEmp, 2010, 1), 2) << ui().texts().join('|').toStdString();
  EXPECT_EQ(lignes(kEmp, 2010, 2), 1);
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 1, "sum_calc").toDouble(), 4000.0);
  EXPECT_DOUBLE_EQ(colonneEntete(kEmp, 2010, 2, "sum_calc").toDouble(), 2000.0);
}

// Making the header complementary moves its lines to type 2, and the open lines window follows to
// the new declaration.
TEST_F(Lignes, AHeaderChangingItsNumberTakesTheOpenLinesWindowAlong) {
  ligne(kNum1, kEmp, 2010, 1, 1000);
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f, 2010, 1);
  selectionner(f, kEmp, 2010, 1);
  f->cmdmod->click();
  auto* w = fenetre<frm_mod_ent>("frm_mod_ent");
  ASSERT_TRUE(w);
  w->cmplCheck->setChecked(true);
  w->cmdok->click();
  EXPECT_EQ(lignes(kEmp, 2010, 2), 1);
  EXPECT_EQ(l->declaration().type, 2);
  EXPECT_EQ(f->typeDas, 2);
  EXPECT_TRUE(l->Frame1->title().endsWith(QStringLiteral("DAS Complémentaire")));
  EXPECT_EQ(numerosListes(), QStringList{kNum1});
}

TEST_F(Lignes, NoLineGoesToAHeaderDeletedMeanwhile) {
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirSansAttendre(f, 2010, 1);
  // The header, without lines, is deleted while its lines window is open.
  selectionner(f, kEmp, 2010, 1);
  f->cmdDelete->click();
  ASSERT_EQ(m().rs_EntDas.recordCount(), 0);
  frm_add_lndas* a = ouvrirSaisie(l);
  taper(a, kNum1);
  a->sal_annueledit->setText(QStringLiteral("1000"));
  ui().clear();
  // The missing header is reported although the duration is 0 and no movement is set, so this
  // check comes before those rules.
  a->cmdok->click();
  EXPECT_EQ(ui().texts(), QStringList{"L'entête de cette DAS n'existe plus : la ligne ne peut pas être ajoutée."});
  EXPECT_EQ(cnx().scalar(QStringLiteral("select count(*) from ligne_das")).toInt(), 0);
  a->cmdanul->click();
  // Closing stores totals, yet no row of entete_das comes back for the deleted header.
  l->cmdclose->click();
  EXPECT_EQ(cnx().scalar(QStringLiteral("select count(*) from entete_das")).toInt(), 0);
}

}  // namespace
