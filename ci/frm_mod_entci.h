#pragma once
// The CI header modification window "Modifier en-tête déclaration CI": a
// modal dialog that the header window fills from its current header.
// "Enregistrer" checks the values, offers to correct a charge that does not
// match the declared total, moves the declaration's lines when the
// reference changes and saves the header, as one unit; "Annuler" writes
// nothing.
#include "platform/database.h"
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

  // Holds the current header row of rs, as shown (before the boxes are
  // filled from it): the save compares against it.
  void tenir(platform::Recordset& rs) { ligne_.hold(rs); }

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
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
  void sumedit_Quitte();
  void cmdok_Click();
};
