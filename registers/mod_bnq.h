#pragma once
// "Mise à jour Banque": modification of one bank of `rs_Banque`. The window
// saves onto the bank it was last filled from ("Modifier" or a double-click
// in the list), whatever row the list shows as selected when "Enregistrer"
// is pressed.
#include "platform/database.h"
#include "platform/form.h"
#include "registers/bank_fields.h"

class QPushButton;
namespace platform {
class MaskEdBox;
class Recordset;
}  // namespace platform
namespace registres {
class TexteMultiligne;
}

class mod_bnq : public platform::Form {
  Q_OBJECT
 public:
  explicit mod_bnq(QWidget* parent = nullptr);

  // Fills the boxes from the current row of rs (abbreviation and designation
  // trimmed or as stored) and notes that bank as the one the window acts on.
  void remplir(platform::Recordset& rs, bool rogner);

  platform::MaskEdBox* CodeBnq;
  registres::TexteMultiligne* AbreviatBnq;
  registres::TexteMultiligne* LibelleBnq;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 private:
  void OKButton_Click();
  void remplirDe(platform::Recordset& rs, bool rogner);
  QString codeRempli_;  // Code of the bank being modified
  banque::Champs champs_;
  // The row as the window was opened with it: what the save compares against.
  platform::HeldRow ligne_;
};
