/*
 * Makes the temporary installation, laid out by the program's set-up step only when layOut is
 * true.
 */
#include "support/temp_install.h"

namespace testing_support {

TempInstall::TempInstall(bool layOut) {
  if (layOut) app::setUpInstallation(dir_.path());
}

}  // namespace testing_support
