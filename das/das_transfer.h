#pragma once
// The transfer of one employer's DAS lines from one campaign year into the
// principal declaration of another: the checks, in their order, and the copy.
#include <QString>

#include "platform/rule_write.h"

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

namespace das_transfert {

enum class Refus {
  Aucun,
  DestinationManquante,  // no destination year chosen
  MemeAnnee,             // the destination is the source
  SansEntete,            // the employer has no header for the destination year
  NonPrincipale,         // ... only complementary ones
  LignesExistantes,      // the employer already has lines in the destination year
};

// The checks of a transfer; indexes are the positions chosen in the two year
// lists (-1 for none), which hold the same years in the same order.
Refus verifier(platform::Connection& cnx, const QString& numEmp, int indexSource, int indexDestination,
               int anneeDestination);

// The refusal's box: text, and whether it is the information box (else a
// warning); title is the application's unless titre is set.
struct Message {
  QString texte;
  bool information = false;
  QString titre;
};
Message message(Refus refus, int anneeDestination);

// The checks of a transfer as a rule of its write: verifier's refusal, in its
// message's box (throws platform::RuleRefusal with its icon).
platform::WriteRule regle(const QString& numEmp, int indexSource, int indexDestination, int anneeDestination);

// Copies every line of the source list (the lines the window shows: one
// employer's lines of the source year, whatever their declaration, read
// whole) into declaration 1 of the destination year, in one transaction
// that checks again first, under the write lock, `regles`, then that the
// source lines are still those shown (common::SourceChangee), then that
// each line's employee is still there (nothing is copied when one line
// fails or a rule is broken). Returns the number of lines copied. Throws on
// failure.
int copier(platform::Connection& cnx, platform::Recordset& source, int anneeDestination,
           const QList<platform::WriteRule>& regles);

// The query of the lines shown: the employer's lines of one year.
QString requeteLignes();

}  // namespace das_transfert
