// The DAC windows driven by their controls: the header window and its
// modification window, the lines window with its totals, search and sort,
// the entry window and the two-step modification window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "dac/frm_add_lndac.h"
#include "dac/frm_mod_dec_nom.h"
#include "dac/frm_modif_lndac.h"
#include "dac/frmdecnom.h"
#include "dac/frmexpdac.h"
#include "dac/frmlndac.h"
#include "dac/transfert_dac.h"
#include "platform/data_grid.h"
#include "platform/mask_ed_box.h"
#include "platform/vb_values.h"
#include "registers/frm_ins_num_sal.h"
#include "support/started_app.h"
#include "tests/dac/dac_rows.h"

namespace vb = platform::vb;
namespace rows = dac_rows;
using platform::Answer;

namespace {

using dac_rows::Separateur;

// Reads the combo's texts in index order, so a comparison also checks the order in which the
// window filled the list; an empty combo gives an empty list.
QStringList items(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// The captions of the visible columns, in display order.
QStringList colonnes(platform::DataGrid* g) {
  QStringList out;
  QHeaderView* h = g->horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    // logicalIndex turns each visual position into the model's column, so moved columns are
    // reported where the user sees them; hidden sections are skipped by that logical number.
    const int l = h->logicalIndex(v);
    if (!h->isSectionHidden(l)) out << g->model()->headerData(l, Qt::Horizontal).toString();
  }
  return out;
}

// The column number comes from the data source's field list and is then used on the model, so this
// holds only while the model's columns follow the data source's field order.
QString cellule(platform::DataGrid* g, int ligne, const QString& champ) {
  const int c = g->dataSource()->fieldIndex(champ);
  return g->model()->index(ligne, c).data().toString();
}

// Types a line into the entry or modification fields.
void saisir(const dac::ChampsLigne& c, const char* mouvement, const char* date, const char* assiette, const char* unite,
            const char* duree) {
  // findText gives -1 for a text the combo lacks, and setCurrentIndex(-1) leaves the combo with no
  // choice, so a misspelt movement or unit shows up as an empty field rather than an error.
  c.CmbES->setCurrentIndex(c.CmbES->findText(QString::fromLatin1(mouvement)));
  c.MskDateES->setText(QString::fromLatin1(date));
  c.TxtAssiette->setText(QString::fromUtf8(assiette));
  c.CmbDT->setCurrentIndex(c.CmbDT->findText(QString::fromLatin1(unite)));
  c.TxtNbJT->setText(QString::fromLatin1(duree));
}

// The picker's handler: chooses the employee of that name.
std::function<void(QWidget*)> choisirDansSelecteur(const QString& nom) {
  // The name is captured by value so the handler can run later, when the picker is shown modally;
  // ASSERT_TRUE in this void lambda only leaves the lambda on failure.
  return [nom](QWidget* w) {
    auto* p = qobject_cast<frm_ins_num_sal*>(w);
    ASSERT_TRUE(p);
    const int colonne = p->DataGrid1->dataSource()->fieldIndex(QStringLiteral("nom"));
    // Every row whose name matches gets selected in turn, so with two employees of the same name
    // the last one wins; OK is clicked even when no row matched.
    for (int r = 0; r < p->DataGrid1->model()->rowCount(); ++r)
      if (p->DataGrid1->dataSource()->valueAt(r, colonne).toString() == nom) p->DataGrid1->selectRow(r);
    p->cmdok->click();
  };
}

// Each test gets its own started application; SetUp seeds two employers and three periods, and the
// helpers below write rows straight into the database and requery the main window's recordsets so
// windows opened afterwards see them.
class FenetresDac : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Connection& cnx = app.cnx();
    rows::ajouterEmployeur(cnx, QStringLiteral("12345678"));
    rows::ajouterEmployeur(cnx, QStringLiteral("87654321"), QStringLiteral("EURL SUD"), QStringLiteral("OUARGLA"));
    // Inserted as 2024T1, 202401, 2024T2, the periods come back in the header window as 2024T2,
    // 2024T1, 202401, that is by descending text, since 'T' sorts after '0'.
    for (const char* p : {"2024T1", "202401", "2024T2"}) rows::ajouterPeriode(cnx, QString::fromLatin1(p));
    // Both recordsets were read before the rows above existed; without these requeries the combos
    // of the header window would open empty.
    app.main().rs_emp.requery();
    app.main().rs_periode.requery();
  }

  // Writes one header and requeries rs_EntDac so the header list includes it; assiette and
  // effectif default to 0, which the add form itself would refuse.
  void entete(const QString& emp, const QString& periode, int type, double assiette = 0, int effectif = 0) {
    rows::Entete e;
    e.employeur = emp;
    e.periode = periode;
    e.type = type;
    e.assiette = assiette;
    e.effectif = effectif;
    rows::ajouterEntete(app.cnx(), e);
    app.main().rs_EntDac.requery();
  }
  // Requeries rs_sal so the entry window's employee list and the picker include the new employee.
  void salarie(const QString& num, const QString& nom, int cpt = 1) {
    rows::Salarie s;
    s.num = num;
    s.nom = nom;
    s.cpt = cpt;
    rows::ajouterSalarie(app.cnx(), s);
    app.main().rs_sal.requery();
  }
  // Writes one line with no requery: by default an entry ("E") of the principal declaration of
  // 12345678 for 2024T1; windows read it only when they open or reload their lines.
  void ligne(const QString& num, double assiette, const char* es = "E",
             const QString& periode = QStringLiteral("2024T1"), int type = 1,
             const QString& emp = QStringLiteral("12345678")) {
    rows::Ligne l;
    l.num = num;
    l.assiette = assiette;
    l.typeES = QString::fromLatin1(es);
    l.periode = periode;
    l.type = type;
    l.employeur = emp;
    rows::ajouterLigne(app.cnx(), l);
  }

  // The header window is reached only through its menu item, then looked up by name; the cast
  // yields null if no window of that type is registered under the name.
  frmDecNom* entetes() {
    app.main().item(QStringLiteral("wTraitDecNom"))->trigger();
    return qobject_cast<frmDecNom*>(app.main().fenetre(QStringLiteral("frmDecNom")));
  }
  // Selects a header of the list as a click in the grid does.
  void choisirEntete(frmDecNom* f, int rang) {
    // Positions run from 1 to recordCount, as the tests use them; moving the recordset alone does
    // not refresh the window, so the grid's row-change signal is emitted to run its handler.
    app.main().rs_EntDac.setAbsolutePosition(rang);
    emit f->DataGrid1->rowColChange();
  }
  frmlndac* lignes() { return qobject_cast<frmlndac*>(app.main().fenetre(QStringLiteral("frmlndac"))); }
  // Returns computed base, computed count and real count of one header; the employer number is
  // trimmed because stored numbers may carry padding, and a null first value means the lines
  // window never computed the totals.
  QVariantList calculs(const QString& emp, const QString& periode, int type) {
    platform::Recordset rs;
    rs.open(QStringLiteral("select Assiette_Calc, Effectif_Calc, Effectif_Reel from Entete_Dac where "
                           "trim(NumEmployeur) = ? and Periode = ? and Type_Dac = ?"),
            app.cnx(), {emp, periode, type});
    rs.moveFirst();
    return {rs.field(0), rs.field(1), rs.field(2)};
  }
  // The condition is pasted into the SQL as written, so callers quote their own values; the
  // default counts every line of every declaration.
  int nombreLignes(const QString& where = QStringLiteral("1 = 1")) {
    return app.cnx().scalar(QStringLiteral("select count(*) from Ligne_Dac where ") + where).toInt();
  }

  // Held for the whole test; the amounts in these tests are typed and shown with a comma as the
  // decimal separator.
  Separateur virgule{QLatin1Char(',')};
  // Declared last, so it is destroyed before the separator above.
  testing_support::StartedApp app;
};

// ---- Menu and header window

TEST_F(FenetresDac, MenuItemsAreHiddenAndTheHeaderWindowOpensFromThem) {
  // The submenu exists but stays hidden, while its header item still opens the window.
  QAction* sousMenu = app.main().item(QStringLiteral("wdecmentrim"));
  ASSERT_TRUE(sousMenu);
  EXPECT_FALSE(sousMenu->isVisible());
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  frmDecNom* f = entetes();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Entête Déclaration Nominative"));
  EXPECT_TRUE(f->isMdiChild());
  // Sizes are checked in twips, the unit the window stores them in.
  EXPECT_EQ(f->widthTwips(), 7525);
  EXPECT_EQ(f->heightTwips(), 7000);
  // An open header window disables its own menu item; closing it with Command1 enables the item
  // again.
  EXPECT_FALSE(app.main().item(QStringLiteral("wTraitDecNom"))->isEnabled());
  EXPECT_EQ(items(f->CmbPeriode),
            (QStringList{QStringLiteral("2024T2"), QStringLiteral("2024T1"), QStringLiteral("202401")}));
  EXPECT_EQ(f->CmbPeriode->currentIndex(), -1);
  EXPECT_EQ(items(f->cmbemp), (QStringList{QStringLiteral("12345678"), QStringLiteral("87654321")}));
  EXPECT_EQ(f->cmbemp->currentIndex(), -1);
  // With one header the frame stays disabled while the detail button itself is enabled;
  // isEnabledTo(Frame5) reads the button's own state regardless of its frame.
  EXPECT_FALSE(f->Frame5->isEnabled());
  EXPECT_TRUE(f->cmddetail->isEnabledTo(f->Frame5));
  EXPECT_EQ(colonnes(f->DataGrid1),
            (QStringList{QStringLiteral("N° Employeur"), QStringLiteral("Periode"), QStringLiteral("N° DAC"),
                         QStringLiteral("Assiette"), QStringLiteral("Effectif"), QStringLiteral("Effectif_Reel")}));
  EXPECT_EQ(f->Label6->text(),
            QStringLiteral("N° DAC= 1 pour la déclaration principale, >1 pour la déclaration complémentaire"));
  // Index 1 is the second seeded employer, whose company name fills lab_RS.
  f->cmbemp->setCurrentIndex(1);
  EXPECT_EQ(f->lab_RS->text(), QStringLiteral("EURL SUD"));
  f->Command1->click();
  EXPECT_TRUE(app.main().item(QStringLiteral("wTraitDecNom"))->isEnabled());

  // Without any header the header commands are unusable.
  app.cnx().execute(QStringLiteral("delete from Entete_Dac"));
  app.main().rs_EntDac.requery();
  f = entetes();
  EXPECT_FALSE(f->cmdDelete->isEnabledTo(f->Frame5));
  EXPECT_FALSE(f->cmddetail->isEnabledTo(f->Frame5));
  EXPECT_FALSE(f->Frame5->isEnabled());
}

// Headers of type 1 and 3 already exist for 12345678 and 2024T1, so the numbering of a new
// complementary one can be checked.
TEST_F(FenetresDac, AddingHeadersNumbersThem) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 3);
  frmDecNom* f = entetes();
  // emp is the combo index: 0 for 12345678, 1 for 87654321; the recorded messages are cleared
  // first so each check sees only this attempt.
  auto ajouter = [&](int emp, const QString& periode, bool compl_, const QString& somme, const QString& nombre) {
    app.ui().clear();
    f->cmbemp->setCurrentIndex(emp);
    f->CmbPeriode->setCurrentIndex(f->CmbPeriode->findText(periode));
    f->cmplCheck->setChecked(compl_);
    f->sumEdit->setText(somme);
    f->total_salEdit->setText(nombre);
    f->cmdajt->click();
  };
  // Nothing chosen yet: the add is refused before any value is read.
  f->cmdajt->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Veuillez saisir la période et le numéro employeur SVP")});
  // A second principal for the same employer and period is refused with a warning.
  ajouter(0, QStringLiteral("2024T1"), false, QStringLiteral("1000"), QStringLiteral("2"));
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("Une Dac principale existe pour cet employeur avec la même période !, s'il "
                                       "s'agit de DAC complémentaire, veuillez cochez la case associée")});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  // Refused entries keep their fields.
  EXPECT_EQ(f->sumEdit->text(), QStringLiteral("1000"));
  // Worked number: existing types 1 and 3 give 4, one above the highest, not the free 2; "1
  // 000,50" is read with its group space and comma as 1000.5.
  ajouter(0, QStringLiteral("2024T1"), true, QStringLiteral("1 000,50"), QStringLiteral("2"));
  EXPECT_TRUE(app.ui().messages.isEmpty());
  EXPECT_EQ(frmDecNom::TypeDac, 4);
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select Assiette from Entete_Dac where Type_Dac = 4")).toDouble(), 1000.5);
  // The computed base stays null until a lines window computes it.
  EXPECT_TRUE(vb::isNull(app.cnx().scalar(QStringLiteral("select Assiette_Calc from Entete_Dac where Type_Dac = 4"))));
  // Reset for the next header; the current header is the last of the list.
  EXPECT_EQ(f->cmbemp->currentIndex(), -1);
  EXPECT_EQ(f->CmbPeriode->currentIndex(), -1);
  EXPECT_EQ(f->sumEdit->text(), QString());
  // After a successful add the amount box is emptied but the employee count box is reset to "0".
  EXPECT_EQ(f->total_salEdit->text(), QStringLiteral("0"));
  EXPECT_FALSE(f->cmplCheck->isChecked());
  EXPECT_TRUE(f->Frame5->isEnabled());
  // The new header is made current and sits last in the list.
  EXPECT_EQ(app.main().rs_EntDac.absolutePosition(), app.main().rs_EntDac.recordCount());
  EXPECT_EQ(app.main().rs_EntDac.field(QStringLiteral("Type_Dac")).toInt(), 4);

  // A complementary one without any header asks; No creates nothing, Yes number 2.
  app.ui().answer(Answer::No);
  // Employer 87654321 has no header for 202401, so a complementary one needs a confirmation, No
  // being the default button.
  ajouter(1, QStringLiteral("202401"), true, QStringLiteral("0"), QStringLiteral("0"));
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text,
            QStringLiteral("Cet employeur ne possede pas de Dac principale pour cette periode, \r voulez vous tout de "
                           "même saisir une Dac complémentaire ?"));
  EXPECT_EQ(app.ui().messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(app.ui().messages[0].defaultButton, 2);
  // After No there are still 3 headers.
  EXPECT_EQ(app.main().rs_EntDac.recordCount(), 3);
  app.ui().answer(Answer::Yes);
  ajouter(1, QStringLiteral("202401"), true, QStringLiteral("0"), QStringLiteral("0"));
  // With no header at all for that employer and period, the complementary declaration is numbered
  // 2.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select Type_Dac from Entete_Dac where NumEmployeur = '87654321'")).toInt(),
            2);

  // The declared values.
  const struct {
    const char* somme;
    const char* nombre;
    const char* message;
  } refus[] = {
      {"abc", "2", "Veuillez saisir une valeur correcte pour la somme des assiettes déclarées!"},
      {"-5", "2", "Veuillez saisir une valeur correcte pour la somme des assiettes déclarées!"},
      {"100", "deux", "Veuillez saisir un nombre de salariés correct!"},
      {"0", "5", "Valeurs incorrectes !"},
      {"1000", "0", "Valeurs incorrectes !"},
  };
  // Each pair below is refused with its own message: a base that is not a positive number, a count
  // that is not a number, or zero in only one of the two fields.
  for (const auto& r : refus) {
    ajouter(0, QStringLiteral("2024T2"), false, QString::fromUtf8(r.somme), QString::fromUtf8(r.nombre));
    EXPECT_EQ(app.ui().texts(), QStringList{QString::fromUtf8(r.message)}) << r.somme << " " << r.nombre;
  }
  // A count of 40000 gets the overflow message, and the header count stays at 4 (types 1, 3, 4 and
  // the one of 87654321).
  ajouter(0, QStringLiteral("2024T2"), false, QStringLiteral("1000"), QStringLiteral("40000"));
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Dépassement de capacité")});
  EXPECT_EQ(app.main().rs_EntDac.recordCount(), 4);
}

TEST_F(FenetresDac, AmountBoxRefusesToBeLeftWithoutANumber) {
  frmDecNom* f = entetes();
  f->sumEdit->setText(QString());
  // Leaving the amount box by Tab while it is empty shows the message.
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(f->sumEdit, &sortie);
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("Veuillez saisir un nombre, comme montant total des salaires annuels SVP !")});
  app.ui().clear();
  QFocusEvent boite(QEvent::FocusOut, Qt::ActiveWindowFocusReason);  // a message box took the focus
  // A focus loss caused by window activation gives no message even on an empty box; the final
  // check covers this event as well as the valid "12,5".
  QApplication::sendEvent(f->sumEdit, &boite);
  f->sumEdit->setText(QStringLiteral("12,5"));
  QApplication::sendEvent(f->sumEdit, &sortie);
  EXPECT_TRUE(app.ui().messages.isEmpty());
}

TEST_F(FenetresDac, DeletingAHeaderThatHasNoLine) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T1"), 1);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  ligne(QStringLiteral("851234000111"), 100);
  frmDecNom* f = entetes();
  choisirEntete(f, 2);  // 12345678: the list runs employers newest first
  ASSERT_EQ(app.main().rs_EntDac.field(QStringLiteral("NumEmployeur")).toString(), QStringLiteral("12345678"));
  // Cancel to the confirmation: the first click only asks, with OK and Cancel, and deletes
  // nothing.
  app.ui().answer(Answer::Cancel);
  f->cmdDelete->click();
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(app.ui().messages[0].buttons, platform::Buttons::OkCancel);
  // The chosen header still has the BENALI line, so the delete is refused and both headers remain.
  f->cmdDelete->click();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Impossible de supprimer l'entête DAC, supprimez ses lignes DAC d'abord!"));
  EXPECT_EQ(app.main().rs_EntDac.recordCount(), 2);
  // Lines are removed behind the window; the next click then deletes the header.
  app.cnx().execute(QStringLiteral("delete from Ligne_Dac"));
  f->cmdDelete->click();
  EXPECT_EQ(app.main().rs_EntDac.recordCount(), 1);
  // The commands act on a header that still exists.
  EXPECT_EQ(app.main().rs_EntDac.field(QStringLiteral("NumEmployeur")).toString(), QStringLiteral("87654321"));
  // Deleting the last header returns the window to its empty state.
  f->cmdDelete->click();
  EXPECT_EQ(app.main().rs_EntDac.recordCount(), 0);
  EXPECT_FALSE(f->cmdDelete->isEnabledTo(f->Frame5));
  EXPECT_FALSE(f->cmddetail->isEnabledTo(f->Frame5));
  EXPECT_FALSE(f->Frame5->isEnabled());
}

TEST_F(FenetresDac, ModifyingTheDeclaredValues) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1, 1234567.8, 12);
  frmDecNom* f = entetes();
  choisirEntete(f, 1);
  f->cmdmod->click();
  // The modification form is found by its registered name once the command has opened it.
  auto* m = qobject_cast<frm_mod_Dec_Nom*>(app.main().fenetre(QStringLiteral("frm_mod_Dec_Nom")));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->windowTitle(), QStringLiteral("Modifier en-tête DAS"));
  // The stored 1234567.8 is shown grouped by spaces with two decimals: "1 234 567,80".
  EXPECT_EQ(m->sumedit->Text(), QStringLiteral("1 234 567,80"));
  EXPECT_EQ(m->totaledit->Text(), QStringLiteral("12"));
  // A count of 0 is refused and the form stays loaded for correction.
  m->totaledit->setText(QStringLiteral("0"));
  m->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("Valeurs incorrectes!")});
  EXPECT_FALSE(m->isUnloaded());
  // 40000 again gives the overflow message.
  m->totaledit->setText(QStringLiteral("40000"));
  m->cmdok->click();
  EXPECT_EQ(app.ui().texts().last(), QStringLiteral("Dépassement de capacité"));
  // The amount shown reads back as itself.
  m->totaledit->setText(QStringLiteral("13"));
  m->cmdok->click();
  EXPECT_TRUE(m->isUnloaded());
  // Saving only a new count leaves Assiette at exactly 1234567.8, so reading the formatted text
  // back loses nothing.
  EXPECT_EQ(app.cnx().scalar(QStringLiteral("select Effectif_total from Entete_Dac")).toInt(), 13);
  EXPECT_DOUBLE_EQ(app.cnx().scalar(QStringLiteral("select Assiette from Entete_Dac")).toDouble(), 1234567.8);
}

// ---- Lines window

TEST_F(FenetresDac, TheButtonOpensTheLinesModallyAndTheirTotalsFollowTheLines) {
  // Declared 330.5 and 3, matching the three lines: 100 + 200.5 + 30 = 330.5.
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1, 330.5, 3);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  salarie(QStringLiteral("851234000222"), QStringLiteral("AMRANI"));
  salarie(QStringLiteral("851234000333"), QStringLiteral("ZIANI"));
  ligne(QStringLiteral("851234000111"), 100, "E");
  ligne(QStringLiteral("851234000222"), 200.5, "E");
  ligne(QStringLiteral("851234000333"), 30, "S");
  frmDecNom* f = entetes();
  choisirEntete(f, 1);
  EXPECT_EQ(f->calcsumEdit->text(), QString());  // never computed yet
  f->cmddetail->click();
  frmlndac* l = lignes();
  ASSERT_TRUE(l);
  // The detail button opens the lines window modally, recorded once by the test UI.
  ASSERT_EQ(app.ui().modalShown.size(), 1);
  EXPECT_EQ(app.ui().modalShown[0], l);
  EXPECT_FALSE(l->isMdiChild());
  EXPECT_EQ(l->windowTitle(), QStringLiteral("Modification et saisie de la Déclaration nominatuve"));
  // Opened this way, Raffraichir is disabled while Modifier is enabled, there being lines to
  // modify.
  EXPECT_FALSE(l->cmdend->isEnabled());
  EXPECT_TRUE(l->cmdmod->isEnabled());
  // The search frame title carries the period and, for type 1, "DAC Principale".
  EXPECT_EQ(l->Frame1->title(), QStringLiteral("Recherche    :  Campagne     :   2024T1     DAC Principale"));
  EXPECT_EQ(l->LabCot->text(), QStringLiteral("SARL BATIR     ZONE INDUSTRIELLE ROUIBA"));
  EXPECT_EQ(colonnes(l->DataGrid1).mid(0, 7),
            (QStringList{QStringLiteral("NumSalarie"), QStringLiteral("cpt_z"), QStringLiteral("Assiette"),
                         QStringLiteral("NBJT"), QStringLiteral("Type_Nbjt"), QStringLiteral("NumEmployeur"),
                         QStringLiteral("Periode")}));
  // The chosen header reaches the lines window through these static members.
  EXPECT_EQ(frmDecNom::ent_emp, QStringLiteral("12345678"));
  EXPECT_EQ(frmDecNom::TypeDac, 1);

  // Choosing the third row fills the detail frame: "3 sur 3", name, first name and bank account of
  // ZIANI; the first name and account come from the seeding helper's defaults.
  l->DataGrid1->selectRow(2);
  EXPECT_EQ(l->Frame2->title(), QStringLiteral("Détail Ligne Das   :   3   sur  3"));
  EXPECT_EQ(l->LabNom->text(), QStringLiteral("Nom        : ZIANI"));
  EXPECT_EQ(l->LabPrenom->text(), QStringLiteral("Prénom   : AHMED"));
  EXPECT_EQ(l->LabBanque->text(), QStringLiteral("N° Compte Banque   : ") + rows::kRib1);
  // Closing computes the totals: base 330.5, count 3, real count 2, the one "S" line being left
  // out of the third value; the header window shows them at once.
  l->cmdclose->click();
  EXPECT_TRUE(l->isUnloaded());
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{330.5, 3.0, 2}));
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("330,50"));
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("3"));
}

// The computed base shows through its picture whatever drew it last: the
// window's opening, a row change, the lines window's totals at its closing.
TEST_F(FenetresDac, TheComputedBaseKeepsItsPictureAfterTheLinesWindowCloses) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1, 1700.5, 2);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T1"), 1, 100, 1);
  // Both headers start with the same computed values, so the display before and after the lines
  // window can be told apart.
  app.cnx().execute(QStringLiteral("update Entete_Dac set Assiette_Calc = 61500.75, Effectif_Calc = 5"));
  app.main().rs_EntDac.requery();
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  salarie(QStringLiteral("851234000222"), QStringLiteral("AMRANI"));
  ligne(QStringLiteral("851234000111"), 1200.5, "E");
  ligne(QStringLiteral("851234000222"), 500, "S");
  platform::Recordset& rs = app.main().rs_EntDac;
  int rang = 1;
  // Finds the rank of 12345678 by stepping through the list; the comma expression sets the
  // position before each test of the employer, and the loop assumes that header exists.
  while (rs.setAbsolutePosition(rang), rs.field(QStringLiteral("NumEmployeur")).toString().trimmed() != "12345678")
    ++rang;
  frmDecNom* f = entetes();
  ASSERT_TRUE(f);
  // On opening, the current header's computed base is drawn with group spaces: 61500.75 as "61
  // 500,75".
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("61 500,75"));
  choisirEntete(f, rang);
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("61 500,75"));
  f->cmddetail->click();
  frmlndac* l = lignes();
  ASSERT_TRUE(l);
  l->cmdclose->click();
  ASSERT_TRUE(l->isUnloaded());
  // The lines now give 1200.5 + 500 = 1700.5 and 2 lines, drawn as "1 700,50" with the same
  // picture.
  ASSERT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1).value(0).toDouble(), 1700.5);
  EXPECT_EQ(f->calcsumEdit->text(), QStringLiteral("1 700,50"));
  EXPECT_EQ(f->calcsalEdit->text(), QStringLiteral("2"));
}

TEST_F(FenetresDac, ADoubleClickOpensTheLinesWithoutWaiting) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 2);
  frmDecNom* f = entetes();
  choisirEntete(f, 1);
  // A double click shows the lines window without going through the modal path.
  emit f->DataGrid1->dblClick();
  frmlndac* l = lignes();
  ASSERT_TRUE(l);
  EXPECT_TRUE(app.ui().modalShown.isEmpty());
  EXPECT_TRUE(l->isVisible());
  // With no line in this declaration, Modifier and Supprimer are disabled while Raffraichir is
  // enabled.
  EXPECT_TRUE(l->cmdend->isEnabled());
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
  EXPECT_TRUE(l->Frame1->title().endsWith(QStringLiteral("DAC Complémentaire")));
  // For this type 2 header the first visible columns differ from those of the type 1 header in the
  // modal test: Date_ES and Type_ES replace NumEmployeur and Periode.
  EXPECT_EQ(colonnes(l->DataGrid1).mid(0, 7),
            (QStringList{QStringLiteral("NumSalarie"), QStringLiteral("cpt_z"), QStringLiteral("Assiette"),
                         QStringLiteral("NBJT"), QStringLiteral("Type_Nbjt"), QStringLiteral("Date_ES"),
                         QStringLiteral("Type_ES")}));
  // Closing by the window's own box computes the totals: 0, 0 and 0.
  l->close();
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 2), (QVariantList{0.0, 0.0, 0}));
}

TEST_F(FenetresDac, SearchSortAndDeleteKeepTheTotalsOfAllLines) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  // Two numbers start with 12 and two with 85; the bases are 100, 200, 300 and 400, the last one
  // an exit.
  const char* const numeros[] = {"121234000111", "851234000222", "121234000333", "851234000444"};
  int i = 0;
  for (const char* n : numeros) {
    salarie(QString::fromLatin1(n), QStringLiteral("NOM%1").arg(i));
    ligne(QString::fromLatin1(n), 100 * (i + 1), i == 3 ? "S" : "E");
    ++i;
  }
  // cpt_z falls as rowid rises, so ascending cpt_z reverses the insertion order.
  app.cnx().execute(QStringLiteral("update Ligne_Dac set cpt_z = 9 - rowid"));
  app.cnx().execute(QStringLiteral("update salarie set cpt_z = 9 - rowid"));
  frmDecNom* f = entetes();
  choisirEntete(f, 1);
  emit f->DataGrid1->dblClick();
  frmlndac* l = lignes();
  // Reads NumSalarie of each row the grid shows, in display order.
  auto numerosAffiches = [&] {
    QStringList out;
    for (int r = 0; r < l->DataGrid1->model()->rowCount(); ++r)
      out << cellule(l->DataGrid1, r, QStringLiteral("NumSalarie"));
    return out;
  };
  EXPECT_EQ(numerosAffiches().size(), 4);
  // Text that is not a number, or an empty box, changes nothing.
  for (const char* t : {"12A", ""}) {
    l->num_salarieedit->setText(QString::fromLatin1(t));
    l->Cmdchr->click();
    EXPECT_EQ(numerosAffiches().size(), 4) << t;
  }
  // "12" keeps the two numbers that start with it, in their insertion order.
  l->num_salarieedit->setText(QStringLiteral("12"));
  l->Cmdchr->click();
  EXPECT_EQ(numerosAffiches(), (QStringList{QStringLiteral("121234000111"), QStringLiteral("121234000333")}));
  // A click on the cpt_z header sorts the selection shown by that field.
  emit l->DataGrid1->headClick(QStringLiteral("cpt_z"));
  EXPECT_EQ(numerosAffiches(), (QStringList{QStringLiteral("121234000333"), QStringLiteral("121234000111")}));
  // Sorting by Assiette puts 100 (…111) before 300 (…333).
  emit l->DataGrid1->headClick(QStringLiteral("Assiette"));
  EXPECT_EQ(numerosAffiches(), (QStringList{QStringLiteral("121234000111"), QStringLiteral("121234000333")}));

  // Delete one line found, then close by the close box: totals of all remaining lines.
  l->DataGrid1->selectRow(1);
  app.ui().answer(Answer::Cancel);
  l->cmdsup->click();
  EXPECT_EQ(nombreLignes(), 4);
  EXPECT_EQ(app.ui().messages.last().text, QStringLiteral("Confirmez la suppression de cette ligne DAC ?"));
  EXPECT_EQ(app.ui().messages.last().title, QStringLiteral("Suppression"));
  l->cmdsup->click();
  EXPECT_EQ(nombreLignes(), 3);
  // Totals are rewritten right after the delete, over all lines and not only the found ones: 100 +
  // 200 + 400 = 700, count 3, real count 2.
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{700.0, 3.0, 2}));
  l->close();
  // Closing leaves the same totals.
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{700.0, 3.0, 2}));

  // A search that finds nothing empties the list; Chercher then does nothing until Raffraichir.
  emit f->DataGrid1->dblClick();
  l = lignes();
  l->num_salarieedit->setText(QStringLiteral("99"));
  l->Cmdchr->click();
  EXPECT_TRUE(numerosAffiches().isEmpty());
  l->num_salarieedit->setText(QStringLiteral("85"));
  // Once a search has emptied the list, a search that would match stays empty until Raffraichir
  // reloads the 3 lines.
  l->Cmdchr->click();
  EXPECT_TRUE(numerosAffiches().isEmpty());
  l->cmdend->click();
  EXPECT_EQ(numerosAffiches().size(), 3);
  // Deleting every line disables the commands and leaves 0, 0, 0.
  for (int n = 0; n < 3; ++n) {
    l->DataGrid1->selectRow(0);
    l->cmdsup->click();
  }
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{0.0, 0.0, 0}));
  // Every recorded message is a deletion confirmation, so no other message came up.
  EXPECT_EQ(app.ui().texts().filter(QStringLiteral("Confirmez")).size(), app.ui().messages.size());
}

TEST_F(FenetresDac, TheLinesWindowStaysOnItsOwnDeclaration) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T2"), 1);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  frmDecNom* f = entetes();
  choisirEntete(f, 2);  // 12345678 2024T1
  emit f->DataGrid1->dblClick();
  frmlndac* l = lignes();
  // Meanwhile the user adds a complementary header elsewhere and selects another header.
  f->cmbemp->setCurrentIndex(1);
  f->CmbPeriode->setCurrentIndex(0);
  f->cmplCheck->setChecked(true);
  f->sumEdit->setText(QStringLiteral("0"));
  f->total_salEdit->setText(QStringLiteral("0"));
  f->cmdajt->click();
  EXPECT_EQ(frmDecNom::TypeDac, 2);
  choisirEntete(f, 2);  // 87654321 2024T2 2
  ASSERT_EQ(app.main().rs_EntDac.field(QStringLiteral("Type_Dac")).toInt(), 2);

  // A line added through the lines window goes to its own declaration.
  l->cmdajt->click();
  auto* a = qobject_cast<frm_add_Lndac*>(app.main().fenetre(QStringLiteral("frm_add_Lndac")));
  ASSERT_TRUE(a);
  // The first employee is chosen, shown, and typed in as an entry of 22 days.
  a->DataGrid1->selectRow(0);
  a->CmdAff->click();
  saisir(a->champs, "Entree", "02/01/2024", "50000", "Jours", "22");
  a->cmdok->click();
  EXPECT_TRUE(app.ui().messages.isEmpty()) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  // The new line lands in 12345678, 2024T1, type 1, although the static TypeDac now holds 2.
  EXPECT_EQ(nombreLignes(QStringLiteral("NumEmployeur = '12345678' and Periode = '2024T1' and Type_Dac = 1")), 1);
  a->cmdanul->click();
  l->cmdclose->click();
  // The totals reach its header, not the one selected in the header window.
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{50000.0, 1.0, 1}));
  // The header selected meanwhile is not computed.
  EXPECT_TRUE(vb::isNull(calculs(QStringLiteral("87654321"), QStringLiteral("2024T2"), 2)[0]));
  EXPECT_EQ(app.main().rs_EntDac.field(QStringLiteral("Type_Dac")).toInt(), 2);
}

// The transfer window lists another employer's lines in a list of its own
// while the lines window of a declaration is open, and another window opens
// the shared rs_lndac on them: the lines window has its own lines back at
// once; each command acts on them (never the French message of a line to
// choose again), and nothing of the other declaration changes.
TEST_F(FenetresDac, TheLinesWindowTakesItsLinesBackFromTheTransferWindow) {
  // The text the lines window would show when it must reload its own lines; no command below may
  // ever produce it.
  const QString repris = QStringLiteral(
      "Une autre fenêtre avait ouvert d'autres lignes DAC dans la liste de cette déclaration : ses propres lignes "
      "sont de nouveau affichées. Veuillez choisir la ligne à nouveau SVP.");
  // surLaLigne marks commands that work on the current line; after them the shared list's current
  // record must belong to 12345678.
  const struct {
    const char* nom;
    std::function<void(frmlndac*)> agir;
    bool surLaLigne;
  } commandes[] = {
      {"Supprimer", [](frmlndac* l) { l->cmdsup->click(); }, true},
      {"Modifier", [](frmlndac* l) { l->cmdmod->click(); }, true},
      {"DoubleClic", [](frmlndac* l) { emit l->DataGrid1->dblClick(); }, true},
      {"Chercher",
       [](frmlndac* l) {
         l->num_salarieedit->setText(QStringLiteral("85"));
         l->Cmdchr->click();
       },
       false},
      {"Raffraichir", [](frmlndac* l) { l->cmdend->click(); }, false},
      {"Ajouter", [](frmlndac* l) { l->cmdajt->click(); }, false},
  };
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T1"), 1);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  ligne(QStringLiteral("851234000111"), 100, "E", QStringLiteral("2024T1"), 1, QStringLiteral("12345678"));
  ligne(QStringLiteral("851234000111"), 5000, "E", QStringLiteral("2024T1"), 1, QStringLiteral("87654321"));
  const QString autres = QStringLiteral("NumEmployeur = '87654321'");
  frmDecNom* f = entetes();
  // Each round selects the header of 12345678, emits the grid's row change and double click, so
  // the lines window opens or comes back on that declaration.
  for (const auto& c : commandes) {
    SCOPED_TRACE(c.nom);
    for (int rang = 1; rang <= app.main().rs_EntDac.recordCount(); ++rang) {
      app.main().rs_EntDac.setAbsolutePosition(rang);
      if (app.main().rs_EntDac.field(QStringLiteral("NumEmployeur")).toString().trimmed() == "12345678") break;
    }
    emit f->DataGrid1->rowColChange();
    emit f->DataGrid1->dblClick();
    frmlndac* l = lignes();
    ASSERT_TRUE(l);
    // The transfer window is opened only in the first round; later rounds reuse it.
    if (!app.main().fenetre(QStringLiteral("frmexpdac"))) app.main().item(QStringLiteral("wTransLgDac"))->trigger();
    auto* t = qobject_cast<frmexpdac*>(app.main().fenetre(QStringLiteral("frmexpdac")));
    ASSERT_TRUE(t);
    // Command1 reading "Annuler" is clicked first, so each round chooses employer and period from
    // the same state.
    if (t->Command1->text() == QStringLiteral("Annuler")) t->Command1->click();
    t->cmbemp->setCurrentIndex(t->cmbemp->findText(QStringLiteral("87654321")));
    t->CmbPeriode->setCurrentIndex(t->CmbPeriode->findText(QStringLiteral("2024T1")));
    // The transfer grid lists the single line of 87654321 in a list of its own.
    t->CmdAfficher->click();
    ASSERT_EQ(t->DataGrid2->model()->rowCount(), 1);
    platform::Recordset& rs = app.main().rs_lndac;
    auto employeurs = [&rs] {
      QStringList out;
      for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.valueAt(i, rs.fieldIndex(QStringLiteral("NumEmployeur"))).toString().trimmed();
      return out;
    };
    // rs_lndac still holds only the lines window's line after the transfer window displayed its
    // lines.
    EXPECT_EQ(employeurs(), QStringList{QStringLiteral("12345678")});
    // Another window opens rs_lndac on the other employer's lines; the check right after shows the
    // lines window's line is back at once.
    rs.open(dac::requeteSource(), app.cnx(), {QStringLiteral("2024T1"), QStringLiteral("87654321")});
    EXPECT_EQ(employeurs(), QStringList{QStringLiteral("12345678")});
    EXPECT_EQ(l->DataGrid1->model()->rowCount(), 1);
    app.ui().clear();
    // Cancel to any question, so Supprimer asks and deletes nothing; the counts checked after
    // closing stay at 1 for each employer.
    app.ui().answer(platform::Answer::Cancel);

    c.agir(l);

    ASSERT_TRUE(rs.isOpen());
    for (const QString& e : employeurs()) EXPECT_EQ(e, QStringLiteral("12345678"));
    EXPECT_FALSE(app.ui().texts().contains(repris));
    if (c.surLaLigne) {
      EXPECT_EQ(rs.field(QStringLiteral("NumEmployeur")).toString().trimmed(), QStringLiteral("12345678"));
    }
    // Modifier, the double click and Ajouter leave their forms open; they are unloaded so the next
    // round starts without them.
    if (auto* a = app.main().fenetre(QStringLiteral("frm_modif_lndac"))) a->unload();
    if (auto* a = app.main().fenetre(QStringLiteral("frm_add_Lndac"))) a->unload();
    // Closing computes the totals of 12345678 only: 100, 1, 1, while the other header stays
    // uncomputed.
    l->cmdclose->click();
    EXPECT_EQ(nombreLignes(autres), 1);
    EXPECT_EQ(nombreLignes(QStringLiteral("NumEmployeur = '12345678'")), 1);
    EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{100.0, 1.0, 1}));
    EXPECT_TRUE(vb::isNull(calculs(QStringLiteral("87654321"), QStringLiteral("2024T1"), 1)[0]));
  }
}

// The lines window of one declaration takes rs_lndac back while the transfer
// window shows another employer's lines, and another copy adds a line to
// them meanwhile: the transfer copies exactly the lines its grid shows (read
// back through another connection).
TEST_F(FenetresDac, TheTransferCopiesWhatItsGridShowsAfterTheLinesWindowTookItsLinesBack) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T2"), 1);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  salarie(QStringLiteral("851234000222"), QStringLiteral("SAIDI"));
  ligne(QStringLiteral("851234000111"), 100, "E", QStringLiteral("2024T1"), 1, QStringLiteral("12345678"));
  ligne(QStringLiteral("851234000222"), 200, "E", QStringLiteral("2024T1"), 1, QStringLiteral("12345678"));
  ligne(QStringLiteral("851234000111"), 5000, "E", QStringLiteral("2024T1"), 1, QStringLiteral("87654321"));
  frmDecNom* f = entetes();
  // Finds and selects the header of 12345678, then opens its lines window with the double click.
  for (int rang = 1; rang <= app.main().rs_EntDac.recordCount(); ++rang) {
    app.main().rs_EntDac.setAbsolutePosition(rang);
    if (app.main().rs_EntDac.field(QStringLiteral("NumEmployeur")).toString().trimmed() == "12345678") break;
  }
  emit f->DataGrid1->rowColChange();
  emit f->DataGrid1->dblClick();
  frmlndac* l = lignes();
  ASSERT_TRUE(l);
  app.main().item(QStringLiteral("wTransLgDac"))->trigger();
  auto* t = qobject_cast<frmexpdac*>(app.main().fenetre(QStringLiteral("frmexpdac")));
  ASSERT_TRUE(t);
  // The transfer window shows the single line of 87654321 for 2024T1.
  t->cmbemp->setCurrentIndex(t->cmbemp->findText(QStringLiteral("87654321")));
  t->CmbPeriode->setCurrentIndex(t->CmbPeriode->findText(QStringLiteral("2024T1")));
  t->CmdAfficher->click();
  l->cmdend->click();  // "Raffraichir": the lines window opens rs_lndac again
  l->DataGrid1->selectRow(1);
  // The lines window shows its own two lines again.
  EXPECT_EQ(l->DataGrid1->model()->rowCount(), 2);

  // What the transfer grid shows, cell by cell.
  auto montre = [t] {
    QStringList out;
    auto* m = t->DataGrid2->model();
    int num = -1, assiette = -1;
    for (int c = 0; c < t->DataGrid2->columnCount(); ++c) {
      if (t->DataGrid2->columnField(c).compare(QStringLiteral("NumSalarie"), Qt::CaseInsensitive) == 0) num = c;
      if (t->DataGrid2->columnField(c).compare(QStringLiteral("Assiette"), Qt::CaseInsensitive) == 0) assiette = c;
    }
    for (int r = 0; r < m->rowCount(); ++r)
      out << m->index(r, num).data().toString().trimmed() + QLatin1Char('/') +
                 QString::number(m->index(r, assiette).data().toString().toDouble());
    return out;
  };
  // The transfer grid still shows only the 5000 line of 87654321.
  EXPECT_EQ(montre(), QStringList{QStringLiteral("851234000111/5000")});
  // Another copy adds a line meanwhile, outside the source (the lines
  // window's employer, the same period: one the shared list may hold).
  platform::Connection autre;
  // A second connection on the same database file writes the line, as another copy of the program
  // would.
  autre.open(app.cnx().path());
  autre.execute(
      QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_Dac, NumEmployeur, Assiette) values "
                     "('851234000222', 1, '2024T1', 2, '12345678', 7000)"));
  // Snapshot of what the grid shows before the transfer; the line just inserted is not part of it.
  const QStringList affichees = montre();

  t->CmbPeriodeDest->setCurrentIndex(t->CmbPeriodeDest->findText(QStringLiteral("2024T2")));
  t->cmdTransf->click();
  // The transfer is expected to end the program; any messages shown are printed if it does not.
  EXPECT_TRUE(app.ui().programEnded()) << app.ui().texts().join(u'|').toStdString();
  QStringList copiees;
  platform::Recordset rs;
  // Read back through the other connection, in insertion order.
  rs.open(QStringLiteral("select NumSalarie, Assiette from Ligne_Dac where Periode = '2024T2' order by rowid"), autre);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    copiees << rs.field(0).toString().trimmed() + QLatin1Char('/') + QString::number(rs.field(1).toDouble());
  // The copy holds exactly the rows shown, without the 7000 line of 12345678.
  EXPECT_EQ(copiees, affichees);
  // The lines window's declaration is as it was.
  EXPECT_EQ(nombreLignes(QStringLiteral("NumEmployeur = '12345678' and Type_Dac = 1")), 2);
}

TEST_F(FenetresDac, OpeningAnotherDeclarationRetargetsTheOpenLinesWindow) {
  entete(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  entete(QStringLiteral("87654321"), QStringLiteral("2024T2"), 2);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  ligne(QStringLiteral("851234000111"), 100);
  frmDecNom* f = entetes();
  // Rank 2 is 12345678 for 2024T1, whose line gets selected so its name shows.
  choisirEntete(f, 2);
  emit f->DataGrid1->dblClick();
  frmlndac* l = lignes();
  l->DataGrid1->selectRow(0);
  EXPECT_FALSE(l->LabNom->text().isEmpty());
  choisirEntete(f, 1);
  // A double click on 87654321, 2024T2 reuses the same open window rather than opening a second
  // one.
  emit f->DataGrid1->dblClick();
  EXPECT_EQ(lignes(), l);
  EXPECT_TRUE(l->Frame1->title().contains(QStringLiteral("2024T2")));
  EXPECT_EQ(l->LabCot->text(), QStringLiteral("EURL SUD     OUARGLA"));
  // The detail labels are cleared and the list is empty, the new declaration having no line.
  EXPECT_TRUE(l->LabNom->text().isEmpty());
  EXPECT_EQ(l->DataGrid1->model()->rowCount(), 0);
  // The declaration it left got its totals.
  EXPECT_EQ(calculs(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1), (QVariantList{100.0, 1.0, 1}));
}

// ---- Entry window

TEST_F(FenetresDac, EntryWindowCreatesLinesOneEmployeeAfterAnother) {
  // One principal header for 202401 and three employees, SANSNUM standing for the employee without
  // number.
  entete(QStringLiteral("12345678"), QStringLiteral("202401"), 1);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  salarie(QStringLiteral("861234000222"), QStringLiteral("AMRANI"));
  salarie(QStringLiteral("000000000000"), QStringLiteral("SANSNUM"));
  frmDecNom* f = entetes();
  choisirEntete(f, 1);
  f->cmddetail->click();
  frmlndac* l = lignes();
  // A declaration without line: nothing to modify or delete yet.
  EXPECT_FALSE(l->cmdmod->isEnabled());
  EXPECT_FALSE(l->cmdsup->isEnabled());
  l->cmdajt->click();
  auto* a = qobject_cast<frm_add_Lndac*>(app.main().fenetre(QStringLiteral("frm_add_Lndac")));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->windowTitle(), QStringLiteral("Saisie des déclarations nominatives"));
  // The entry form takes cpt 1 and starts with its entry frame locked until an employee is shown.
  EXPECT_EQ(a->cpt, 1);
  EXPECT_FALSE(a->Frame1->isEnabled());
  EXPECT_EQ(colonnes(a->DataGrid1), (QStringList{QStringLiteral("N° SS"), QStringLiteral("Nom"),
                                                 QStringLiteral("Prenom"), QStringLiteral("D.Naissance")}));
  EXPECT_EQ(colonnes(a->DataGrid2),
            (QStringList{QStringLiteral("N° SS"), QStringLiteral("Nom"), QStringLiteral("Prenom"),
                         QStringLiteral("Assiette"), QStringLiteral("Durée"), QStringLiteral("Type"),
                         QStringLiteral("D.Naissance"), QStringLiteral("Date E/S"), QStringLiteral("Type E/S")}));
  // The employee list runs by name: AMRANI, BENALI, SANSNUM.
  a->DataGrid1->selectRow(0);
  // Showing the chosen employee unlocks the entry frame and locks the employee choice frames.
  a->CmdAff->click();
  EXPECT_TRUE(a->Frame1->isEnabled());
  EXPECT_FALSE(a->Frame3->isEnabled());
  EXPECT_FALSE(a->FramSalarie->isEnabled());
  EXPECT_EQ(a->Lab_nom->text(), QStringLiteral("Nom : AMRANI"));
  EXPECT_EQ(a->lab_prenom->text(), QStringLiteral("Prénom : AHMED"));
  EXPECT_EQ(a->Lab_date_naiss->text(), QStringLiteral("Date.Naiss : 15/06/1985"));
  // A refusal keeps the entry as typed.
  saisir(a->champs, "Entree", "10/01/2024", "35 000,50", "Heures", "177");
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("la durée travaillée en heure dépasse le seuil autorisé, "
                                                         "veuillez rectifier SVP !")});
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::Warning);
  EXPECT_TRUE(a->Frame1->isEnabled());
  // Keep the amount and the duration for the next line.
  a->ChKDR->setChecked(true);
  // While ChkMth is checked TxtAssiette cannot be edited, so the duration is changed with it
  // unchecked and then checked again.
  a->ChkMth->setChecked(true);
  EXPECT_FALSE(a->champs.TxtAssiette->isEnabled());
  a->ChkMth->setChecked(false);
  a->champs.TxtNbJT->setText(QStringLiteral("168"));
  a->ChkMth->setChecked(true);
  a->cmdok->click();
  // The accepted line adds no message to the earlier one.
  EXPECT_EQ(app.ui().messages.size(), 1);
  ASSERT_EQ(nombreLignes(), 1);
  platform::Recordset rs;
  rs.open(QStringLiteral("select * from Ligne_Dac"), app.cnx());
  rs.moveFirst();
  // Row 0 of the name-ordered list is AMRANI; "Heures" is stored as H and "Entree" as E, and "35
  // 000,50" as 35000.5.
  EXPECT_EQ(rs.field(QStringLiteral("NumSalarie")).toString(), QStringLiteral("861234000222"));
  EXPECT_EQ(rs.field(QStringLiteral("NumEmployeur")).toString(), QStringLiteral("12345678"));
  EXPECT_EQ(rs.field(QStringLiteral("Periode")).toString(), QStringLiteral("202401"));
  EXPECT_EQ(rs.field(QStringLiteral("Type_Dac")).toInt(), 1);
  EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("Assiette")).toDouble(), 35000.5);
  EXPECT_EQ(rs.field(QStringLiteral("NBJT")).toInt(), 168);
  EXPECT_EQ(rs.field(QStringLiteral("Type_Nbjt")).toString(), QStringLiteral("H"));
  EXPECT_EQ(rs.field(QStringLiteral("Type_ES")).toString(), QStringLiteral("E"));
  EXPECT_EQ(rs.field(QStringLiteral("Date_ES")).toDate(), QDate(2024, 1, 10));
  // Ready for the next employee; frozen fields keep their values.
  EXPECT_FALSE(a->Frame1->isEnabled());
  EXPECT_TRUE(a->Frame3->isEnabled());
  EXPECT_EQ(a->champs.TxtAssiette->text(), QStringLiteral("35 000,50"));
  EXPECT_EQ(a->champs.TxtNbJT->text(), QStringLiteral("168"));
  // Fields that are not kept are cleared: no movement, no unit, and the date mask back to its
  // placeholder.
  EXPECT_EQ(a->champs.CmbES->currentIndex(), -1);
  EXPECT_EQ(a->champs.MskDateES->Text(), QStringLiteral("__/__/____"));
  EXPECT_EQ(a->champs.CmbDT->currentIndex(), -1);
  EXPECT_EQ(a->DataGrid2->model()->rowCount(), 1);
  EXPECT_EQ(l->DataGrid1->model()->rowCount(), 1);  // the shared list was read again
  EXPECT_TRUE(a->Lab_nom->text().isEmpty());

  // The same employee again is refused, by ">>" as through the picker.
  a->DataGrid1->selectRow(0);
  a->CmdAff->click();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Vous avez déja créer une ligne pour ce salarié, ajout impossible !"));
  EXPECT_FALSE(a->Frame1->isEnabled());
  app.ui().onModal(choisirDansSelecteur(QStringLiteral("AMRANI")));
  a->cmdins->click();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Vous avez déja créer une ligne pour ce salarié, ajout impossible !"));
  EXPECT_FALSE(a->Frame1->isEnabled());

  // Through the picker: the employee without number, entered 91 days before the month's end.
  app.ui().onModal(choisirDansSelecteur(QStringLiteral("SANSNUM")));
  a->cmdins->click();
  ASSERT_TRUE(a->Frame1->isEnabled());
  EXPECT_EQ(a->Lab_nom->text(), QStringLiteral("Nom : SANSNUM"));
  // Index 0 of each combo, with an exit date of 31/10/2023.
  a->champs.CmbES->setCurrentIndex(0);
  a->champs.MskDateES->setText(QStringLiteral("31/10/2023"));
  a->champs.CmbDT->setCurrentIndex(0);
  app.ui().clear();
  app.ui().answer(Answer::No);
  a->cmdok->click();
  // No to the question drops the entry.
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_TRUE(app.ui().messages[0].text.startsWith(QStringLiteral("Cet employé n'a pas de numero SS")));
  // The question about the missing number comes without an icon; No drops the entry, so the line
  // count stays 1.
  EXPECT_EQ(app.ui().messages[0].icon, platform::Icon::None);
  EXPECT_FALSE(a->Frame1->isEnabled());
  EXPECT_EQ(nombreLignes(), 1);

  // "Fermer" lists every line of the declaration again.
  l->num_salarieedit->setText(QStringLiteral("99"));
  l->Cmdchr->click();
  EXPECT_EQ(l->DataGrid1->model()->rowCount(), 0);
  a->cmdanul->click();
  EXPECT_TRUE(a->isUnloaded());
  // Closing the entry form reloads every line of the declaration, and its commands become usable.
  EXPECT_EQ(l->DataGrid1->model()->rowCount(), 1);
  // The line shown can be modified and deleted.
  EXPECT_TRUE(l->cmdmod->isEnabled());
  EXPECT_TRUE(l->cmdsup->isEnabled());
}

TEST_F(FenetresDac, EntryInAComplementaryDeclarationAsksAboutTheOtherOne) {
  entete(QStringLiteral("12345678"), QStringLiteral("202401"), 1);
  entete(QStringLiteral("12345678"), QStringLiteral("202401"), 2);
  salarie(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
  // BENALI already has a line in the principal declaration of the same employer and period.
  ligne(QStringLiteral("851234000111"), 100, "E", QStringLiteral("202401"), 1);
  frmDecNom* f = entetes();
  // Rank 2 is the complementary header, as the assertion confirms.
  choisirEntete(f, 2);
  ASSERT_EQ(app.main().rs_EntDac.field(QStringLiteral("Type_Dac")).toInt(), 2);
  f->cmddetail->click();
  lignes()->cmdajt->click();
  auto* a = qobject_cast<frm_add_Lndac*>(app.main().fenetre(QStringLiteral("frm_add_Lndac")));
  a->DataGrid1->selectRow(0);
  a->CmdAff->click();
  saisir(a->champs, "Sortie", "31/01/2024", "50000", "Jours", "22");
  app.ui().answer(Answer::No);
  // The question comes up; No stores nothing and keeps the entry open to retry.
  a->cmdok->click();
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("Ce salarié existe dans une autre déclaration pour le même employeur et pour la "
                                       "même période, voulez vous l'enregistrer dans cette DAC complémentaire ?")});
  EXPECT_EQ(nombreLignes(), 1);
  EXPECT_TRUE(a->Frame1->isEnabled());
  a->cmdok->click();  // Yes
  // The second click stores the exit line in the complementary declaration.
  EXPECT_EQ(nombreLignes(QStringLiteral("Type_Dac = 2 and Type_ES = 'S'")), 1);

  // A failure of the write gets the window's own box.
  app.cnx().execute(QStringLiteral("delete from Ligne_Dac where Type_Dac = 2"));
  a->DataGrid1->selectRow(0);
  a->CmdAff->click();
  saisir(a->champs, "Sortie", "31/01/2024", "50000", "Jours", "22");
  // A trigger aborts every insert on Ligne_Dac with its own text.
  app.cnx().execute(
      QStringLiteral("create trigger refus before insert on Ligne_Dac begin select raise(abort, "
                     "'disque plein'); end"));
  app.ui().clear();
  a->cmdok->click();
  // Two messages: the same question about the other declaration, then the error naming the
  // procedure and the form.
  ASSERT_EQ(app.ui().messages.size(), 2) << app.ui().texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Error 40002 (disque plein) in procedure cmdok_Click of Feuille frm_add_LnDac"));
  // After the failed write the entry frame stays open.
  EXPECT_TRUE(a->Frame1->isEnabled());
}

// ---- Modification window

TEST_F(FenetresDac, ModificationInTwoSteps) {
  entete(QStringLiteral("12345678"), QStringLiteral("202401"), 1);
  salarie(QStringLiteral("001234000111"), QStringLiteral("BENALI"));
  // Only number and base are given; the movement date, unit and duration shown below come from the
  // seeding helper's defaults.
  ligne(QStringLiteral("001234000111"), 1250.75, "E", QStringLiteral("202401"));
  frmDecNom* f = entetes();
  choisirEntete(f, 1);
  f->cmddetail->click();
  frmlndac* l = lignes();
  l->DataGrid1->selectRow(0);
  // A double click on the selected line opens the modification form.
  emit l->DataGrid1->dblClick();
  auto* m = qobject_cast<frm_modif_lndac*>(app.main().fenetre(QStringLiteral("frm_modif_lndac")));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->windowTitle(), QStringLiteral("Modifier ligne déclaration"));
  EXPECT_EQ(m->champs.CmbES->currentText(), QStringLiteral("Entree"));
  EXPECT_EQ(m->champs.MskDateES->Text(), QStringLiteral("02/05/2023"));
  // The base is shown with a comma and without group spaces, unlike the header window.
  EXPECT_EQ(m->champs.TxtAssiette->text(), QStringLiteral("1250,75"));
  EXPECT_EQ(m->champs.CmbDT->currentText(), QStringLiteral("Jours"));
  EXPECT_EQ(m->champs.TxtNbJT->text(), QStringLiteral("22"));
  EXPECT_EQ(m->LabNom->text(), QStringLiteral("Nom        : BENALI"));
  EXPECT_FALSE(m->Frame1->isEnabled());

  // Modifier, a change, Annuler: the values come back, locked.
  m->cmdok->click();
  EXPECT_EQ(m->cmdok->text(), QStringLiteral("Enregistrer"));
  EXPECT_EQ(m->cmdanul->text(), QStringLiteral("Annuler"));
  EXPECT_TRUE(m->Frame1->isEnabled());
  m->champs.TxtAssiette->setText(QStringLiteral("99"));
  m->champs.CmbES->setCurrentIndex(1);
  // Annuler restores the stored values and locks the fields again.
  m->cmdanul->click();
  EXPECT_EQ(m->champs.TxtAssiette->text(), QStringLiteral("1250,75"));
  EXPECT_EQ(m->champs.CmbES->currentIndex(), 0);
  EXPECT_FALSE(m->Frame1->isEnabled());
  EXPECT_EQ(m->cmdok->text(), QStringLiteral("Modifier"));

  // Enregistrer and No: locked with the edited values, nothing stored.
  m->cmdok->click();
  m->champs.TxtAssiette->setText(QStringLiteral("2000"));
  app.ui().answer(Answer::No);
  // The save asks for confirmation; after No the edited text stays shown, locked, and the stored
  // base keeps 1250.75.
  m->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("êtes vous de vouloir effectuer cette modification ?")});
  EXPECT_FALSE(m->Frame1->isEnabled());
  EXPECT_EQ(m->champs.TxtAssiette->text(), QStringLiteral("2000"));
  EXPECT_DOUBLE_EQ(app.cnx().scalar(QStringLiteral("select Assiette from Ligne_Dac")).toDouble(), 1250.75);

  // A number-less employee cannot leave: refused, the fields stay open.
  m->cmdok->click();
  // Index 1 of the movement combo is used here as the exit, with an exit date.
  m->champs.CmbES->setCurrentIndex(1);
  m->champs.MskDateES->setText(QStringLiteral("31/01/2024"));
  app.ui().clear();
  m->cmdok->click();
  EXPECT_EQ(app.ui().texts().last(),
            QStringLiteral("Si Cet employé est sortant, alors vous devez fournir un numéro de sécurité sociale "
                           "valide !"));
  // The refusal leaves the fields open for correction.
  EXPECT_TRUE(m->Frame1->isEnabled());

  // A valid change is written and the shared list read again.
  m->champs.CmbES->setCurrentIndex(0);
  m->champs.MskDateES->setText(QStringLiteral("15/01/2024"));
  // Index 1 of the unit combo is stored as H.
  m->champs.CmbDT->setCurrentIndex(1);
  m->champs.TxtNbJT->setText(QStringLiteral("100"));
  m->champs.TxtAssiette->setText(QStringLiteral("20000,5"));
  app.ui().clear();
  // Only the confirmation is shown; the change is written and the form locks again.
  m->cmdok->click();
  EXPECT_EQ(app.ui().texts(), QStringList{QStringLiteral("êtes vous de vouloir effectuer cette modification ?")});
  EXPECT_FALSE(m->Frame1->isEnabled());
  EXPECT_EQ(m->cmdok->text(), QStringLiteral("Modifier"));
  platform::Recordset rs;
  rs.open(QStringLiteral("select * from Ligne_Dac"), app.cnx());
  rs.moveFirst();
  EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("Assiette")).toDouble(), 20000.5);
  EXPECT_EQ(rs.field(QStringLiteral("NBJT")).toInt(), 100);
  EXPECT_EQ(rs.field(QStringLiteral("Type_Nbjt")).toString(), QStringLiteral("H"));
  EXPECT_EQ(rs.field(QStringLiteral("Date_ES")).toDate(), QDate(2024, 1, 15));
  // The lines grid was read again and shows the new duration.
  EXPECT_EQ(cellule(l->DataGrid1, 0, QStringLiteral("NBJT")), QStringLiteral("100"));
  // The totals wait for the lines window.
  EXPECT_TRUE(vb::isNull(calculs(QStringLiteral("12345678"), QStringLiteral("202401"), 1)[0]));
  // Annuler in the locked state closes the form.
  m->cmdanul->click();
  EXPECT_TRUE(m->isUnloaded());
}

}  // namespace
