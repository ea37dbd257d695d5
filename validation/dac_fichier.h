#pragma once
// A DAC file as the validation reads it: the first line, the header record
// and its checks, the comparison with the file's name, the declared period,
// the splitting of a detail line, the line amounts, the totals against the
// header and the verdict.
//
// Unlike the first version of this validation, a run never ends on a value
// that does not convert: a header or detail line short of its ";" is
// reported (a detail line becomes one rejection, its checks are skipped),
// the period's bounds are computed here for the run (an unknown period code
// is reported and ends the run), and a header amount that cannot be read
// leaves only its comparison undone.
#include <QString>
#include <memory>
#include <optional>

#include "validation/dac_regles.h"
#include "validation/validation_frame.h"

namespace validation::dac {

constexpr int kChampsEntete = 6;

struct EnteteDac {
  QString NumEmployeur;
  QString Periode;
  QString Type_Dac;                    // blanks removed
  QString Assiette;                    // the other decimal separator made the locale's
  QString Effectif_total;              // blanks removed
  QString Effectif_Reel;               // trimmed, as written
  std::optional<qint32> effectifReel;  // its whole value, when it has one
};

// Splits the header record; false when it lacks one of its six ";".
bool DecouperEntete(const QString& ligne, EnteteDac& e);
// The header checks: "" when the header is correct, else the messages
// joined by carriage returns.
QString Verif_EnteteFichier(const EnteteDac& e);
// The first and last day of a period code ("2024T1", "202402"); nothing for
// a code that names no month or quarter of a valid year.
std::optional<PeriodeDac> BornesPeriode(const QString& code);
// Splits a detail line into its 25 fields (trimmed; the amount without
// blanks and with the locale's decimal separator, the duration without
// blanks) and returns how many fields had their ";".
int DecouperLigne(const QString& ligne, LigneDac& l);

// The DAC format of a validation run.
class FormatDac : public FormatValidation {
 public:
  FormatDac();
  const ReglagesFormat& reglages() const override { return reglages_; }
  bool accepterPremiereLigne(const QString& ligne) override;
  bool lireEntete(const QString& ligne, Execution& e) override;
  void validerLigne(const QString& ligne, int numero, Execution& e) override;
  void terminer(Execution& e) override;
  Boite boiteErreur(const QString& description) const override;
  std::unique_ptr<FormatValidation> copie() const override { return std::make_unique<FormatDac>(*this); }

  const EnteteDac& entete() const { return entete_; }
  qint32 nationaux() const { return nationaux_; }
  qint32 sansCompte() const { return sansCompte_; }

 protected:
  // Returned when the has-errors flag is set or more than a tenth of the
  // national lines lack a valid account; the totals compared as the window
  // shows them, the headcounts as numbers.
  Verdict verdictDuFormat(const Execution& e) const override;

 private:
  ReglagesFormat reglages_;
  EnteteDac entete_;
  PeriodeDac periode_;
  LigneDac ligne_;
  qint32 nationaux_ = 0;
  qint32 sansCompte_ = 0;
};

}  // namespace validation::dac
