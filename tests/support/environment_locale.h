#pragma once
// Runs part of a test under the locale a user's session would give: sets or
// removes LC_ALL, LC_NUMERIC and LANG, and puts them back afterwards (ctest
// runs every test program under LC_ALL=C.UTF-8).
#include <QByteArray>
#include <optional>

namespace testing_support {

// Whether the C library has the locale (fr_FR.UTF-8 must be generated on the
// machine: tools/setup-deps does it).
bool localeAvailable(const char* name);
inline constexpr const char* kLocaleVirgule = "fr_FR.UTF-8";

class EnvironmentLocale {
 public:
  // nullptr removes the variable.
  EnvironmentLocale(const char* lcAll, const char* lcNumeric, const char* lang);
  // Restores the variables and reads the program's separator from them again.
  ~EnvironmentLocale();
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

 private:
  std::optional<QByteArray> saved_[3];
};

}  // namespace testing_support
