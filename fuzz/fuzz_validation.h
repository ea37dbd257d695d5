#pragma once
// What the three validation fuzz targets share: a broken promise ends the
// process (libFuzzer keeps the input), and one run of a format over the
// bytes, named as a file, with the checks every run's finding lists hold.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "validation/finding_print.h"
#include "validation/validation_frame.h"

namespace fuzz {

inline void verifier(bool condition) {
  if (!condition) std::abort();
}

// How a format counts its findings.
enum class Comptage {
  // Every finding is counted and has its columns.
  Toutes,
  // Header findings stand in the rejection list uncounted; the record's own
  // comparisons are counted but have no columns.
  EntetesNonComptees,
};

// Runs the format over the bytes as the file `nom`, checks its two finding
// lists (and their print-out under `titre` while short) and that a complete
// run enabled the tabs.
inline validation::Execution valider(validation::FormatValidation& format, const QByteArray& octets, const QString& nom,
                                     Comptage comptage, const validation::TitreImpression& titre) {
  const validation::Execution e =
      validation::executerValidation(format, nom, [&octets](QString*) { return std::optional<QByteArray>(octets); });
  for (const validation::ListeConstats* l : {&e.constats.rejets(), &e.constats.corriges()}) {
    if (comptage == Comptage::Toutes) {
      verifier(l->compte() == l->taille());
      verifier(l->colonnes().size() == size_t(l->taille()));
    } else {
      verifier(l->compte() <= l->taille());
      verifier(l->colonnes().size() <= size_t(l->taille()));
    }
    if (l->taille() < 200) {
      verifier(!validation::lignesImpression(*l, titre, 2).isEmpty());
      // Texts built again from the run's copy of the lines find every
      // finding the run raised.
      for (const validation::Constat& c : l->constats())
        verifier(!c.court.startsWith(QStringLiteral("texte illisible")));
    }
  }
  if (e.issue == validation::Issue::Complete) verifier(e.ongletsActives);
  return e;
}

}  // namespace fuzz
