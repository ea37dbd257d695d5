#pragma once
// What the CI line entry and modification windows share: the dates, hours,
// hourly wage and indemnity boxes with the employee's labels, the indemnity
// computation when the wage box is left, the default hours of a stop, and
// Valider_Saisie. Each window places the controls and adds its own.
#include <QPointer>

#include "ci/line_checks.h"
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class frmlnCi;

namespace platform {
class MaskEdBox;
}

class FicheLigneCi : public platform::Form {
  Q_OBJECT
 public:
  // The lines window the line belongs to, and its declaration.
  void Charger(frmlnCi* lignes);

  // Computes and shows the indemnity of the hours and hourly wage typed.
  void Calcul_Indemnite();
  // The checks of the line; a refusal has been shown.
  bool Valider_Saisie();
  // What the boxes hold.
  ci::SaisieLigne saisie() const;
  // The employee's labels: name, first name, birth date (empty when none).
  void afficherSalarie(const QString& nom, const QString& prenom, const QString& dateNaiss);

  platform::MaskEdBox* MskDateEmbauche;
  platform::MaskEdBox* MskDateArret;
  platform::MaskEdBox* MskDateReprise;
  QLineEdit* TxtNbHeure;
  QLineEdit* TxtMtHoraire;
  QLabel* LblMontantIndemnise;
  QLabel* Lab_nom;
  QLabel* lab_prenom;
  QLabel* Lab_date_naiss;
  QPushButton* cmdok;
  QPushButton* cmdanul;

 protected:
  FicheLigneCi(QWidget* parent, ci::FenetreLigne fenetre);
  // Creates the dates, hours, wage and indemnity rows inside `cadre`:
  // captions at x = gauche, boxes at x = boites, the first row at y = haut,
  // one row every `pas` twips; the indemnity row has its own caption. The
  // employee labels and the buttons are the window's own.
  void placerChamps(QWidget* cadre, int gauche, int boites, int largeurBoites, int haut, int pas,
                    const QString& legendeIndemnite);
  // Fills the hours box with the hours of the stop when both dates are dates,
  // then checks the hours box as when it is left.
  void heuresParDefaut();
  // Leaving the hours box, as the window does it.
  virtual void heuresQuittees() = 0;
  // Leaving the hourly wage box: the indemnity, or the warning and the focus
  // back in the box.
  void salaireQuitte();

  frmlnCi* lignes() const { return lignes_; }
  // The declaration of the lines window while it is open (it follows the
  // header's modification), else the one it had when this window was loaded.
  const ci::DeclarationCi& declaration() const;

 private:
  ci::FenetreLigne fenetre_;
  QPointer<frmlnCi> lignes_;
  ci::DeclarationCi declaration_;
};
