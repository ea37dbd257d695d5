#include "dac/dac_menu.h"

namespace dac {

void ouvrirTraitement() {}
void ouvrirTransfert() {}

}  // namespace dac
