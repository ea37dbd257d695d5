#pragma once
// "Transfert Lignes DAC": copies the DAC lines of one employer from one
// period into another whose principal header exists and which has no line
// of that employer yet. A successful transfer ends the program.
#include <memory>

#include "platform/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class DataGrid;
class Recordset;
}  // namespace platform

class frmexpdac : public platform::Form {
  Q_OBJECT
 public:
  explicit frmexpdac(QWidget* parent = nullptr);
  ~frmexpdac() override;

  QGroupBox* Frame1;
  QComboBox* cmbemp;
  QComboBox* CmbPeriode;
  QComboBox* CmbPeriodeDest;
  QPushButton* CmdAfficher;
  QPushButton* cmdTransf;
  QPushButton* Command1;
  QGroupBox* Frame4;
  platform::DataGrid* DataGrid2;

 protected:
  void onUnload() override;

 private:
  void choixSource();
  void CmdAfficher_Click();
  void cmdTransf_Click();
  void Command1_Click();
  // "Annuler": the choices free again, the grid empty.
  void retourAuChoix();

  std::unique_ptr<platform::Recordset> source_;
};
