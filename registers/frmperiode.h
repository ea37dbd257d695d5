#pragma once
// "Periode": creates the periods of one quarter (its three months and the
// quarter itself) in `rs_periode`.
#include "platform/form.h"

class QComboBox;
class QPushButton;
namespace platform {
class DataGrid;
}

class frmPeriode : public platform::Form {
  Q_OBJECT
 public:
  explicit frmPeriode(QWidget* parent = nullptr);

  QComboBox* cmbannee;
  QComboBox* CmbMois;
  QPushButton* cmb_add;
  QPushButton* Command1;
  platform::DataGrid* DataGrid1;

 protected:
  void onUnload() override;

 private:
  void cmb_add_Click();
  void DataGrid1_HeadClick(const QString& field);
  void lier();
};
