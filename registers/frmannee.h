/*
 * Declares the "Campagnes" window. Its add button and sortable grid write and show the campaign
 * years of the shared rs_annee, and its menu item is disabled while it is open.
 */
#pragma once
// "Campagnes": creates campaign years in `rs_annee`.
#include "platform/form.h"

class QComboBox;
class QPushButton;
namespace platform {
class DataGrid;
}

class frmannee : public platform::Form {
  Q_OBJECT
 public:
  explicit frmannee(QWidget* parent = nullptr);

  QComboBox* cmbannee;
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
