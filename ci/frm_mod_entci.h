#pragma once
// The CI header modification window "Modifier en-tête déclaration CI": a
// modal dialog that the header window fills from its current header.
// "Enregistrer" checks the values, offers to correct a charge that does not
// match the declared total, moves the declaration's lines when the
// reference changes and saves the header, as one unit; "Annuler" writes
// nothing.
#include "platform/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class AmountBox;
class MaskEdBox;
}  // namespace platform

class frm_mod_entci : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_mod_entci(QWidget* parent = nullptr);

  platform::MaskEdBox* MskDateArret;
  platform::MaskEdBox* MskDateReprise;
  platform::AmountBox* sumedit;
  platform::AmountBox* SS26;
  platform::AmountBox* SS1221;
  platform::AmountBox* SS0375;
  QLineEdit* totaledit;
  QComboBox* CmbHS;
  platform::MaskEdBox* Mskreference;
  platform::MaskEdBox* MskNCompteBnq;
  QLineEdit* txtAgBnq;
  QPushButton* cmdok;
  QPushButton* cmdcancel;

 private:
  void sumedit_Quitte();
  void cmdok_Click();
};
