#include "validation/validation_menu.h"

namespace validation {

void ouvrirValidationDas() {}
void ouvrirValidationCi() {}
void ouvrirValidationDac() {}

}  // namespace validation
