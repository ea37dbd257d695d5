#pragma once
// Helpers of the DAS validation tests: fixtures read from tests/data, a
// clean detail line to change field by field, and a run over bytes.
#include <QFile>
#include <QStringList>

#include "platform/vb_values.h"
#include "validation/das_format.h"
#include "validation/validation_frame.h"

namespace das_test {

// Pins the locale's decimal separator for the life of the object.
class Separateur {
 public:
  explicit Separateur(QChar c = u'.') { platform::vb::setDecimalSeparator(c); }
  ~Separateur() { platform::vb::setDecimalSeparator(QChar()); }
};

inline const QString kNom = QStringLiteral("12345678_DAS_2010.txt");

inline QByteArray fixture(const QString& nom) {
  QFile f(QStringLiteral(DAS_TEST_DATA "/") + nom);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing fixture>");
  return f.readAll();
}

// A run of the DAS format over bytes, the file being chosen under `nom`.
inline validation::Execution valider(const QByteArray& octets, const QString& nom = kNom) {
  validation::FormatDas format;
  return validation::executerValidation(format, nom, [octets](QString*) { return std::optional<QByteArray>(octets); });
}

inline QStringList textesBoites(const validation::Execution& e) {
  QStringList t;
  for (const auto& b : e.boites) t << b.texte;
  return t;
}

// A national employee's clean version 5.0 line, field by field (0-based).
inline QStringList champsNational() {
  return {"801234567831", "BENALI", "KARIM", "M", "15/03/1980", "ALGER", "12 RUE DES OLIVIERS", "ALGER", "16000",
          "N", "N", "00000000000000000000", "00100123000001234577", "BNA", "AGENCE 1", "", "240000.00", "12", "M",
          "01/07/2009", "E", "M", "0550123456", "k.benali@mail.dz", "000000000000000", "004", "AHMED", "SAIDI",
          "FATIMA", "123456789012345678", "01234", "1234", "N", ""};
}

inline QString ligne(const QStringList& champs) { return champs.join(u';') + u';'; }

// A version 5.0 file (or 4.0 with `entete`) of the given detail lines.
inline QByteArray fichier(const QStringList& lignes, const QString& enteteFichier = "12345678;2010;1;240000;1;",
                          const QString& premiere = "DAS VELMORANT VER 5.0") {
  QStringList tout{premiere, enteteFichier};
  tout << lignes;
  return (tout.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

}  // namespace das_test
