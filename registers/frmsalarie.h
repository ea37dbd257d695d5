#pragma once
// The employee list "Table salariés": a child of the main window over the
// shared rs_sal, with a detail panel that follows the current row, a search
// on the beginning of the name or the number, a sort on any column, and the
// buttons that open the entry and modification windows and delete an
// employee no DAS line names.
//
// For the employee windows:
//   - AfficherListeSalaries() opens the list as the menu item "Table Salarié"
//     does (the entry window's "Fermer" shows it again that way, after
//     unloading the open one);
//   - RelierGrille() binds the grid to rs_sal again after the recordset was
//     reopened, and ActiverModifSup() enables "Modifier" and "Supprimer".
#include <QString>
#include <QVariantList>

#include "platform/form.h"
#include "registers/employee_search.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frmsalarie : public platform::Form {
  Q_OBJECT
 public:
  explicit frmsalarie(QWidget* parent = nullptr);

  void RelierGrille();
  void ActiverModifSup();

  QRadioButton* OptionNom;
  QRadioButton* Optionnum_salarie;
  QLineEdit* cherchedit;
  QPushButton* Cmdchr;
  QPushButton* cmdend;
  QGroupBox* FrameListe;
  platform::DataGrid* DataGrid1;
  QPushButton* cmdajt;
  QPushButton* cmdmodif;
  QPushButton* cmdsup;
  QPushButton* cmdclose;
  // Detail panel: lab1..lab11, Lab13..Lab17 (Lab13 and lab4 set by the row change).
  QLabel *lab1, *lab2, *lab3, *lab4, *lab5, *lab6, *lab7, *lab8, *lab9, *lab10, *lab11;
  QLabel *Lab13, *Lab14, *Lab15, *Lab16, *Lab17;

 protected:
  void onUnload() override;

 private:
  void Cmdchr_Click();
  void cmdend_Click();
  void cmdajt_Click();
  void cmdmodif_Click();
  void cmdsup_Click();
  void Option_Click();
  void DataGrid1_RowColChange();
  void DataGrid1_DblClick();
  void DataGrid1_HeadClick(const QString& field);
  void Rouvrir(const RequeteSalaries& requete);
  void Lier_Details();
  void AfficherDetails();
  void Remplir_Modification();
  void ModifierCourant(bool revenir);
  void AppliquerColonnes();

  RequeteSalaries base_;
  int positionSauvee_ = 0;  // 32-bit: a 16-bit position overflows past 32767 employees
  bool detailsLies_ = false;
};

// The Click of "Table Salarié": opens the list (or brings the open one up).
void AfficherListeSalaries();
