#pragma once
// The fund's check of a declaration file before it is written, and the one
// path the three exports (DAS, CI, DAC) take to write their file: the bytes
// encoded once, the validation run of the format over those exact bytes
// under the name the file gets, the fund's verdict on that run (the same the
// validation windows give), then the file written whole, or refused with a
// box that says what to correct and nothing written.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "validation/validation_frame.h"

namespace common {
class Sablier;
}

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

// How many rejections the refusal lists in its text, and in its details.
constexpr int kRejetsListes = 5;
constexpr int kRejetsDetailles = 10000;

// Runs the format over the bytes, as the validation window would over the
// file `nomFichier` holding them, and reads the format's verdict.
ControleFichier controlerFichier(FormatValidation& format, const QString& nomFichier, const QByteArray& octets);

// The fund's check of a file run beside its making, in a thread of its own:
// the lines are handed over as they are made, encoded at once by the one
// line encoder (platform::LineEncoder), and their bytes passed to the check
// in chunks it owns, through a queue of a few chunks (the export waits
// while the check is that far behind). Nothing of a line is kept once it is
// handed over. resultat waits for the end of the run and gives what
// encoding the lines and controlerFichier over those bytes give. A check
// dropped before resultat (the export stopped) is cut short.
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
    std::optional<QByteArray> octets;  // the file's bytes; nothing when a line cannot be encoded
    QString erreur;                    // then why (octetsExport's message)
    ControleFichier controle;          // the check of those bytes
  };
  // Every line was handed over (once: the check is then over).
  Resultat resultat();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The text of the refusal box: the run that stopped, the rejections that
// send the file back (how many, the first ones with line, employee and the
// rule's text for that line), the totals that differ, and what to do.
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

// What an export hands to the shared path.
struct Exportation {
  QString declaration;      // as texteRefus names it
  QStringList lignes;       // the file's lines (written in Windows-1252, CR LF)
  bool cheminFige = false;  // "Figer le Chemin d'Exportation": the folder "expor", no dialog
  QString nomFixe;          // the file's name in that folder
  QString nomPropose;       // the name the save dialog proposes (the name the fund expects)
  QString titreDialogue;
  QString titreRefus;               // the title of the refusal boxes
  QString succes;                   // the success box's text, the path follows
  bool dossierIntrouvable = false;  // a missing folder said as such before writing (else the writer's failure)
  // A validator of the format, fresh for each run.
  std::function<std::unique_ptr<FormatValidation>()> format;
  // The lines' bytes and their check under the name checked first (nomFixe
  // with the path fixed, else nomPropose), when the export made them as it
  // built the lines: they are then neither encoded nor checked again.
  std::optional<QByteArray> octets;
  std::optional<ControleFichier> controle;
};

enum class IssueEcriture {
  Ecrit,   // the file was written and the success box shown
  Refuse,  // the fund's check refused the file or its name: nothing written
  Arrete   // cancelled or failed (its box shown, if any): nothing written
};
struct ResultatEcriture {
  IssueEcriture issue = IssueEcriture::Arrete;
  QString chemin;  // the path written
};

// Encodes, checks under the name the file gets (the fixed name, or the one
// proposed; again under the name chosen in the save dialog when it
// differs), asks the path between the two, writes or refuses. The hourglass
// shows while it encodes, checks and writes, never over a box or the dialog.
ResultatEcriture encoderControlerEcrire(const Exportation& x, common::Sablier& sablier);

}  // namespace validation
