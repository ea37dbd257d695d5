// Any bytes as a CI file of any version: the reader, the header in fixed
// columns or fields with its dates, charges and account, the splitting, the
// field checks and the record's own comparisons must end without a crash, a
// leak or a sanitizer report, and leave their lists and counters consistent.
// Both decimal separators are tried.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_validation.h"
#include "platform/vb_values.h"
#include "validation/ci_fichier.h"
#include "validation/field_splitter.h"
#include "validation/file_reader.h"

namespace {

// The name a file would need for its header to match it (fixed columns or
// fields), so that most inputs reach their detail records.
QString nomSelonEntete(const QByteArray& octets) {
  validation::LecteurFichier l(octets);
  const QString premiere = l.lireLigne().trimmed().toUpper();
  const QString entete = l.lireLigne();
  validation::ci::EnteteCi e;
  const auto version = premiere.endsWith(u"1.0") ? validation::ci::Version::V1 : validation::ci::Version::V3;
  validation::ci::DecouperEntete(entete, version, e);
  return (e.employeur + e.reference).toUpper() + QStringLiteral("_CI.txt");
}

void valider(const QByteArray& octets, const QString& nom) {
  validation::ci::FormatCi format(2026);
  const validation::Execution e =
      fuzz::valider(format, octets, nom, fuzz::Comptage::EntetesNonComptees, {"T ", "E", "A"});
  // Nothing ends a run of a CI file once its header is read.
  fuzz::verifier(e.issue != validation::Issue::Erreur);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString nom = nomSelonEntete(octets);
  for (QChar separateur : {QChar(u'.'), QChar(u',')}) {
    platform::vb::setDecimalSeparator(separateur);
    valider(octets, nom);
  }
  valider(octets, QStringLiteral("123456780000000001_CI.txt"));
  return 0;
}
