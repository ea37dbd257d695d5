// Any bytes as a DAS file: the reader, the header, the splitting and the
// whole schedule of line checks must end without a crash, a leak or a
// sanitizer report, and leave their lists and counters consistent.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_validation.h"
#include "platform/vb_values.h"
#include "validation/das_format.h"
#include "validation/field_splitter.h"
#include "validation/file_reader.h"

namespace {

// The name a file would need for its header to match it, so that most inputs
// reach their detail lines.
QString nomSelonEntete(const QByteArray& octets) {
  validation::LecteurFichier l(octets);
  l.lireLigne();
  QString champs[2];
  validation::decouperChamps(l.lireLigne(), champs, 2);
  return champs[0].leftJustified(8, u'_', true) + QStringLiteral("_DAS_") + champs[1].leftJustified(4, u'_', true) +
         QStringLiteral(".txt");
}

void valider(const QByteArray& octets, const QString& nom) {
  validation::FormatDas format;
  fuzz::valider(format, octets, nom, fuzz::Comptage::Toutes, {"T ", "E", "A"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::vb::setDecimalSeparator(u'.');
  const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
  valider(octets, nomSelonEntete(octets));
  valider(octets, QStringLiteral("12345678_DAS_2010.txt"));
  return 0;
}
