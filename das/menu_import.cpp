#include "das/das_menu.h"

namespace das {

void ouvrirImport() {}

}  // namespace das
