/*
 * Sets the three locale variables for the object's lifetime and puts them back in the destructor.
 * A variable that was unset beforehand is removed again, and std::optional keeps it apart from one
 * that was set empty.
 */
#include "support/environment_locale.h"

#include <locale.h>

#include "platform/vb_values.h"

namespace testing_support {

namespace {

const char* const kVariables[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};

void poser(const char* variable, const std::optional<QByteArray>& valeur) {
  if (valeur)
    qputenv(variable, *valeur);
  else
    qunsetenv(variable);
}

}  // namespace

bool localeAvailable(const char* name) {
  // Loads the locale for the numeric category only; newlocale returns null when the C library
  // lacks it.
  locale_t l = newlocale(LC_NUMERIC_MASK, name, locale_t(nullptr));
  if (!l) return false;
  freelocale(l);
  return true;
}

EnvironmentLocale::EnvironmentLocale(const char* lcAll, const char* lcNumeric, const char* lang) {
  const char* valeurs[3] = {lcAll, lcNumeric, lang};
  for (int i = 0; i < 3; ++i) {
    if (qEnvironmentVariableIsSet(kVariables[i])) saved_[i] = qgetenv(kVariables[i]);
    poser(kVariables[i], valeurs[i] ? std::optional<QByteArray>(valeurs[i]) : std::nullopt);
  }
}

EnvironmentLocale::~EnvironmentLocale() {
  for (int i = 0; i < 3; ++i) poser(kVariables[i], saved_[i]);
  // Called after the variables are restored, so the separator read matches the restored locale.
  platform::vb::readSystemDecimalSeparator();
}

}  // namespace testing_support
