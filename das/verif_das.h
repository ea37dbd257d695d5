#pragma once
// The checks a DAS declaration must pass before its file is written: a fixed
// sequence of rules applied to every line joined with its employee. Most
// rules block (the first one broken ends the walk); rules 10 and 12 only
// warn. After the last line, a declaration with too many employees without a
// trade asks whether to go on.
//
// ParcoursDas decides over the lines as the export reads them and shows
// nothing; Verif_Das shows what it decided through the UI service, in
// order, and gives the answer.
#include <QString>
#include <memory>
#include <vector>

#include "das/das_export_donnees.h"

namespace das {

// One box of the walk.
struct ConstatDas {
  int regle = 0;
  QString texte;
  QString titre;
  bool bloquant = false;
};

struct ResultatVerifDas {
  std::vector<ConstatDas> constats;  // the warnings in order, then the blocking finding if any
  bool bloque = false;               // a blocking rule stopped the walk
  QString erreur;                    // an unexpected failure (the common error box); the walk stopped there
  long long sansFonction = 0;        // lines reported by rule 12
  bool question = false;             // the end-of-walk question is due
};

// The text of the end-of-walk question.
extern const QString kQuestionSansFonction;

// The walk one line at a time, for a reader that keeps no line: examiner
// the lines in order (after a blocking one, nothing more is examined; lines
// without their employee are not examined, the export refuses them), then
// fin once with the declaration's employee count (the number of its lines,
// counted when the export runs).
class ParcoursDas {
 public:
  ParcoursDas();
  ~ParcoursDas();
  ParcoursDas(const ParcoursDas&) = delete;
  ParcoursDas& operator=(const ParcoursDas&) = delete;
  void examiner(const LigneJointe& ligne);
  ResultatVerifDas fin(long long nombreSalaries);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Shows the boxes the walk decided, asks the question when due; true when
// the file may be written.
bool Verif_Das(const ResultatVerifDas& resultat);

}  // namespace das
