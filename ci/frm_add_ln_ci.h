#pragma once
// The CI line entry window "Ajouter Ligne Chômage Intempérie", shown modally
// by the lines window's "Ajouter". The employee is given by number and key
// or picked (frm_ins_num_sal); "Créer" checks the line, refuses a second
// line of the same employee, writes it into the lines window's declaration
// and has the lines window recompute the totals; the window then stays open
// for the next line. An employee that does not exist can be created in the
// employee entry window (frm_add_sal).
#include "ci/ci_line_form.h"

class QCheckBox;
class QGroupBox;

class frm_add_LnCi : public FicheLigneCi {
  Q_OBJECT
 public:
  explicit frm_add_LnCi(QWidget* parent = nullptr);

  // Loading: the stop and resume dates of the lines window's declaration.
  void Charger(frmlnCi* lignes);

  int cpt = 1;           // cpt_z of the line's employee
  bool clicins = false;  // the employee came from the picker and its number was not edited since

  platform::MaskEdBox* num_saledit;
  platform::MaskEdBox* mskcle;
  QPushButton* cmdins;
  QGroupBox* FrameLigne;
  QCheckBox* ChkDE;
  QCheckBox* ChkDA;
  QCheckBox* ChKDR;
  QCheckBox* ChKNbh;
  QCheckBox* ChkMth;

 protected:
  void heuresQuittees() override;

 private:
  void cleQuittee();
  void cmdins_Click();
  void cmdok_Click();
  void cmdanul_Click();
  // The next line starts from these boxes.
  void Preparer_Suivante();
};
