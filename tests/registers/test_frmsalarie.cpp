// The employee list: opening from the menu, the detail panel, search, sort,
// deletion guard, and what it puts into the entry and modification windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "common/keys.h"
#include "common/main1.h"
#include "platform/data_grid.h"
#include "platform/mask_ed_box.h"
#include "registers/frm_add_sal.h"
#include "registers/frm_mod_sal.h"
#include "registers/register_widgets.h"
#include "registers/frmsalarie.h"
#include "support/started_app.h"
#include "tests/registers/employee_rows.h"

using platform::Answer;
using testing_support::StartedApp;
namespace rows = employee_rows;

namespace {

// Each test starts the application afresh. Rows are added through the employee_rows helpers, and
// charger makes the shared rs_sal see them.
class ListeSalariesTest : public ::testing::Test {
 protected:
  // The list is opened from the "wsal" menu item. A missing window records a failure, but the
  // pointer is still returned.
  frmsalarie* ouvrir() {
    app.main().item(QStringLiteral("wsal"))->trigger();
    auto* f = qobject_cast<frmsalarie*>(app.main().fenetre(QStringLiteral("frmsalarie")));
    EXPECT_NE(f, nullptr);
    return f;
  }
  // rs_sal must be requeried after rows are inserted, or the list opens on the old content.
  void charger() { app.main().rs_sal.requery(); }
  // Picks the name or number option, types the text and clicks "Chercher".
  void chercher(frmsalarie* f, const QString& texte, bool parNom = true) {
    (parNom ? f->OptionNom : f->Optionnum_salarie)->click();
    f->cherchedit->setText(texte);
    f->Cmdchr->click();
  }
  // The names the grid shows, in its order.
  QStringList noms() {
    // Reads the nom field of every record of rs_sal in recordset order, which is the order the
    // grid shows.
    platform::Recordset& rs = app.main().rs_sal;
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.valueAt(i, rs.fieldIndex(QStringLiteral("nom"))).toString();
    return out;
  }
  // The frame title carries the current position and the record count.
  QString titreListe(frmsalarie* f) { return f->FrameListe->title(); }

  StartedApp app;
};

TEST_F(ListeSalariesTest, OpensFromTheMenuWithItsColumnsAndClosesGivingTheItemBack) {
  // ajouterSerie names its rows NOM0001, NOM0002 and so on, so the first detail shows NOM0001.
  rows::ajouterSerie(app.cnx(), 3);
  charger();
  QAction* wsal = app.main().item(QStringLiteral("wsal"));
  frmsalarie* f = ouvrir();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Table salariés"));
  EXPECT_TRUE(f->hasFixedBorder());
  EXPECT_FALSE(wsal->isEnabled());
  EXPECT_FALSE(f->cmdend->isEnabled());
  EXPECT_TRUE(f->cmdmodif->isEnabled());
  EXPECT_TRUE(f->cmdsup->isEnabled());
  // The grid has 29 columns. Only some captions are checked, and column 1 is hidden.
  EXPECT_EQ(f->DataGrid1->columnCount(), 29);
  auto* modele = f->DataGrid1->model();
  const std::pair<int, const char*> legendes[] = {{0, "N° SS"},
                                                  {2, "nom"},
                                                  {5, "Date de naissance"},
                                                  {6, "Lieu de naissance"},
                                                  {8, "Profession"},
                                                  {10, "Code postal"},
                                                  {13, "N° de compte CCP"},
                                                  {14, "N° de compte bancaire"},
                                                  {16, "Agence bancaire"},
                                                  {28, "IdFonction"}};
  for (const auto& [position, legende] : legendes)
    EXPECT_EQ(modele->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(legende))
        << position;
  EXPECT_TRUE(f->DataGrid1->isColumnHidden(1));
  // Title format: "Liste Salariés  :  " followed by the 1-based position, "   Sur " and the count.
  EXPECT_EQ(titreListe(f), QStringLiteral("Liste Salariés  :  1   Sur 3"));
  EXPECT_EQ(f->lab1->text(), QStringLiteral("NOM0001"));

  f->cmdclose->click();
  EXPECT_TRUE(wsal->isEnabled());
  EXPECT_EQ(app.main().fenetre(QStringLiteral("frmsalarie")), nullptr);
}

// With no employee, modify and delete are disabled. A search enables nothing, and a double-click
// opens no window and shows no message.
TEST_F(ListeSalariesTest, EmptyTableDisablesChangesAndIgnoresSearchAndDoubleClick) {
  frmsalarie* f = ouvrir();
  EXPECT_FALSE(f->cmdmodif->isEnabled());
  EXPECT_FALSE(f->cmdsup->isEnabled());
  chercher(f, QStringLiteral("A"));
  EXPECT_FALSE(f->cmdend->isEnabled());
  emit f->DataGrid1->dblClick();
  EXPECT_EQ(app.main().fenetre(QStringLiteral("frm_mod_sal")), nullptr);
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

// Two rows share the number zero but differ in counter, nationality and trade, so the labels must
// come from each row, not from a lookup by number. selectRow counts from 0, so row 2 is shown as
// position 3.
TEST_F(ListeSalariesTest, RowChangeShowsPositionCountAndEachEmployeesOwnNames) {
  rows::ajouterNationalites(app.cnx());
  rows::ajouterSerie(app.cnx(), 118);
  rows::Ligne a;
  a.num = QStringLiteral("000000000000");
  a.cpt = 1;
  a.nom = QStringLiteral("SANSNUMERO");
  a.idNat = QStringLiteral("012");
  a.idFonction = QStringLiteral("0002");
  rows::Ligne b = a;
  b.cpt = 2;
  b.idNat = QStringLiteral("004");
  b.idFonction = QStringLiteral("0003");
  rows::ajouter(app.cnx(), a);
  rows::ajouter(app.cnx(), b);
  charger();
  frmsalarie* f = ouvrir();
  f->DataGrid1->selectRow(2);
  EXPECT_EQ(titreListe(f), QStringLiteral("Liste Salariés  :  3   Sur 120"));
  EXPECT_EQ(f->lab1->text(), QStringLiteral("NOM0003"));
  EXPECT_EQ(f->Lab13->text(), QStringLiteral("ALGERIENNE"));
  EXPECT_EQ(f->lab4->text(), QString());  // "0000": no trade

  // Row 118 is the first added row: code 012 gives "PAYS 12", trade 0002 gives MACON, and the
  // birth date is shown as day/month/year.
  f->DataGrid1->selectRow(118);
  EXPECT_EQ(f->Lab13->text(), QStringLiteral("PAYS 12"));
  EXPECT_EQ(f->lab4->text(), QStringLiteral("MACON"));
  EXPECT_EQ(f->lab5->text(), QStringLiteral("15/06/1985"));
  // Row 119 is the second: code 004 gives ALGERIENNE and trade 0003 gives COFFREUR.
  f->DataGrid1->selectRow(119);
  EXPECT_EQ(titreListe(f), QStringLiteral("Liste Salariés  :  120   Sur 120"));
  EXPECT_EQ(f->Lab13->text(), QStringLiteral("ALGERIENNE"));
  EXPECT_EQ(f->lab4->text(), QStringLiteral("COFFREUR"));
}

// Five employees, inserted in a known order, so that search results and sorting can be told apart.
TEST_F(ListeSalariesTest, SearchSortAndRefresh) {
  const std::pair<const char*, const char*> salaries[] = {{"BENALI", "850000000111"},
                                                          {"ZERROUK", "861234000222"},
                                                          {"BENAMAR", "870000000333"},
                                                          {"AMRANI", "880000000444"},
                                                          {"BELKACEM", "890000000555"}};
  for (const auto& [nom, num] : salaries) {
    rows::Ligne l;
    l.nom = QString::fromLatin1(nom);
    l.num = QString::fromLatin1(num);
    rows::ajouter(app.cnx(), l);
  }
  charger();
  frmsalarie* f = ouvrir();

  chercher(f, QStringLiteral("   "));  // blanks only: nothing happens
  EXPECT_FALSE(f->cmdend->isEnabled());
  EXPECT_EQ(noms().size(), 5);

  // Of the five, only BENALI and BENAMAR start with "BEN". BELKACEM does not.
  chercher(f, QStringLiteral(" ben "));  // trimmed, beginning of the name, any letter case
  EXPECT_TRUE(f->cmdend->isEnabled());
  EXPECT_EQ(noms(), (QStringList{QStringLiteral("BENALI"), QStringLiteral("BENAMAR")}));
  EXPECT_EQ(f->lab1->text(), QStringLiteral("BENALI"));

  // A sort keeps the search; a second sort replaces the first.
  emit f->DataGrid1->headClick(QStringLiteral("nom"));
  EXPECT_EQ(noms(), (QStringList{QStringLiteral("BENALI"), QStringLiteral("BENAMAR")}));
  // Sorting by number keeps the two results, and column 1 stays hidden after the recordset is
  // reloaded.
  emit f->DataGrid1->headClick(QStringLiteral("Num_Salarie"));
  EXPECT_EQ(noms().size(), 2);
  EXPECT_TRUE(app.main().rs_sal.source().contains(QStringLiteral("order by Num_Salarie")));
  EXPECT_TRUE(f->DataGrid1->isColumnHidden(1));

  // Typed text never breaks the query.
  chercher(f, QStringLiteral("O'R\"; drop table salarie; --"));
  EXPECT_EQ(noms().size(), 0);
  EXPECT_TRUE(app.ui().messages.isEmpty());
  // Nothing found: "Chercher" does nothing until "Raffraichir".
  chercher(f, QStringLiteral("B"));
  EXPECT_EQ(noms().size(), 0);
  f->cmdend->click();
  EXPECT_EQ(noms().size(), 5);
  chercher(f, QStringLiteral("B"));
  // "B" matches BENALI, BENAMAR and BELKACEM. Sorting by name then puts BELKACEM first.
  EXPECT_EQ(noms().size(), 3);
  emit f->DataGrid1->headClick(QStringLiteral("nom"));
  EXPECT_EQ(noms(), (QStringList{QStringLiteral("BELKACEM"), QStringLiteral("BENALI"), QStringLiteral("BENAMAR")}));
  f->cmdend->click();  // drops both the search and the order
  // The table order is restored, with BENALI, the first inserted, at the top.
  EXPECT_EQ(noms().first(), QStringLiteral("BENALI"));
  EXPECT_EQ(noms().size(), 5);

  // By number.
  const QString num = app.main().rs_sal.valueAt(1, 0).toString();
  EXPECT_EQ(num, QStringLiteral("861234000222"));
  chercher(f, QStringLiteral("861234"), false);
  EXPECT_EQ(noms(), QStringList{QStringLiteral("ZERROUK")});
}

// Closing the list resets rs_sal: the search and the sort done while it was open are both dropped.
TEST_F(ListeSalariesTest, ClosingAfterASearchAndSortGivesEveryEmployeeBackInTableOrder) {
  rows::ajouterSerie(app.cnx(), 4);
  charger();
  frmsalarie* f = ouvrir();
  chercher(f, QStringLiteral("NOM0003"));
  emit f->DataGrid1->headClick(QStringLiteral("nom"));
  f->cmdclose->click();
  EXPECT_EQ(noms(), (QStringList{QStringLiteral("NOM0001"), QStringLiteral("NOM0002"), QStringLiteral("NOM0003"),
                                 QStringLiteral("NOM0004")}));
}

// AVECDAS has a DAS line with its own counter. AVECCI has only a DAS line of counter 2 and a
// Detail_CI line, neither of which blocks its deletion.
TEST_F(ListeSalariesTest, DeleteAsksThenRefusesAnEmployeeNamedByADasLine) {
  rows::Ligne das, ci;
  das.num = QStringLiteral("850123567812");
  das.nom = QStringLiteral("AVECDAS");
  ci.num = QStringLiteral("860123567812");
  ci.nom = QStringLiteral("AVECCI");
  rows::ajouter(app.cnx(), das);
  rows::ajouter(app.cnx(), ci);
  rows::ajouterLigneDas(app.cnx(), das.num, 1);
  rows::ajouterLigneDas(app.cnx(), ci.num, 2);  // another counter: not this employee
  app.cnx().execute(QStringLiteral("insert into Detail_CI (N_Identif, N_SecSoc, Cpt_z) values ('1', ?, 1)"), {ci.num});
  charger();
  frmsalarie* f = ouvrir();

  // No keeps both employees. The question has no icon and offers Yes and No.
  app.ui().answer(Answer::No);
  f->cmdsup->click();
  ASSERT_EQ(app.ui().messages.size(), 1);
  const auto& question = app.ui().messages.first();
  EXPECT_EQ(question.text, QStringLiteral("Confirmer la Suppression?"));
  EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
  EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
  EXPECT_EQ(question.icon, platform::Icon::None);
  EXPECT_EQ(rows::nombre(app.cnx(), QStringLiteral("salarie")), 2);

  app.ui().clear();
  f->cmdsup->click();  // Yes: refused, a DAS line names it
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Il Existe Une ou Plusieurs Lignes DAS pour ce Salarié, Supprimez Les d'abord"));
  EXPECT_EQ(app.ui().messages.last().icon, platform::Icon::Warning);
  EXPECT_EQ(rows::nombre(app.cnx(), QStringLiteral("salarie")), 2);

  f->DataGrid1->selectRow(1);  // named only by a CI line and a DAS line of another counter
  f->cmdsup->click();
  EXPECT_EQ(rows::nombre(app.cnx(), QStringLiteral("salarie")), 1);
  // One employee remains, so delete stays enabled.
  EXPECT_TRUE(f->cmdsup->isEnabled());

  // Once the DAS lines are gone, the last employee can be deleted, and "Supprimer" and "Modifier"
  // are then disabled.
  app.cnx().execute(QStringLiteral("delete from ligne_das"));
  f->DataGrid1->selectRow(0);
  f->cmdsup->click();
  EXPECT_EQ(rows::nombre(app.cnx(), QStringLiteral("salarie")), 0);
  EXPECT_FALSE(f->cmdsup->isEnabled());
  EXPECT_FALSE(f->cmdmodif->isEnabled());
}

// With no nationality loaded, "Ajouter" warns and shows no modal window.
TEST_F(ListeSalariesTest, AddRefusedWithoutNationalities) {
  frmsalarie* f = ouvrir();
  f->cmdajt->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez importer la table nationalité en premier")});
  EXPECT_EQ(app.ui().messages.first().icon, platform::Icon::Warning);
  EXPECT_TRUE(app.ui().modalShown.isEmpty());
}

// The entry window lists the 12 nationalities with index 3 selected and the box disabled. The bank
// and phone masks are prefilled with zeros, the NIN and the birth act number are left unfilled,
// and the family status and sex boxes have no selection.
TEST_F(ListeSalariesTest, AddPreparesTheEntryWindowAndShowsItModally) {
  rows::ajouterNationalites(app.cnx());
  app.main().rs_nat.requery();
  frmsalarie* f = ouvrir();
  f->cmdajt->click();
  auto* e = qobject_cast<frm_add_sal*>(app.main().fenetre(QStringLiteral("frm_add_sal")));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(app.ui().modalShown.size(), 1);
  // modalShown holds guarded pointers, and data() gives the raw window to compare.
  EXPECT_EQ(app.ui().modalShown.first().data(), e);
  EXPECT_EQ(e->CmbNationalite->count(), 12);
  EXPECT_EQ(e->CmbNationalite->currentIndex(), 3);
  EXPECT_FALSE(e->CmbNationalite->isEnabled());
  EXPECT_EQ(e->num_cpt_bancedit->Text(), QStringLiteral("00000000000000000000"));
  EXPECT_EQ(e->MskNTel->Text(), QStringLiteral("0000000000"));
  EXPECT_EQ(e->MskNin->Text(), QString(18, QLatin1Char('_')));
  EXPECT_EQ(e->MskNumActeNaiss->Text(), QStringLiteral("_____"));
  EXPECT_EQ(e->sfedit->currentIndex(), -1);
  EXPECT_EQ(e->CmbSexe->currentIndex(), -1);
  EXPECT_FALSE(e->etrangerCheck->isChecked());
  EXPECT_TRUE(e->NomEdit->text().isEmpty());
}

// What the modification window shows for a stored row.
struct CasModification {
  const char* nom;
  rows::Ligne ligne;
  const char* date;
  const char* telephone;
  const char* banque;
  bool etranger;
  int nationalite;
  bool nationaliteActive;
  int fonction;  // -1: none selected
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const CasModification& c, std::ostream* os) { *os << c.nom; }

// The parameterized suite reuses the list fixture and its helpers.
class RemplissageModificationTest : public ListeSalariesTest, public ::testing::WithParamInterface<CasModification> {};

// Starts from the default row of employee_rows and applies only the change that a case needs.
rows::Ligne ligne(std::function<void(rows::Ligne&)> change) {
  rows::Ligne l;
  change(l);
  return l;
}

// Worked values: a nine-digit phone "660112233" is shown as "0660112233". A national keeps index 3
// whatever its code. A foreigner with code 012 gets index 11 and an enabled box, and without a
// code gets no selection. An unknown trade selects entry 0, while "0002" selects the entry ending
// in that code.
const CasModification kCasModification[] = {
    {"national_complet", ligne([](rows::Ligne& l) { l.idFonction = QStringLiteral("0002"); }), "15/06/1985",
     "0555123456", "00000000000000000000", false, 3, false, 1},
    {"sans_date_ni_banque_telephone_court", ligne([](rows::Ligne& l) {
       l.dateNaiss = QVariant();
       l.telephone = QStringLiteral("660112233");
       l.banque = QVariant();
       l.idFonction = QVariant();
     }),
     "__/__/____", "0660112233", "00000000000000000000", false, 3, false, -1},
    {"etranger_code_012", ligne([](rows::Ligne& l) {
       l.etranger = QStringLiteral("O");
       l.idNat = QStringLiteral("012");
     }),
     "15/06/1985", "0555123456", "00000000000000000000", true, 11, true, -1},
    {"national_quel_que_soit_idnat", ligne([](rows::Ligne& l) {
       l.idNat = QStringLiteral("012");
       l.banque = QStringLiteral("1234");
     }),
     "15/06/1985", "0555123456", "00000000000000000000", false, 3, false, -1},
    {"etranger_sans_idnat", ligne([](rows::Ligne& l) {
       l.etranger = QStringLiteral("O");
       l.idNat = QVariant();
     }),
     "15/06/1985", "0555123456", "00000000000000000000", true, -1, true, -1},
    {"fonction_inconnue", ligne([](rows::Ligne& l) { l.idFonction = QStringLiteral("ZZZZ"); }), "15/06/1985",
     "0555123456", "00000000000000000000", false, 3, false, 0},
};

TEST_P(RemplissageModificationTest, FillsTheModificationWindowFromTheCurrentRow) {
  const CasModification& c = GetParam();
  rows::ajouterNationalites(app.cnx());
  app.main().rs_nat.requery();
  rows::ajouter(app.cnx(), c.ligne);
  charger();
  frmsalarie* f = ouvrir();
  // A former number is set beforehand. Opening must still fill the window from the current row and
  // show no message.
  AncienNumSS = QStringLiteral("9999999999");
  f->cmdmodif->click();
  auto* m = qobject_cast<frm_mod_sal*>(app.main().fenetre(QStringLiteral("frm_mod_sal")));
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(app.ui().modalShown.size(), 1);
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(m->LblCpt_z->text(), QStringLiteral("1"));
  // The stored number "850123567812" is split into ten digits for the number mask and the last
  // two, "12", for the key.
  EXPECT_EQ(m->num_salmask->Text(), QStringLiteral("8501235678"));
  EXPECT_EQ(m->clemask->Text(), QStringLiteral("12"));
  EXPECT_EQ(m->nomedit->text(), c.ligne.nom);
  EXPECT_EQ(m->sfedit->currentText(), QStringLiteral("M"));
  EXPECT_EQ(m->MskDate->Text(), QString::fromLatin1(c.date));
  EXPECT_EQ(m->MskNTel->Text(), QString::fromLatin1(c.telephone));
  const QString banque = QString::fromLatin1(c.banque);
  // The one case storing "1234" expects it padded on the left with zeros to 20 characters.
  const bool banqueCourte = c.ligne.banque.toString() == QLatin1String("1234");
  EXPECT_EQ(m->num_cpt_bancedit->Text(), banqueCourte ? QStringLiteral("00000000000000001234") : banque);
  // Ticking "Étranger" runs the window's foreigner rule, which zeroes the NIN.
  EXPECT_EQ(m->MskNin->Text(), c.etranger ? QString(18, QLatin1Char('0')) : QStringLiteral("123456789012345678"));
  EXPECT_EQ(m->PrenomPere->text(), QStringLiteral("MOHAMED"));
  EXPECT_EQ(m->adredit->toPlainText(), QStringLiteral("12 RUE DES FLEURS"));
  EXPECT_EQ(m->TxtPIN->text(), QStringLiteral("000000000000123"));
  EXPECT_EQ(m->CmbSexe->currentIndex(), 0);
  EXPECT_EQ(m->etrangerCheck->isChecked(), c.etranger);
  EXPECT_EQ(m->CmbNationalite->count(), 12);
  EXPECT_EQ(m->CmbNationalite->currentIndex(), c.nationalite);
  EXPECT_EQ(m->CmbNationalite->isEnabled(), c.nationaliteActive);
  // The trade index is reduced to -1 (none), 0 (first entry) or 1 (any other) to match the case
  // field.
  EXPECT_EQ(m->CmbFonction->currentIndex() < 0 ? -1 : m->CmbFonction->currentIndex() == 0 ? 0 : 1, c.fonction);
  if (c.fonction == 1) {
    EXPECT_TRUE(m->CmbFonction->currentText().endsWith(QStringLiteral("0002")));
  }
}

// Each instantiation is named after its case.
INSTANTIATE_TEST_SUITE_P(Lignes, RemplissageModificationTest, ::testing::ValuesIn(kCasModification),
                         [](const auto& info) { return std::string(info.param.nom); });

// "Modifier" remembers its row and returns the list to it after the modal window, even if the
// window moved the recordset. The former number is either cleared or replaced, never left at the
// value set before.
TEST_F(ListeSalariesTest, ModifyComesBackToItsRowAndEachOpeningClearsTheFormerNumber) {
  rows::ajouterNationalites(app.cnx());
  app.main().rs_nat.requery();
  rows::ajouterSerie(app.cnx(), 5);
  charger();
  frmsalarie* f = ouvrir();
  f->DataGrid1->selectRow(3);
  AncienNumSS = QStringLiteral("1111111111");
  // The callback runs while the modal window is shown and moves rs_sal to the first row, as a
  // save's requery could.
  app.ui().onModal([this](QWidget*) {
    EXPECT_TRUE(AncienNumSS.isEmpty() || AncienNumSS == QStringLiteral("7700000000"));
    app.main().rs_sal.moveFirst();  // the window may move the recordset (a save requeries it)
  });
  f->cmdmodif->click();
  // selectRow(3) is the fourth row, so the list comes back to position 4.
  EXPECT_EQ(app.main().rs_sal.absolutePosition(), 4);
  EXPECT_EQ(f->FrameListe->title(), QStringLiteral("Liste Salariés  :  4   Sur 5"));

  // The double-click opens a fresh window on another row and stays where it is left.
  f->DataGrid1->selectRow(1);
  AncienNumSS = QStringLiteral("1111111111");
  // The double-click opens a window on row 1, NOM0002. Its last position is kept: the list stays
  // on position 5.
  app.ui().onModal([this](QWidget* w) {
    auto* m = qobject_cast<frm_mod_sal*>(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->nomedit->text(), QStringLiteral("NOM0002"));
    EXPECT_NE(AncienNumSS, QStringLiteral("1111111111"));
    app.main().rs_sal.moveLast();
  });
  emit f->DataGrid1->dblClick();
  EXPECT_EQ(app.main().rs_sal.absolutePosition(), 5);
}

// The whole road: "Modifier", the window's own save, and the list back on the
// employee it opened the window on, showing the change.
TEST_F(ListeSalariesTest, ASavedModificationShowsInTheListOnTheSameEmployee) {
  // One employee with a valid number and key, a birth commune and a trade is appended after three
  // generated rows. It is edited and saved from inside the modal window.
  rows::ajouterNationalites(app.cnx());
  app.main().rs_nat.requery();
  rows::ajouterSerie(app.cnx(), 3);
  rows::Ligne l;
  // Ten digits, to which Cle_SS appends the two-digit key.
  l.num = QStringLiteral("8512345678");
  l.num += Cle_SS(l.num);
  l.nom = QStringLiteral("BENALI");
  l.communeNaiss = QStringLiteral("1601");
  l.idFonction = QStringLiteral("0002");
  rows::ajouter(app.cnx(), l);
  charger();
  frmsalarie* f = ouvrir();
  // Row 3, counting from 0, is BENALI, the fourth inserted.
  f->DataGrid1->selectRow(3);
  app.ui().onModal([](QWidget* w) {
    auto* m = qobject_cast<frm_mod_sal*>(w);
    ASSERT_NE(m, nullptr);
    m->nomedit->setText(QStringLiteral("BENALI MODIFIE"));
    // The window's own OK button saves while it is still modal.
    m->cmdok->click();
  });
  f->cmdmodif->click();
  EXPECT_TRUE(app.ui().texts().contains(QStringLiteral("Salarié Modifié avec Succès!")))
      << app.ui().texts().join(QLatin1Char('|')).toStdString();
  // The list comes back to BENALI at position 4 of 4 and shows the new name, and column 1 stays
  // hidden after the reload.
  EXPECT_EQ(app.main().rs_sal.absolutePosition(), 4);
  EXPECT_EQ(f->lab1->text(), QStringLiteral("BENALI MODIFIE"));
  EXPECT_EQ(f->FrameListe->title(), QStringLiteral("Liste Salariés  :  4   Sur 4"));
  EXPECT_TRUE(f->DataGrid1->isColumnHidden(1));
}

}  // namespace
