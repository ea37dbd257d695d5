#pragma once
// A CI file as the validation reads it: the three versions of its first
// line, the header record (fixed columns in version 1.0, ";"-ended fields in
// 2.0 and 3.0) with its checks, the rule that ties the file's name to the
// header, the splitting of a detail record, the record's own comparisons, the
// line totals against the header and the verdict.
//
// A run never ends on a value that does not convert: a header or detail
// record short of its ";" is reported (a detail record becomes one
// rejection, its checks are skipped); a header date or amount that cannot be
// read is reported and only the checks that need it are skipped.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "validation/ci_regles.h"
#include "validation/validation_frame.h"

namespace validation::ci {

struct EnteteCi {
  QString employeur;  // characters 1-8 of the reference, trimmed
  QString reference;  // characters 9-18, trimmed
  QString date_arret;
  QString Date_reprise;
  QString Montant_Indemnise;  // the other decimal separator made the locale's
  QString Effect_Mis_arret;
  QString ChargePat, ChargeCp, ChargeCi;  // the same
  QString NCompteBnq;
  QString LibAgBnq;
};

// What the header's display and checks leave for the rest of the run.
struct EnteteAffichee {
  std::optional<QDate> reprise;                // the site's resume date, when it reads as one
  std::optional<double> montantAffiche;        // the declared total as its label shows it
  std::optional<qint64> dixMilliemesAffiches;  // the same exactly, in ten-thousandths
};

// The characters before the first "_" (the whole name without one).
QString ExtractFileName(const QString& wFichier);

// Splits the header record; false when a version 2.0 or 3.0 header lacks one
// of the eleven ";" read.
bool DecouperEntete(const QString& ligne, Version version, EnteteCi& e);
// The digit checks of the header: "" or the messages joined by carriage returns.
QString Verif_EnteteFichier(const EnteteCi& e);
// Fills the header labels and checks the dates, the three charges and the
// bank account: each finding is a header rejection of the run (its box, and
// the date and account findings in the rejection list, neither counted nor
// printed), which sends the file back.
EnteteAffichee Affiche_Entete(const EnteteCi& e, Execution& x);

// The validator's box and list texts for a site account Verif_CompteBanque refuses.
extern const QString kTexteCompteErrone;
extern const QString kListeCompteErrone;

// A charge as the fund computes it from the declared total as its label shows
// it: the total times the rate, converted to a currency value (four
// decimals), then rounded to the cent as the charge's label shows it. Throws
// platform::VbError beyond the currency's range.
double ChargeDuFonds(double montantAffiche, double taux);

// Splits a detail record (apostrophes become blanks) and returns how many of
// the fields its version needs were found (fixed columns: always all).
int DecouperLigne(const QString& ligne, Version version, LigneCi& l);
int champsAttendus(Version version);

// The CI format of a validation run. `anneeCourante` bounds the birth years.
class FormatCi : public FormatValidation {
 public:
  explicit FormatCi(int anneeCourante);
  const ReglagesFormat& reglages() const override { return reglages_; }
  bool accepterPremiereLigne(const QString& ligne) override;
  bool lireEntete(const QString& ligne, Execution& e) override;
  void validerLigne(const QString& ligne, int numero, Execution& e) override;
  void terminer(Execution& e) override;
  Boite boiteErreur(const QString& description) const override;
  std::unique_ptr<FormatValidation> copie() const override { return std::make_unique<FormatCi>(*this); }

  Version version() const { return version_; }
  const EnteteCi& entete() const { return entete_; }

 protected:
  // Returned for any rejection counted, whatever its flag; the indemnity
  // totals compared as currency values, the headcounts as numbers.
  Verdict verdictDuFormat(const Execution& e) const override;

 private:
  void comparerLigne(const LigneConstat& s, Execution& e);
  bool montantDifferent(const Execution& e) const;
  bool nombreDifferent(const Execution& e) const;
  ReglagesFormat reglages_;
  int anneeCourante_;
  Version version_ = Version::V3;
  EnteteCi entete_;
  EnteteAffichee affichee_;
  LigneCi ligne_;
};

}  // namespace validation::ci
