#pragma once
// "Ajout d'une  Banque": entry of a new bank into `rs_Banque`.
#include "platform/form.h"
#include "registers/bank_fields.h"

class QPushButton;
namespace platform {
class MaskEdBox;
}
namespace registres {
class TexteMultiligne;
}

class add_bnq : public platform::Form {
  Q_OBJECT
 public:
  explicit add_bnq(QWidget* parent = nullptr);

  // The empty form the list's "Ajouter" prepares.
  void vider();
  void CodeBnq_LostFocus();

  platform::MaskEdBox* CodeBnq;
  registres::TexteMultiligne* AbreviatBnq;
  registres::TexteMultiligne* LibelleBnq;
  QPushButton* Command1;
  QPushButton* Command2;

 private:
  void Command1_Click();
  banque::Champs champs_;
};
