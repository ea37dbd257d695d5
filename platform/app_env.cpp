/*
 * Switches the program to French: the default locale, an 8-point font for widget applications, and
 * Qt's own translated texts, returning false when they cannot be loaded.
 */
#include "platform/app_env.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool loadFrenchTranslation(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // The windows are laid out in twips for an 8-point interface font.
  if (qobject_cast<QApplication*>(&app)) {
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
  }
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // The locale and font stay set even when this returns false.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace platform
