/*
 * Creates a UserControl1 for its one known class name; other names or a thrown failure yield
 * nullptr.
 */
#include "spanwick_library.h"

#include "no_throw.h"
#include "user_control1.h"

QWidget* SpanwickLibrary::create(const QString& className, QWidget* parent) {
  return spanwick::noThrow<QWidget*>(nullptr, [&]() -> QWidget* {
    if (className == QLatin1String("Spanwick.UserControl1")) return new UserControl1(parent);
    return nullptr;
  });
}
