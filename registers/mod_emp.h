#pragma once
// "Mise à jour infos employeur": modification of one employer of `rs_emp`.
// The window saves onto the employer it was filled from, whatever row the
// list shows as selected when "Enregistrer" is pressed.
#include "platform/database.h"
#include "platform/form.h"
#include "registers/employer_fields.h"

class QPushButton;

class mod_emp : public platform::Form {
  Q_OBJECT
 public:
  explicit mod_emp(QWidget* parent = nullptr);

  // Fills the boxes from the current row of rs, read again, and notes that
  // employer as the one the window acts on (see Form::loadStep).
  void remplir(platform::Recordset& rs);

  void clemask_LostFocus();
  void telEdit_GotFocus();

  platform::MaskEdBox* num_empmask;
  platform::MaskEdBox* clemask;
  registres::TexteMultiligne* rais_socEdit;
  registres::TexteMultiligne* adresseEdit;
  QLineEdit* telEdit;
  QLineEdit* mailEdit;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 private:
  void OKButton_Click();
  void remplirDe(platform::Recordset& rs);
  employeur::Champs champs_;
  QString numeroRempli_;  // num_emp of the employer being modified
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
