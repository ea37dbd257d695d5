#pragma once
// "Modifier Ligne DAS": changes the salary, duration, movement, date and
// reason of the line current in its lines window, and closes after saving.
// The lines window fills it from the line (remplir) before showing it.
#include "das/fenetre_ligne.h"
#include "das/ligne_das.h"
#include "platform/database.h"

namespace platform {
class Recordset;
}

class frm_modif_lndas : public das::FenetreLigneDas {
  Q_OBJECT
 public:
  explicit frm_modif_lndas(QWidget* parent = nullptr);

  // Fills the window from the current row of rs (the lines list), read
  // again, and the line's employee (see Form::loadStep).
  void remplir(platform::Recordset& rs);

  void nbj_travailctrl_LostFocus();
  void sal_annueledit_LostFocus();
  void cmdok_Click();

 private:
  void remplirDe(platform::Recordset& rs);
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
