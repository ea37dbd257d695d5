#include "ci/ci_menu.h"

namespace ci {

void ouvrirTraitement() {}

}  // namespace ci
