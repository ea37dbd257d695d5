#pragma once
// FrmDasValide: the DAS file validation window, on the shared validation
// frame, with its third tab: the DAS total against the DAC amounts typed for
// the campaign's months and quarters.
#include <QHash>

#include "validation/validation_frame_form.h"

class QLineEdit;

class FrmDasValide : public validation::FrmValidation {
  Q_OBJECT
 public:
  explicit FrmDasValide(QWidget* parent = nullptr);

  // "Vérifier DAS/DACs".
  void CmdVerifier_Click();
  // Leaving one of the 16 boxes (its normalisation and the total).
  void quitterBoite(QLineEdit* boite);
  void Somme_DACs();
  void Vide_DACs();

  QLineEdit* boite(const QString& mois) const { return boites_.value(mois); }  // "07", "T3" ...
  QPushButton* CmdVerifier = nullptr;
  QLabel* LabSommeDAC = nullptr;
  QLabel* LabDAS3 = nullptr;

 protected:
  std::unique_ptr<validation::FormatValidation> nouveauFormat() override;
  void viderAvantRun() override;
  void apresRun(const validation::Execution& e) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  std::array<QString, 16> textes() const;
  QHash<QString, QLineEdit*> boites_;
};
