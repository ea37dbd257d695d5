#pragma once
// The run shared by the three validators (DAS, DAC, CI), without widgets.
//
// Promises: executerValidation() makes one run of "Extraire Fichier" over a
// chosen file: the name checks, the first line, the header record, every
// detail line, the summary and the finding counts, then the format's own end
// (totals, rates, verdict). It never shows anything: the boxes the run would
// show are returned in order in Execution::boites, the captions of the
// window's labels in Execution::libelles (by objectName), and the findings in
// Execution::constats; the window shows them. The run changes no file and
// reads no database. A failure of the format (an exception) ends the run with
// the format's error box, keeping what the run had filled; a file that cannot
// be read, or memory running out, with a French box naming the file. Empty
// lines at the end of the file are no detail lines. A format fills in
// FormatValidation; its settings give the titles and messages that differ.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui_service.h"
#include "validation/conversions.h"
#include "validation/findings.h"

class QIODevice;

namespace validation {

// One OK box of a run. A box that tells the clerk something is wrong with
// the file (a header finding, a broken line, the verdict that returns it) is
// a fault: a run that shows one never gives an accepting verdict.
struct Boite {
  QString texte;
  QString titre;
  platform::Icon icone = platform::Icon::None;
  bool faute = false;
};

// How a run ended.
enum class Issue {
  PasDeFichier,  // no file chosen
  MauvaiseExtension,
  Illisible,  // the file could not be opened
  Vide,
  PremiereLigne,  // not a first line of the format
  Incomplet,      // first line only
  Entete,         // header refused (name mismatch, header too short)
  Erreur,         // the error box of the format ended it
  Arretee,        // stopped by the clerk: what was read is listed, said so
  Complete        // summary, totals and verdict reached
};

// Everything one run leaves in its window.
struct Execution {
  QString nomChoisi;  // the file's name without its folder, upper-cased
  Issue issue = Issue::PasDeFichier;
  std::vector<Boite> boites;
  Constats constats;
  // Captions of the window's labels by objectName; a label the run does not
  // name keeps the caption the window gave it when the run started.
  QMap<QString, QString> libelles;
  QStringList libellesRougeFonce;  // labels shown dark red (CI comparison)
  bool ongletsActives = false;     // the run reached the step that enables the tabs
  // What the print-outs put in their title line.
  QString employeur;
  QString anneeOuPeriode;
  // The totals of the detail lines: their amounts summed in whole cents.
  SommeCentimes total;
  qint32 nombreLignes = 0;
  double totalLignes() const { return total.valeur(); }
  // What the header's checks found wrong: each sends the file back, whether
  // the format counts it among the rejections or not.
  QStringList rejetsEntete;

  void boite(const QString& texte, const QString& titre, platform::Icon icone = platform::Icon::None) {
    boites.push_back({texte, titre, icone, false});
  }
  // A box telling of a fault in the file.
  void boiteFaute(const QString& texte, const QString& titre, platform::Icon icone = platform::Icon::None) {
    boites.push_back({texte, titre, icone, true});
  }
  // A header finding: its box (a fault), and `liste` (the box's text when
  // empty) among the header's rejections.
  void rejetEntete(const QString& texte, const QString& titre, platform::Icon icone, const QString& liste = QString());
  // Appends a text to a message label, after a line break when the label
  // already holds something other than blanks.
  void ajouterMessage(const QString& label, const QString& texte);
  // The header checks' text (lines joined by CR): shown in a box and kept in
  // the message label; nothing when it is empty.
  void messagesEntete(const QString& texte, const QString& titre, const QString& label);
};

// The fund's verdict on a file, from the whole run: whether it accepts it.
// FormatValidation::verdict gives it; the window's closing box and the
// exports' check before writing both read it, so they cannot disagree.
struct Verdict {
  bool complet = false;            // the run read every line and reached its end
  bool retourne = false;           // its rejections (header findings included) send the file back
  bool retourneParLignes = false;  // the format's rule on the detail lines' rejections alone does
  bool tolere = false;             // rejections listed that the fund lets through
  bool totauxDifferents = false;   // the declared amount or count differ from the lines'
  QString comparaison;             // the comparison of the totals as the window shows it
  QStringList entete;              // the header's findings (each returns the file)
  bool boiteFaute = false;         // the run showed the clerk a box telling of a fault
  bool accepte() const { return complet && !retourne && !totauxDifferents && entete.isEmpty() && !boiteFaute; }
};

// The titles and messages that differ between the formats.
struct ReglagesFormat {
  QString titreChoix;    // boxes before the file is read: no file, extension, empty
  QString titreFichier;  // boxes of the first lines: first line, incomplete
  QString messagePremiereLigne;
  QString labelMessages;     // header messages and finding counts ("LabDAS")
  QString labelComparaison;  // totals against the header ("LabDAS2")
};

// What a file format adds to the run. One object serves one run.
class FormatValidation {
 public:
  virtual ~FormatValidation() = default;
  virtual const ReglagesFormat& reglages() const = 0;
  // The first line, blanks trimmed, TABs removed, upper-cased: true when it
  // is one of the format's (the format notes the version).
  virtual bool accepterPremiereLigne(const QString& ligne) = 0;
  // The header record: split, compare with the chosen name, check and show.
  // false ends the run (the format added its boxes and messages).
  virtual bool lireEntete(const QString& ligne, Execution& e) = 0;
  // Validates one detail line: split, checks, its amount and count.
  // `numero` is the line number the findings carry.
  virtual void validerLigne(const QString& ligne, int numero, Execution& e) = 0;
  // After the summary and the counts: rates, totals, comparisons, verdict.
  virtual void terminer(Execution& e) = 0;
  // The fund's verdict on the run `e` this format made (complet false for a
  // run that stopped before its end): the format's rule on its line
  // rejections and totals, then every header finding and every fault box of
  // the run, which each send the file back.
  Verdict verdict(const Execution& e) const;
  // The box of the error trap.
  virtual Boite boiteErreur(const QString& description) const = 0;
  // A copy as the header left it, with which the texts of a line's findings
  // are built again after the run (nothing: findings are kept whole).
  virtual std::unique_ptr<FormatValidation> copie() const { return nullptr; }

 protected:
  // The format's own rule: its line rejections, tolerated ones, totals.
  virtual Verdict verdictDuFormat(const Execution& e) const = 0;
};

// Told how far a run over a file is: the bytes read of the file's size and
// the detail lines read; false stops the run there (Issue::Arretee: what
// was read stays listed, and a box and the message label say so).
using SuiviLecture = std::function<bool(qint64 lus, qint64 taille, qint32 lignes)>;

// Reads the chosen file's bytes; nothing (and *erreur) when it cannot.
using LireFichier = std::function<std::optional<QByteArray>(QString* erreur)>;

// One run over the file at `chemin` (empty: no file was chosen). The file is
// read line by line and closed at the end of the run. The bytes of each
// detail line with findings are copied while it is read into a temporary file
// of the program's that lives as long as the run's findings: their texts are
// built from that copy when read, whatever becomes of the file afterwards. A
// detail line longer than the reader reads is one blocking rejection saying
// so, with no other check.
Execution executerValidation(FormatValidation& format, const QString& chemin, const SuiviLecture& suivi = {});
// The same with the file's name and a reader of its bytes (tests, fuzzing,
// an export checking what it is about to write).
Execution executerValidation(FormatValidation& format, const QString& nomFichier, const LireFichier& lire);
// The same over an open device read to its end in order, as its bytes come
// (a file checked while it is being made).
Execution executerValidation(FormatValidation& format, const QString& nomFichier, std::shared_ptr<QIODevice> source);

// The summary box text and the counts appended to the message label.
QString texteResume(qint32 rejets, qint32 corriges);
QString texteComptes(qint32 rejets, qint32 corriges);
// The box and the label's line of a run stopped after `lignes` detail lines.
QString texteArret(const QString& nom, qint32 lignes, qint32 rejets, qint32 corriges);
QString texteArretLabel(qint32 lignes);

}  // namespace validation
