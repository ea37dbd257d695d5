// A save that changes nothing: a multi-line text loaded from the database
// comes back byte for byte, however many times the clerk presses "Modifier"
// then "Enregistrer"; a typed change stores each line break once.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTextCursor>

#include "common/keys.h"
#include "platform/data_grid.h"
#include "registers/frm_bnq.h"
#include "registers/frm_imp.h"
#include "registers/frm_mod_sal.h"
#include "registers/frmsalarie.h"
#include "registers/mod_bnq.h"
#include "registers/mod_emp.h"
#include "registers/register_rules.h"
#include "registers/register_widgets.h"
#include "support/started_app.h"
#include "tests/registers/employee_rows.h"

using testing_support::StartedApp;

namespace {

// Selects which table SetUp fills, which list and modification window modifierPuisEnregistrer
// opens, and which table stocke reads back.
enum class Registre { Banque, Employeur, Salarie };

// One case: its test name, the register, the column whose box is watched, and the text stored in
// that column before any save. KeepsTheStoredTextByteForByte expects that text back unchanged;
// TypedChange expects it with one X more per save.
struct Cas {
  const char* nom;
  Registre registre;
  // The column name is compared as text in SetUp and modifierPuisEnregistrer and spliced into the
  // select of stocke, so it must be spelled exactly as the table's column.
  const char* colonne;
  QString stocke;
};

// As long as their columns (50, 40, 50), with the blank and the line feed
// that the save left for a line break.
const QString kDesignation = QStringLiteral("BANQUE NATIONALE DE LA DESIGNATIO \nSUR DEUX LIGNES");
const QString kRaisonSociale = QStringLiteral("ENTREPRISE DE TRAVAUX \nPUBLICS DU SUD ET");
const QString kAdresseEmployeur = QStringLiteral("CITE 1200 LOGEMENTS BATIMENT 1450 \nBORDJ EL KIFFAN");

// Lets gtest name a failing parameter by its nom instead of dumping its bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class UnchangedSave : public ::testing::TestWithParam<Cas> {
 protected:
  // Inserts one row that carries the case's text in its column, while the register's other column
  // gets its two-line default. It then requeries the main window's recordset so the list window
  // shows the row.
  void SetUp() override {
    const Cas& c = GetParam();
    switch (c.registre) {
      case Registre::Banque:
        app.cnx().execute(QStringLiteral("insert into Banque (Code, Abreviat, Libelle) values ('999', ?, ?)"),
                          {c.colonne == QLatin1String("Abreviat") ? c.stocke : QStringLiteral("BNA"),
                           c.colonne == QLatin1String("Libelle") ? c.stocke : kDesignation});
        app.main().rs_Banque.requery();
        break;
      case Registre::Employeur:
        app.cnx().execute(
            QStringLiteral("insert into employeur (num_emp, rais_soc, adresse) values (?, ?, ?)"),
            {QStringLiteral("12345678"), c.colonne == QLatin1String("rais_soc") ? c.stocke : kRaisonSociale,
             c.colonne == QLatin1String("adresse") ? c.stocke : kAdresseEmployeur});
        app.main().rs_emp.requery();
        break;
      case Registre::Salarie: {
        employee_rows::ajouterNationalites(app.cnx());
        employee_rows::Ligne l;
        l.num = QStringLiteral("8512345678");
        // The ten-digit number gets its key from Cle_SS, appended at its end.
        l.num += Cle_SS(l.num);
        l.communeNaiss = QStringLiteral("1601");
        employee_rows::ajouter(app.cnx(), l);
        // The update has no where clause, so it sets the address of every employee row, here the
        // one just added.
        app.cnx().execute(QStringLiteral("update salarie set adresse = ?"), {c.stocke});
        app.main().rs_nat.requery();
        app.main().rs_sal.requery();
        break;
      }
    }
  }

  // Reads the column straight from the database, not from a window. The Employeur and Salarie
  // selects have no where clause and take the value of the first row returned.
  QString stocke() {
    const Cas& c = GetParam();
    const QString colonne = QString::fromLatin1(c.colonne);
    switch (c.registre) {
      case Registre::Banque:
        return app.cnx().scalar(QStringLiteral("select %1 from Banque where Code = '999'").arg(colonne)).toString();
      case Registre::Employeur:
        return app.cnx().scalar(QStringLiteral("select %1 from employeur").arg(colonne)).toString();
      case Registre::Salarie:
        return app.cnx().scalar(QStringLiteral("select %1 from salarie").arg(colonne)).toString();
    }
    // Not reached for the three registers; it gives the function a return after the switch.
    return {};
  }

  // Opens the modification window from the list as a clerk does, lets
  // `taper` act on the box of the column, and saves.
  void modifierPuisEnregistrer(const std::function<void(registres::TexteMultiligne*)>& taper = {}) {
    MDI_princ& m = app.main();
    const QString colonne = QString::fromLatin1(GetParam().colonne);
    switch (GetParam().registre) {
      case Registre::Banque: {
        // The list window is opened from its menu action only when it is absent, so the second and
        // third saves of a test reuse it.
        if (!m.fenetre(QStringLiteral("Frm_BNQ"))) m.item(QStringLiteral("wbnq"))->trigger();
        auto* liste = qobject_cast<Frm_BNQ*>(m.fenetre(QStringLiteral("Frm_BNQ")));
        // ASSERT_NE returns from this void function on failure, so no save is attempted.
        ASSERT_NE(liste, nullptr);
        // Moves the bank recordset to code 999 so that Command1 modifies the row SetUp inserted.
        registres::Position(m.rs_Banque, QStringLiteral("Code"), QStringLiteral("999"));
        liste->Command1->click();
        auto* f = qobject_cast<mod_bnq*>(m.fenetre(QStringLiteral("mod_bnq")));
        ASSERT_NE(f, nullptr);
        // taper gets the box of the case's column; any column name other than Libelle gets the
        // abbreviation box.
        if (taper) taper(colonne == QLatin1String("Libelle") ? f->LibelleBnq : f->AbreviatBnq);
        f->OKButton->click();
        break;
      }
      case Registre::Employeur: {
        if (!m.fenetre(QStringLiteral("Frm_imp"))) m.item(QStringLiteral("wImp"))->trigger();
        auto* liste = qobject_cast<Frm_imp*>(m.fenetre(QStringLiteral("Frm_imp")));
        ASSERT_NE(liste, nullptr);
        liste->Command1->click();
        auto* f = qobject_cast<mod_emp*>(m.fenetre(QStringLiteral("mod_emp")));
        ASSERT_NE(f, nullptr);
        if (taper) taper(colonne == QLatin1String("rais_soc") ? f->rais_socEdit : f->adresseEdit);
        f->OKButton->click();
        break;
      }
      case Registre::Salarie: {
        if (!m.fenetre(QStringLiteral("frmsalarie"))) m.item(QStringLiteral("wsal"))->trigger();
        auto* liste = qobject_cast<frmsalarie*>(m.fenetre(QStringLiteral("frmsalarie")));
        ASSERT_NE(liste, nullptr);
        // The employee window is modal, so the handler that types and clicks OK is registered
        // before the click on cmdmodif that opens it.
        app.ui().onModal([taper](QWidget* w) {
          auto* f = qobject_cast<frm_mod_sal*>(w);
          ASSERT_NE(f, nullptr);
          // If adredit is not a TexteMultiligne, taper receives nullptr.
          if (taper) taper(qobject_cast<registres::TexteMultiligne*>(f->adredit));
          f->cmdok->click();
        });
        liste->cmdmodif->click();
        break;
      }
    }
  }

  // gtest builds a new fixture for each case, so each case gets its own StartedApp.
  StartedApp app;
};

// Three modify-and-save passes in a row. For example, "BANQUE \nDU NORD" must read back identical
// after each one. On failure the message gives the pass number and the texts the UI showed, joined
// by "|".
TEST_P(UnchangedSave, KeepsTheStoredTextByteForByte) {
  for (int fois = 1; fois <= 3; ++fois) {
    modifierPuisEnregistrer();
    EXPECT_EQ(stocke().toStdString(), GetParam().stocke.toStdString())
        << "save " << fois << ": " << app.ui().texts().join(u'|').toStdString();
  }
}

// Most texts hold a blank before the line feed, as a save writes a line break. The two Salarie
// cases have no line break at all.
const Cas kCas[] = {
    {"BankDesignationOfFiftyOnTwoLines", Registre::Banque, "Libelle", kDesignation},
    {"BankShortDesignationOnTwoLines", Registre::Banque, "Libelle", QStringLiteral("BANQUE \nDU NORD")},
    {"BankAbbreviationOnTwoLines", Registre::Banque, "Abreviat", QStringLiteral("BN \nA")},
    {"EmployerNameOfFortyOnTwoLines", Registre::Employeur, "rais_soc", kRaisonSociale},
    {"EmployerAddressOfFiftyOnTwoLines", Registre::Employeur, "adresse", kAdresseEmployeur},
    // Typed in the entry window, which keeps up to 49 characters.
    {"EmployeeAddressLongerThanForty", Registre::Salarie, "adresse",
     QStringLiteral("CITE 1200 LOGEMENTS BATIMENT 14 BORDJ EL KIFFAN")},
    {"EmployeeAddressAsImported", Registre::Salarie, "adresse", QStringLiteral(" 12 rue des fleurs  ")},
};

// Test names are taken from nom, so each nom must be unique and use only characters gtest accepts
// in names.
INSTANTIATE_TEST_SUITE_P(Registers, UnchangedSave, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

// A change typed at the end of a text on two lines: its line break is still
// stored once, with one blank where its carriage return was.
class TypedChange : public UnchangedSave {};

// Each pass appends X at the end of the box, and the expected text grows to match. For example,
// "SARL \nDU SUD" becomes "SARL \nDU SUDX", then "SARL \nDU SUDXX".
TEST_P(TypedChange, StoresEachLineBreakOnce) {
  auto ajouterX = [](registres::TexteMultiligne* box) {
    QTextCursor c = box->textCursor();
    // Moving to the end of the document puts X after the last line, leaving the line break in
    // place.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("X"));
  };
  QString attendu = GetParam().stocke;
  for (int fois = 1; fois <= 2; ++fois) {
    modifierPuisEnregistrer(ajouterX);
    attendu += QLatin1Char('X');
    EXPECT_EQ(stocke().toStdString(), attendu.toStdString())
        << "save " << fois << ": " << app.ui().texts().join(u'|').toStdString();
  }
}

// Short texts, so the two X added by the two passes stay within the columns' lengths.
const Cas kCourts[] = {
    {"BankDesignation", Registre::Banque, "Libelle", QStringLiteral("BANQUE \nDU NORD")},
    {"EmployerName", Registre::Employeur, "rais_soc", QStringLiteral("SARL \nDU SUD")},
    {"EmployerAddress", Registre::Employeur, "adresse", QStringLiteral("CITE DES PINS \nALGER")},
};

// TypedChange inherits SetUp and the helpers of UnchangedSave but runs on these cases only.
INSTANTIATE_TEST_SUITE_P(Registers, TypedChange, ::testing::ValuesIn(kCourts),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

}  // namespace
