#pragma once
// The employee modification window "MODIFICATION AFFILIATION SALARIE": shown
// modally by the employee list on the current row of the shared rs_sal, which
// does not move while it is open. Its loading fills the trade and wilaya
// lists and selects the wilaya and commune of birth of that row; the list then
// fills every box (LblCpt_z with the row's cpt_z), empties AncienNumSS and
// shows it. The number and key shown when the number box first gets the
// focus are kept in AncienNumSS and AncienneCleSS; "Enregistrer" writes the
// row and closes the window.
#include "platform/database.h"
#include "registers/employee_form.h"

class QLabel;
class QLineEdit;

class frm_mod_sal : public FicheSalarie {
  Q_OBJECT
 public:
  explicit frm_mod_sal(QWidget* parent = nullptr);

  QLabel* LblCpt_z;    // hidden: the employee's cpt_z as text
  QLineEdit* nomedit;  // the same boxes as NomEdit and PrenomEdit
  QLineEdit* prenomedit;

 protected:
  void numSalGotFocus() override;

 private:
  void cmdok_Click();
  // The employee's row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
