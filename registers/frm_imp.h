#pragma once
// The employer list "Employeur": the shared employers `rs_emp` in a grid,
// with "Ajouter", "Modifier", "Supprimer" and "Fermer".
#include "platform/form.h"

class QPushButton;
namespace platform {
class DataGrid;
}

class Frm_imp : public platform::Form {
  Q_OBJECT
 public:
  explicit Frm_imp(QWidget* parent = nullptr);

  // Binds the grid to `rs_emp` again and re-reads it.
  void rafraichir();
  // "Modifier" and "Supprimer" usable or not.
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
  void remplirModification();

  QString SQL_;  // the list's base query
};
