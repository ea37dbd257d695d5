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

#include "platform/vb_values.h"
#include "validation/ci_fichier.h"
#include "validation/field_splitter.h"
#include "validation/file_reader.h"
#include "validation/finding_print.h"
#include "validation/validation_frame.h"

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

void verifier(bool condition) {
  if (!condition) std::abort();
}

void valider(const QByteArray& octets, const QString& nom) {
  validation::ci::FormatCi format(2026);
  const validation::Execution e =
      validation::executerValidation(format, nom, [&octets](QString*) { return std::optional<QByteArray>(octets); });
  // Nothing ends a run of a CI file once its header is read.
  verifier(e.issue != validation::Issue::Erreur);
  for (const validation::ListeConstats* l : {&e.constats.rejets(), &e.constats.corriges()}) {
    // Header findings stand in the rejection list uncounted; the record's
    // own comparisons are counted but have no columns.
    verifier(l->compte() <= l->taille());
    verifier(l->colonnes().size() <= size_t(l->taille()));
    if (l->taille() < 200) verifier(!validation::lignesImpression(*l, {"T ", "E", "A"}, 2).isEmpty());
  }
  if (e.issue == validation::Issue::Complete) verifier(e.ongletsActives);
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
