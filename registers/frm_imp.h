#pragma once
// The employer list "Employeur": the shared employers `rs_emp` in a grid,
// with "Ajouter", "Modifier", "Supprimer" and "Fermer".
#include "registers/register_list.h"

class Frm_imp : public registres::ListeRegistre {
  Q_OBJECT
 public:
  explicit Frm_imp(QWidget* parent = nullptr);

 protected:
  void ajouter() override;
  void modifier() override;
  void doubleClic() override;
  // An employer named by a DAS header stays.
  QList<platform::WriteRule> reglesSuppression() override;
  void plusAucuneLigne() override;
};
