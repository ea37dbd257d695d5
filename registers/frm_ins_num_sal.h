#pragma once
// The employee picker "Inserer": a modal window in which a line window chooses
// an existing employee. Callers: init(); platform::ui().showModal(picker);
// then read ok and, when it is true, num and cpt. The results are kept by the
// class, so they stay readable after the picker has closed (and been
// destroyed), until the next init().
//
// The picker lists salarie through a recordset of its own and never moves the
// shared rs_sal.
#include <QString>
#include <memory>

#include "platform/form.h"
#include "registers/employee_search.h"

class QPushButton;
class QLineEdit;
class QRadioButton;

namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frm_ins_num_sal : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_ins_num_sal(QWidget* parent = nullptr);
  ~frm_ins_num_sal() override;

  // Opens the picker's list on every employee and resets the results.
  void init();

  // The results: whether an employee was chosen, its num_salarie as stored
  // and its cpt_z.
  static inline bool ok = false;
  static inline QString num;
  static inline int cpt = 1;

  // The picker of the main window, created when not open.
  static frm_ins_num_sal* obtenir();

  QRadioButton* OptionNom;
  QRadioButton* Optionnum_salarie;
  QLineEdit* cherchedit;
  QPushButton* Command1;
  QPushButton* cmdend;
  QPushButton* cmdok;
  QPushButton* cmdanul;
  platform::DataGrid* DataGrid1;

 protected:
  void onUnload() override;

 private:
  void Command1_Click();
  void cmdend_Click();
  void cmdok_Click();
  void Option_Click();
  void DataGrid1_DblClick();
  void DataGrid1_HeadClick(const QString& field);
  void Relier();
  void AppliquerColonnes();

  std::unique_ptr<platform::Recordset> rs_;
  RequeteSalaries base_;
};
