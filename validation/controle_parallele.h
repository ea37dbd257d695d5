#pragma once
// The fund's check run beside the export, in a thread of its own, fed with
// the bytes of the file's lines as the export makes them; those bytes are
// kept on disc, not in memory, until the file is written.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/staged_file.h"
#include "validation/verdict_export.h"

namespace validation {

// The fund's check of a file run beside its making, in a thread of its own:
// the lines are handed over as they are made, encoded at once by the one
// line encoder (platform::LineEncoder); their bytes are added to a staged
// file (platform::StagedFile) and passed to the check in chunks it owns,
// through a queue of a few chunks (the export waits while the check is
// that far behind). Nothing of a line stays in memory once its chunk is
// checked: the memory does not grow with the file. resultat waits for the
// end of the run and gives the staged file with what encoding the lines and
// controlerFichier over those bytes give. A check dropped before resultat
// (the export stopped) is cut short, and its staged file removed.
class ControleEnParallele {
 public:
  // nomFichier: the name the check runs under, and that the encoding's
  // messages give.
  ControleEnParallele(std::unique_ptr<FormatValidation> format, const QString& nomFichier);
  ~ControleEnParallele();
  ControleEnParallele(const ControleEnParallele&) = delete;
  ControleEnParallele& operator=(const ControleEnParallele&) = delete;

  // The next line of the file (after a line that cannot be encoded, the
  // following ones are ignored; resultat says why).
  void ajouter(const QString& ligne);
  // Cuts the check short and waits for its thread (after that no line is
  // read again); also done on destruction.
  void abandonner();

  struct Resultat {
    // The file's bytes; nothing when a line cannot be encoded or the bytes
    // cannot be kept in the temporary folder.
    std::unique_ptr<platform::StagedFile> fichier;
    QString erreur;            // then why (octetsExport's message, or the staged file's)
    ControleFichier controle;  // the check of those bytes
  };
  // Every line was handed over (once: the check is then over).
  Resultat resultat();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace validation
