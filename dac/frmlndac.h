#pragma once
// "Modification et saisie de la Déclaration nominatuve": the lines of one DAC
// in the shared rs_lndac. Searches them by employee number, sorts them by a
// column, shows the employee of the current line, opens the entry and
// modification windows, deletes lines, and keeps the header's computed values
// in step (totaux, on every deletion and every closing).
//
// The window keeps its own copy of the declaration it shows: the header
// window's public values may change while it is open (another header added
// or exported) without redirecting its list, its totals or its new lines.
#include <QString>
#include <memory>

#include "dac/declaration_dac.h"
#include "platform/form.h"
#include "platform/own_rows.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DataGrid;
}

class frmlndac : public platform::Form {
  Q_OBJECT
 public:
  explicit frmlndac(QWidget* parent = nullptr);
  ~frmlndac() override;

  // Shows the lines of a declaration: the header window's opening (the
  // loading steps for that declaration, then the list on `requete`).
  void ouvrir(const dac::DeclarationDac& d, const dac::Requete& requete);
  const dac::DeclarationDac& declaration() const { return decl_; }

  // The query of the list shown, and the running sum of the totals.
  dac::Requete SQL;
  double st1 = 0;
  // Recomputes and stores the header's computed values.
  void totaux();
  // Lists all lines of the declaration again.
  void reinit();
  // Shows the employee of the current line.
  void changeSal();

  QGroupBox* Frame1;
  QLineEdit* num_salarieedit;
  QPushButton* Cmdchr;
  QPushButton* cmdend;
  QLabel* LabCot;
  QGroupBox* Frame2;
  platform::DataGrid* DataGrid1;
  QGroupBox* Frame5;
  QLabel* LabNom;
  QLabel* LabPrenom;
  QLabel* LabCCP;
  QLabel* LabBanque;
  QPushButton* cmdajt;
  QPushButton* cmdmod;
  QPushButton* cmdsup;
  QPushButton* cmdclose;

 protected:
  void closingWork() override;
  void onUnload() override;

 private:
  void Cmdchr_Click();
  void DataGrid1_HeadClick(const QString& champ);
  void DataGrid1_RowColChange();
  void cmdajt_Click();
  void cmdmod_Click();
  void cmdsup_Click();
  void cmdclose_Click();
  void lier();
  void viderSalarie();
  // Takes the window's lines back into rs_lndac when another window opened it
  // on other lines meanwhile; false when the command must stop (it was aimed
  // at a selected line, which was not one of this declaration's).
  bool reprendre(bool surLaLigne);
  platform::OwnRows propres_;

  dac::DeclarationDac decl_;
  bool ouvert_ = false;
  int position_ = 1;  // the row current at the last row change
};
