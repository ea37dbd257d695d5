#pragma once
// The checks of one detail line of a DAS file: dates, identity numbers,
// salary and duration, coded fields and their corrections, texts and
// accounts. Each procedure takes one field of the line (which it may
// upper-case or correct in place: later checks of the line see the change)
// and raises its findings into the run's lists.
//
// A value that does not convert (a duration, a date, the header year, a
// social-security number with a non-digit, a telephone number) is reported by
// its own rule and skips only the rules that need it; nothing here throws.
#include <QDate>
#include <QString>
#include <optional>

#include "validation/findings.h"

namespace validation {

// The 34 fields of a detail line, named as the DAS file names them.
struct LigneDas {
  QString num_salarie, nom, prenom, sf, date_naiss, lieu_naiss, adresse, ville, c_postal, presume, etranger,
      num_cpt_ccp, num_cpt_banc, banque, agence_banque, profes, sal_annuel, nbj_travail, type_dure, date_es,
      type_date_es, sexe, telephone, Email, CinNumber, IdNat, PrenomPere, NomMere, PrenomMere, NIN, NumActeNaiss,
      IdFonction, confirme, MotifDuree;
};

// The labels with which the schedule calls the checks.
enum class LabelDas {
  Etranger, NumSalarie, Nom, Prenom, PrenomPere, NomMere, PrenomMere, Nin, Nationalite, SituationFamiliale,
  DateNaissance, Adresse, CodeFonction, Presume, CompteCcp, SalaireAnnuel, DureeTravaillee, TypeDuree,
  DateEntreeSortie, TypeEntreeSortie, Categorie, Telephone, Mail
};
// The label as the finding texts write it ("N° Salarié", "Date Entrée / Sortie" ...).
const QString& libelle(LabelDas label);

// The values of a DAS run that the checks read and keep.
struct RunDas {
  Constats* constats = nullptr;
  LigneDas ligne;
  int numero = 0;        // line number of the findings
  bool version4 = false;  // "DAS VELMORANT VER 4.0"
  QString annee;         // header year as written
  QString campagne;      // "01/07/" Y-1 "-30/06/" Y
  // Read once per run: the campaign's first and last day (its text's ends)
  // and 1 July of the year as written; nothing when they are not dates.
  std::optional<QDate> premierJour, dernierJour, finCampagneEntree;
  void preparerCampagne();
  qint32 ninValides = 0;         // present nationals with a valid NIN
  qint32 nationauxPresents = 0;  // present nationals
};

class ControlesDas {
 public:
  explicit ControlesDas(RunDas& run) : r_(run) {}

  void Verif_Date(QString& valeur, LabelDas label);
  void Verif_Numerique(QString& valeur, LabelDas label);
  void Verif_Code(QString& valeur, LabelDas label);
  void Verif_Texte(QString& valeur, QString& valeur2, LabelDas label);
  // The mother's names (the run's own check).
  void verifierNomsMere();
  // The fields the checks read beside their own and that no check of the
  // schedule has (the birth certificate number; in version 5.0 the
  // confirmation and the reason of a null duration): a NUL in one is
  // rejected under the field's name, as in a field of the schedule.
  void verifierNulsLus();
  // Whether the declared duration fits between the entry or exit date and the
  // campaign's edge; true when it cannot be worked out (a value that does not
  // convert is reported by its own check).
  bool Duree_Compatible() const;

 private:
  // The line as the findings show it now (built again when a field of it changed).
  const LigneConstat& id() const;
  void ajouter(Constat c) { r_.constats->ajouter(std::move(c)); }
  // A NUL character in the value: the NUL rejection under the label, and true
  // (the field's own rule is then skipped: "12<NUL>34" would read as 12).
  bool rejeterNul(const QString& valeur, const QString& label);
  // A one-letter code outside `permis`: the corrected anomaly with its reason,
  // and the fund's value written into the field. true when it corrected.
  bool corrigerCode(QString& valeur, LabelDas label, std::initializer_list<const char16_t*> permis,
                    const QString& raison, const QString& remplacement);
  RunDas& r_;
  mutable LigneConstat id_;
  mutable bool idPret_ = false;
};

}  // namespace validation
