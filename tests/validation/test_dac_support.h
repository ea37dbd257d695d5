#pragma once
// Runs of the DAC and CI validations over fixtures or texts, without a window.
#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/vb_values.h"
#include "validation/validation_frame.h"

namespace dacci_test {

inline QString fixture(const QString& nom) { return QStringLiteral(DAS_TEST_DATA "/") + nom; }

inline QByteArray octetsFixture(const QString& nom) {
  QFile f(fixture(nom));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// One run over `octets` as if the file chosen were named `nom`.
inline validation::Execution executer(validation::FormatValidation& format, const QString& nom,
                                      const QByteArray& octets) {
  return validation::executerValidation(format, nom, [octets](QString*) { return std::optional<QByteArray>(octets); });
}

// Lines joined with CR LF, the last one included.
inline QByteArray fichier(const QStringList& lignes) {
  QByteArray b;
  for (const QString& l : lignes) b += l.toLatin1() + "\r\n";
  return b;
}

inline QStringList textesBoites(const validation::Execution& e) {
  QStringList r;
  for (const auto& b : e.boites) r << b.texte;
  return r;
}

// Pins the locale's decimal separator for the life of the object.
class Separateur {
 public:
  explicit Separateur(QChar c) { platform::vb::setDecimalSeparator(c); }
  ~Separateur() { platform::vb::setDecimalSeparator(QChar()); }
};

}  // namespace dacci_test
