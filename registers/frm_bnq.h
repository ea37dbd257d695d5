#pragma once
// The bank list "BANQUES": the shared banks `rs_Banque` in a grid, with
// "Ajouter", "Modifier", "Supprimer" and "Fermer".
#include "registers/register_list.h"

class Frm_BNQ : public registres::ListeRegistre {
  Q_OBJECT
 public:
  explicit Frm_BNQ(QWidget* parent = nullptr);

 protected:
  void ajouter() override;
  void modifier() override;
  // Fills the modification window only when it is open.
  void doubleClic() override;
};
