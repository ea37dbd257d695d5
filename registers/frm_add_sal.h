#pragma once
// The employee entry window "AFFILIATION SALARIE": a separate window shown
// modally by the employee list's "Ajouter" and by the DAS and CI line windows
// when the employee they were given does not exist. Its loading fills the
// wilaya and trade lists; the opener fills the nationality list
// (ChargerNationalites) and may put a number and key in, then shows it. After
// each save it stays open, emptied for the next employee.
#include "registers/employee_form.h"

class QLineEdit;

class frm_add_sal : public FicheSalarie {
  Q_OBJECT
 public:
  explicit frm_add_sal(QWidget* parent = nullptr);

  // The employee list's "Ajouter": empties the texts, puts the placeholders
  // into the phone and bank boxes and the empty masks into the birth
  // certificate and NIN boxes, unticks the two boxes and clears the choices
  // of family situation, sex, nationality, wilaya and commune.
  void PreparerAjout();
  // A line window's number: the number and key typed there, in boxes the
  // user can no longer change when `verrouiller`.
  void ProposerNumero(const QString& numero, const QString& cle, bool verrouiller);

  QLineEdit* lieu_naissedit;  // hidden, never read

 private:
  void cmdok_Click();
  void cmdanul_Click();
  void Vider();
};

// A line window's employee that does not exist: opens this window modally,
// its nationality list filled, with the number typed there (and the key, both
// locked, when `verrouiller`; the number alone, still editable, otherwise).
void OuvrirFicheSalarie(const QString& numero, const QString& cle, bool verrouiller);
