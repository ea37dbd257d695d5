#pragma once
// The bank list "BANQUES": the shared banks `rs_Banque` in a grid, with
// "Ajouter", "Modifier", "Supprimer" and "Fermer".
#include "platform/form.h"

class QPushButton;
namespace platform {
class DataGrid;
}

class Frm_BNQ : public platform::Form {
  Q_OBJECT
 public:
  explicit Frm_BNQ(QWidget* parent = nullptr);

  void rafraichir();
  void activerCommandes(bool actives);

  platform::DataGrid* DataGrid1;
  QPushButton* ajouterBtn;
  QPushButton* Command1;
  QPushButton* suppBtn;
  QPushButton* cmdclose;

 protected:
  void onUnload() override;

 private:
  void ajouterBtn_Click();
  void Command1_Click();
  void suppBtn_Click();
  void DataGrid1_DblClick();
  void DataGrid1_HeadClick(const QString& field);

  QString SQL_;  // the list's base query
};
