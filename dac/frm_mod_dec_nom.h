#pragma once
// "Modifier en-tête DAS": changes the declared base and headcount of the
// selected DAC header (the current row of rs_EntDac).
#include "platform/database.h"
#include "platform/form.h"

class QPushButton;

namespace platform {
class MaskEdBox;
}

class frm_mod_Dec_Nom : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_mod_Dec_Nom(QWidget* parent = nullptr);

  // Holds the current header row of rs, as shown (before the boxes are
  // filled from it): the save compares against it.
  void tenir(platform::Recordset& rs) { ligne_.hold(rs); }

  platform::MaskEdBox* sumedit;
  platform::MaskEdBox* totaledit;
  QPushButton* cmdok;
  QPushButton* cmdcancel;

 private:
  void cmdok_Click();
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
