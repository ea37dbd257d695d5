// Every test program starts a Qt application (offscreen in CI) with the
// French translation loaded, as the program does.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/app_env.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::loadFrenchTranslation(app);
  return RUN_ALL_TESTS();
}
