#include "das/das_menu.h"

namespace das {

void ouvrirEntetes() {}

}  // namespace das
