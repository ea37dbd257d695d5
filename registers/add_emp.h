#pragma once
// "Nouvelle affiliation": entry of a new employer into `rs_emp`.
#include "platform/form.h"
#include "registers/employer_fields.h"

class QPushButton;

class add_emp : public platform::Form {
  Q_OBJECT
 public:
  explicit add_emp(QWidget* parent = nullptr);

  // The empty form the list's "Ajouter" prepares.
  void vider();

  // The focus rules (public so that they can be driven directly).
  void num_empmask_GotFocus();
  void num_empmask_LostFocus();
  void clemask_LostFocus();
  void telEdit_GotFocus();

  platform::MaskEdBox* num_empmask;
  platform::MaskEdBox* clemask;
  registres::TexteMultiligne* Rais_SocEdit;
  registres::TexteMultiligne* AdresseEdit;
  QLineEdit* telEdit;
  QLineEdit* mailEdit;
  QPushButton* Command1;
  QPushButton* Command2;

 private:
  void Command1_Click();
  employeur::Champs champs_;
};
