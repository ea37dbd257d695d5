#pragma once
// "Importation table Nationalité": imports "Country.txt" of the installation
// folder into the empty table `Nationalite`. Shown modally.
#include "platform/form.h"

class QPushButton;

class FrmImpNat : public platform::Form {
  Q_OBJECT
 public:
  explicit FrmImpNat(QWidget* parent = nullptr);

  QPushButton* CmdImport;
  QPushButton* Command1;

 private:
  void CmdImport_Click();
};
