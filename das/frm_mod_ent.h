#pragma once
// "Modifier en-tête DAS": changes the declared total, the declared number of
// employees and the kind (principal or complementary) of the header it was
// filled from. Its lines follow a change of number.
#include "das/entete_das.h"
#include "platform/database.h"
#include "platform/form.h"

class QCheckBox;
class QPushButton;

namespace platform {
class AmountBox;
class MaskEdBox;
}  // namespace platform

class frm_mod_ent : public platform::Form {
  Q_OBJECT
 public:
  explicit frm_mod_ent(QWidget* parent = nullptr);

  // Fills the boxes from the header and notes its kind ("P" or "C") as it
  // is now, before the user changes anything.
  void remplir(const das::EnteteDas& e);
  // Holds the current header row of rs, read again (the save compares
  // against it), and fills the boxes from it (see Form::loadStep).
  void ouvrir(platform::Recordset& rs);
  QChar genre() const { return genre_; }

  platform::AmountBox* sumedit;
  platform::MaskEdBox* totaledit;
  QCheckBox* cmplCheck;
  QPushButton* cmdok;
  QPushButton* cmdcancel;

  void cmdok_Click();
  void sumedit_LostFocus();

 private:
  das::EnteteDas entete_;
  QChar genre_ = QLatin1Char('P');
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
