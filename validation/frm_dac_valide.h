#pragma once
// "Validation Déclaration Nominative": reads a DAC file back and lists what
// the fund would reject or correct (the DAC format on the validation frame).
#include <memory>

#include "validation/validation_frame_form.h"

class FrmDacValide : public validation::FrmValidation {
  Q_OBJECT
 public:
  explicit FrmDacValide(QWidget* parent = nullptr);

 protected:
  std::unique_ptr<validation::FormatValidation> nouveauFormat() override;
};
