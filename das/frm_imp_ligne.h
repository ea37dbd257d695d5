#pragma once
// "Importation données DAS": a modal window that imports one DAS file of
// version 4.0 (das_import.h) in one transaction, then opens the employer
// list so that the user completes the employer's details.
#include "platform/form.h"

class QLabel;
class QProgressBar;
class QPushButton;

class FrmImpLigne : public platform::Form {
  Q_OBJECT
 public:
  explicit FrmImpLigne(QWidget* parent = nullptr);

  QLabel* Label2;
  QPushButton* CmdImport;
  QPushButton* Command1;
  QProgressBar* ProgressBar1;

 private:
  void CmdImport_Click();
};
