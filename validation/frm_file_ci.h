#pragma once
// "Validation Fichier Liste Nominative": reads a CI file (versions 1.0, 2.0
// and 3.0) back and lists what the fund would reject or correct (the CI
// format on the validation frame).
#include <memory>

#include "validation/validation_frame_form.h"

class FrmFileCI : public validation::FrmValidation {
  Q_OBJECT
 public:
  explicit FrmFileCI(QWidget* parent = nullptr);

 protected:
  std::unique_ptr<validation::FormatValidation> nouveauFormat() override;
  void viderAvantRun() override;
};
