#pragma once
// The DAS file as the validation reads it: first line (versions 4.0 and
// 5.0), header record against the file's name, the header checks, the
// splitting of a detail line (each version in its own field order), the
// schedule of the line checks, the amount of a line, and the end of the run
// (NIN rate, totals against the header, verdict, captions of the DAC tab).
#include <QString>
#include <QStringList>
#include <memory>

#include "validation/das_checks.h"
#include "validation/validation_frame.h"

namespace validation {

// The header record of a DAS file, normalised.
struct EnteteDas {
  QString employeur;  // trimmed
  QString annee;      // trimmed
  QString numero;     // trimmed, blanks removed
  QString total;      // trimmed, blanks removed, "," made "."
  QString nombre;     // trimmed
};

// The header checks: one text, lines joined by a carriage return, empty when all is well.
QString Verif_EnteteFichier(const EnteteDas& e);
// "01/07/" Y-1 "-30/06/" Y.
QString texteCampagne(const QString& annee);
// The DAC-tab captions ("Lab07" -> "2009-07" ...) for the header year.
QList<std::pair<QString, QString>> legendesMois(const QString& annee);

class FormatDas : public FormatValidation {
 public:
  FormatDas();
  const ReglagesFormat& reglages() const override;
  bool accepterPremiereLigne(const QString& ligne) override;
  bool lireEntete(const QString& ligne, Execution& e) override;
  void validerLigne(const QString& ligne, int numero, Execution& e) override;
  void terminer(Execution& e) override;
  Boite boiteErreur(const QString& description) const override;
  std::unique_ptr<FormatValidation> copie() const override { return std::make_unique<FormatDas>(*this); }

  // Splits a detail line into the run's line fields (cleared first); the
  // number of fields found, out of 32 (version 4.0) or 34 (version 5.0).
  int Decoupe_Ligne(const QString& ligne);
  const LigneDas& ligne() const { return run_.ligne; }
  const RunDas& run() const { return run_; }

 protected:
  // Returned when a blocking rejection set the has-errors flag; the totals
  // compared in whole cents, the counts exactly.
  Verdict verdictDuFormat(const Execution& e) const override;

 private:
  RunDas run_;
  EnteteDas entete_;
  // Lines short of their fields: how many, and the run's one box about them.
  qint32 incompletes_ = 0;
  size_t boiteIncompletes_ = 0;
  QString premiereIncomplete_;
};

}  // namespace validation
