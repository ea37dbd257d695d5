#pragma once
// The field checks of a CI file's detail record: dates, numbers and texts.
// Each check makes at most one finding; the text checks turn their field to
// upper case in the record, which the later checks of the record then show.
#include <QString>
#include <array>

#include "validation/findings.h"

namespace validation::ci {

enum class Version { V1, V2, V3 };

// The fields of a detail record, in file order (IdFonction in version 3.0 only).
enum Champ : int {
  N_SecSoc,
  nom,
  prenom,
  date_naiss,
  profes,
  Date_embauche,
  date_arret,
  Date_reprise,
  Nb_Heure,
  Salaire_Horaire,
  Mt_Indemnise,
  IdFonction,
  NbChamps
};

struct LigneCi {
  std::array<QString, NbChamps> champ;
  QString& operator[](Champ c) { return champ[c]; }
  const QString& operator[](Champ c) const { return champ[c]; }
};

struct ContexteCi {
  Constats& constats;
  int numero = 0;         // the detail line's ordinal
  int anneeCourante = 0;  // the computer's year, for the age bounds
};

LigneConstat sujet(const LigneCi& l, const ContexteCi& c);

// Dates.
void Verif_DateNaissance(LigneCi& l, ContexteCi& c);  // "Date Naissance"
// "Date Embauche", "Date Arret", "Date Reprise".
void Verif_DateChantier(LigneCi& l, Champ champ, const QString& label, ContexteCi& c);
// Numbers.
void Verif_NumSalarie(LigneCi& l, ContexteCi& c);  // "N° Salarié"
void Verif_Heures(LigneCi& l, ContexteCi& c);      // "Durée Travaillée"
// "Salaire Horraire", "Salaire Indemnise".
void Verif_Montant(LigneCi& l, Champ champ, const QString& label, ContexteCi& c);
// Texts: "Nom", "Prenom", "Profession" must not be empty.
void Verif_Texte(LigneCi& l, Champ champ, const QString& label, ContexteCi& c);
void Verif_CodeFonction(LigneCi& l, ContexteCi& c);  // "Code Fonction"

// The field checks of one record in the order of the schedule.
void VerifierChamps(LigneCi& l, Version version, ContexteCi& c);

}  // namespace validation::ci
