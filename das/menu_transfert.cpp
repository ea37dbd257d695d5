#include "das/das_menu.h"

namespace das {

void ouvrirTransfert() {}

}  // namespace das
