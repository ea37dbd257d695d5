#pragma once
// "Modifier en-tête DAS": changes the declared base and headcount of the
// selected DAC header (the current row of rs_EntDac).
#include "platform/form.h"

class QPushButton;

namespace platform {
class MaskEdBox;
}

class frm_mod_Dec_Nom : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_mod_Dec_Nom(QWidget* parent = nullptr);

  platform::MaskEdBox* sumedit;
  platform::MaskEdBox* totaledit;
  QPushButton* cmdok;
  QPushButton* cmdcancel;

 private:
  void cmdok_Click();
};
