#pragma once
// The line checks of a DAC file: dates, texts and accounts, identity numbers,
// amount and duration, coded fields and the movement against the period.
// Each check reads and may rewrite the fields of the current line (upper
// case, the fund's corrections): the later checks of the line see the
// changed values, so the order of the schedule is part of the rules.
#include <QDate>
#include <QString>
#include <array>

#include "validation/findings.h"

namespace validation::dac {

// The 25 fields of a detail line, in file order.
enum Champ : int {
  NumSalarie,
  nom,
  prenom,
  date_naiss,
  presume,
  NumActeNaiss,
  CommuneNaiss,
  PrenomPere,
  NomMere,
  PrenomMere,
  etranger,
  NIN,
  num_cpt_ccp,
  num_cpt_banc,
  profes,
  Assiette,
  NBJT,
  Type_Nbjt,
  Date_ES,
  Type_ES,
  Telephone,
  Email,
  CinNumber,
  IdNat,
  adresse,
  NbChamps
};

struct LigneDac {
  std::array<QString, NbChamps> champ;
  QString& operator[](Champ c) { return champ[c]; }
  const QString& operator[](Champ c) const { return champ[c]; }
};

// The declared period, computed once per run from the header's code.
struct PeriodeDac {
  QDate debut;
  QDate fin;
  int annee = 0;  // the code's first four characters
};

// What the checks of one line read beside the line, and the two counters of
// the verdict that they keep.
struct ContexteDac {
  ContexteDac(Constats& k, const PeriodeDac& p, int n) : constats(k), periode(p), numero(n) {}
  Constats& constats;
  PeriodeDac periode;
  int numero = 0;         // the detail line's ordinal
  qint32 nationaux = 0;   // this line counts as national (1) or not (0)
  qint32 sansCompte = 0;  // this national line has no valid account (1)
  // Texts shared by the findings of one line, built once (those with the
  // name again when a check changes the name).
  QString texteNumero, prefixe, colonne, prefixeNom, colonnePour[2];
};

// The checks, one per label of the schedule. Each makes at most one finding.
void Verif_Etranger(LigneDac& l, ContexteDac& c);             // "Etranger"
void Verif_NumSalarie(LigneDac& l, ContexteDac& c);           // "N° Salarié"
void Verif_Nom(LigneDac& l, Champ champ, ContexteDac& c);     // "Nom", "Prenom"
void Verif_DateNaissance(LigneDac& l, ContexteDac& c);        // "Date Naissance"
void Verif_Parent(LigneDac& l, Champ champ, ContexteDac& c);  // "PrenomPere", "NomMere", "PrenomMere"
void Verif_Fonction(LigneDac& l, ContexteDac& c);             // "Fonction"
void Verif_Adresse(LigneDac& l, ContexteDac& c);              // "Adresse"
void Verif_NIN(LigneDac& l, ContexteDac& c);                  // "NIN"
void Verif_ActeNaissance(LigneDac& l, ContexteDac& c);        // "Acte Naissance"
void Verif_CommuneNaissance(LigneDac& l, ContexteDac& c);     // "Commune Naissance"
void Verif_Nationalite(LigneDac& l, ContexteDac& c);          // "Nationalite"
void Verif_Presume(LigneDac& l, ContexteDac& c);              // "Présumé"
void Verif_Comptes(LigneDac& l, ContexteDac& c);              // "N° Compte CCP"
void Verif_Assiette(LigneDac& l, ContexteDac& c);             // "Salaire Annuel"
void Verif_Duree(LigneDac& l, ContexteDac& c);                // "Durée Travaillée"
void Verif_TypeDuree(LigneDac& l, ContexteDac& c);            // "Type Durée Travaillée"
void Verif_DateES(LigneDac& l, ContexteDac& c);               // "Date Entrée / Sortie"
void Verif_TypeES(LigneDac& l, ContexteDac& c);               // "Type Entrée / Sortie"
void Verif_Telephone(LigneDac& l, ContexteDac& c);            // "Telephone"
void Verif_Mail(LigneDac& l, ContexteDac& c);                 // "Mail"

// Every check of a line in the order of the schedule, with its conditions.
void VerifierLigne(LigneDac& l, ContexteDac& c);

}  // namespace validation::dac
