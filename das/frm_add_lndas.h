#pragma once
// "Ajouter à la DAS": adds lines to the declaration of its lines window, one
// after another. The employee is typed (number and key), picked with the
// employee picker, or created through the employee entry window when it
// does not exist. The window stays open after each line written.
#include "das/fenetre_ligne.h"

class QPushButton;

class frm_add_lndas : public das::FenetreLigneDas {
  Q_OBJECT
 public:
  explicit frm_add_lndas(QWidget* parent = nullptr);

  // The chosen employee's cpt_z, and whether number and key come from the picker.
  int16_t cpt = 1;
  bool clicins = false;

  platform::MaskEdBox* num_saledit;
  platform::MaskEdBox* mskcle;
  QPushButton* cmdins;

  // The lines window's "Ajouter": the salary, the duration, the date, the
  // labels and the movement for a new line, "Inserer..." only when
  // employees exist.
  void preparer(bool salariesPresents);

  void mskcle_LostFocus();
  void num_saledit_LostFocus();
  void cmdins_Click();
  void cmdok_Click();
  void cmdanul_Click();

 protected:
  void closingWork() override;

 private:
  // Rule 4: the typed employee exists; otherwise the offer to create it.
  bool salarieExiste();
  void afficherSalarie(const QString& num_salarie, int cpt_z);
  void viderPourLigneSuivante();
  QString numeroComplet() const;
};
