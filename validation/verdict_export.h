#pragma once
// The fund's verdict on an export file and the texts that refuse it: the
// validation run of the file's format over its bytes, read as the validation
// windows read it (accepted, or the rejections that send it back), and the
// boxes that tell the clerk what to correct.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "validation/validation_frame.h"

namespace validation {

// One rejection the refusal names.
struct RejetBloquant {
  int ligne = 0;  // 1 for the first detail line
  QString numSS;
  QString nom;    // the name column
  QString texte;  // the rule's whole text for this line (without the line's own prefix)
};

struct ControleFichier {
  bool complet = false;                 // the run read every line and reached its verdict
  QString arret;                        // when it did not: the box that ended it
  qint32 bloquants = 0;                 // rejections that send the file back
  std::vector<RejetBloquant> premiers;  // the first of them, in file order
  std::vector<RejetBloquant> suivants;  // those after them, up to kRejetsDetailles in all
  bool totauxDifferents = false;        // the declared totals differ from the lines'
  QString comparaison;                  // the totals' comparison, as the window shows it
  QStringList entete;                   // the header's findings, each of which returns the file
  bool accepte_ = false;                // the fund's verdict
  bool accepte() const { return accepte_; }
};

// How many rejections the refusal lists in its text, and in its details
// (a text box of a million lines would take most of a gigabyte and seconds to
// open; ten thousand take a few megabytes).
constexpr int kRejetsListes = 5;
constexpr int kRejetsDetailles = 10000;

// Runs the format over the bytes, as the validation window would over the
// file `nomFichier` holding them, and reads the format's verdict.
ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier, const QByteArray& octets);
// The same over a device read to its end in order (a staged file).
ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier,
                                 std::unique_ptr<QIODevice> source);
// What a run of the format says of the file, as the export reports it.
ControleFichier controleDe(FormatValidation& format, const Execution& e);

// The text of the refusal box: the run that stopped, the rejections that
// send the file back (how many, the first ones with line, employee and the
// rule's text for that line, whether the details hold the others or how many
// they leave out), the totals that differ, and what to do.
// `declaration` names the declaration ("DAS", "DAC", "déclaration CI").
QString texteRefus(const ControleFichier& c, const QString& declaration);
// The details part of that box: every rejection listed (up to
// kRejetsDetailles, the count of those left out after them), one a line,
// then the totals that differ; "" when the text says everything.
QString detailsRefus(const ControleFichier& c);
// The refusal box: its text and, when there are any, its details.
void montrerRefus(const ControleFichier& c, const QString& declaration, const QString& titre);

// The refusal of a name the fund does not accept for this file: the name
// chosen (a blank at either end shown as "␣"), why (every box of the run
// under that name), and the name it expects.
QString texteRefusNom(const QString& nomChoisi, const QString& raison, const QString& nomAttendu,
                      const QString& declaration);

}  // namespace validation
