// Any bytes as a DAC file: the reader, the header and its period, the
// splitting and the whole schedule of line checks must end without a crash,
// a leak or a sanitizer report, and leave their lists and counters
// consistent. Both decimal separators are tried.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_validation.h"
#include "platform/vb_values.h"
#include "validation/dac_fichier.h"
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
  return champs[0].leftJustified(8, u'_', true) + QStringLiteral("_DAC_NOMINATIVE_") +
         champs[1].leftJustified(6, u'_', true) + QStringLiteral(".txt");
}

void valider(const QByteArray& octets, const QString& nom) {
  validation::dac::FormatDac format;
  const validation::Execution e = fuzz::valider(format, octets, nom, fuzz::Comptage::Toutes, {"T ", "E", "P"});
  // Nothing ends a run of a DAC file once its header is read.
  fuzz::verifier(e.issue != validation::Issue::Erreur);
  fuzz::verifier(format.sansCompte() <= format.nationaux());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString nom = nomSelonEntete(octets);
  for (QChar separateur : {QChar(u'.'), QChar(u',')}) {
    platform::vb::setDecimalSeparator(separateur);
    valider(octets, nom);
  }
  valider(octets, QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt"));
  return 0;
}
