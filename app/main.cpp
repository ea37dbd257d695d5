// The program: sets up Qt and the installation folder, then runs the start-up.
#include <QApplication>

#include "app/install.h"
#include "app/mdi_princ.h"
#include "platform/app_env.h"
#include "platform/ui_service.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::loadFrenchTranslation(application);
  QString error;
  if (!app::setUpInstallation(common::installFolder(), &error)) {
    platform::MsgBox(error, platform::Buttons::Ok, platform::Icon::Critical, QStringLiteral("DECLARATIONS VELMORANT"));
    return 1;
  }
  return app::Main();
}
