#pragma once
// The employees file import "Importation de salariés": a modal window that
// reads an employees file into the database in one transaction and shows how
// many employees were added and skipped. The file format and the writing are
// in employee_import.h.
#include "platform/form.h"

class QLabel;
class QProgressBar;
class QPushButton;

class FrmImpSal : public platform::Form {
  Q_OBJECT
 public:
  explicit FrmImpSal(QWidget* parent = nullptr);

  QPushButton* CmdImport;
  QPushButton* Command1;
  QProgressBar* ProgressBar1;
  QLabel* LabSalAdd;
  QLabel* LabSalIgn;
  QLabel* LabTot;

 private:
  void CmdImport_Click();
  void Echec(const QString& texte = QString());
};
