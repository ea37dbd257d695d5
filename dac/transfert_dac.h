#pragma once
// The DAC line transfer: the refusals, in their order, and the copy of the
// source lines into the destination period, in one transaction.
#include <QString>
#include <optional>

#include "platform/rule_write.h"
#include "platform/ui_service.h"

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

namespace dac {

struct RefusTransfert {
  QString texte;
  platform::Icon icone;
  QString titre;
};

// The choice of the destination: the positions of the two period choices
// (-1 for none) and the destination's code.
struct ChoixTransfert {
  QString employeur;
  int rangSource = -1;
  int rangDestination = -1;
  QString destination;
};

// The first refusal of the transfer (steps 1 to 5), or nullopt when it may run.
std::optional<RefusTransfert> refusTransfert(platform::Connection& cnx, const ChoixTransfert& choix);

// The checks of a transfer as a rule of its write: refusTransfert's refusal,
// with its icon (throws platform::RuleRefusal).
platform::WriteRule regleTransfert(const ChoixTransfert& choix);

// Copies every row of source (read whole) into the table of cible (the
// lines' list) with the destination period and the employer number without
// blanks, in one transaction that checks again first, under the write lock,
// `regles`, then that the source lines are still those shown
// (common::SourceChangee), then that each line's employee is still there.
// All the lines or none: a broken rule or a failure rolls the copy back and
// is passed on.
void copierLignes(platform::Connection& cnx, platform::Recordset& source, platform::Recordset& cible,
                  const QString& destination, const QList<platform::WriteRule>& regles);

// The source lines of an employer and period, whatever their number.
QString requeteSource();

}  // namespace dac
