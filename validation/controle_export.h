#pragma once
// The fund's check of a declaration file before it is written: the
// validation run of its format over the exact bytes an export is about to
// write, under the name the export gives the file. The exports (DAS, CI,
// DAC) write nothing when it finds a blocking rejection, and show the text
// built here. A corrected anomaly or a tolerated rejection never stops them.
#include <QByteArray>
#include <QString>
#include <vector>

#include "validation/validation_frame.h"

namespace validation {

// One blocking rejection as the refusal names it.
struct RejetBloquant {
  int ligne = 0;  // 1 for the first detail line
  QString numSS;
  QString nom;    // the name column
  QString texte;  // the short text (the long one when the rule has none)
};

struct ControleFichier {
  bool complet = false;                 // the run read every line and reached its verdict
  QString arret;                        // when it did not: the box that ended it
  qint32 bloquants = 0;                 // blocking rejections found
  std::vector<RejetBloquant> premiers;  // the first of them, in file order
  bool accepte() const { return complet && bloquants == 0; }
};

// How many blocking rejections the refusal lists.
constexpr int kRejetsListes = 5;

// Runs the format over the bytes, as the validation window would over the
// file `nomFichier` holding them.
ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier, const QByteArray& octets);

// The text of the refusal box: how many blocking rejections, the first ones
// (line, employee number and name, the rule's short text), and that the
// lines are to be corrected before exporting again. `declaration` names the
// declaration ("DAS", "DAC", "CI").
QString texteRefus(const ControleFichier& c, const QString& declaration);

}  // namespace validation
