#pragma once
// A write that keeps rules over other rows: no third DAS line for one
// employee, no key taken twice. A window checks such a rule before it asks
// the clerk its questions; another copy of the program may write while a
// question waits. The rules are therefore checked again at the write, over
// the database as it is then, by the same functions and with the values the
// window checked; the database's write lock is held from before the first
// rule reads until the write commits, so no other copy commits in between.
// A rule broken meanwhile refuses the write with the rule's own text, and
// nothing is written.
#include <QList>
#include <QString>
#include <functional>

#include "platform/ui_service.h"
#include "platform/vb_error.h"

namespace platform {

class Connection;

// A rule over the other rows: the refusal's text as the window shows it (in
// a warning box), or an empty text while the rule holds; a rule whose box
// has another icon throws its RuleRefusal itself. It reads through the
// connection it is given, with the values the window checked (never what the
// window shows now).
using WriteRule = std::function<QString(Connection&)>;

// A write refused by one of its rules. Nothing was written. Its description
// is the rule's text, and it is shown as the window shows that rule's
// refusal: a box with that icon under the program's title.
class RuleRefusal : public VbError {
 public:
  explicit RuleRefusal(const QString& text, Icon icon = Icon::Warning) : VbError(err::RuleBroken, text), icon_(icon) {}
  Icon icon() const { return icon_; }

 private:
  Icon icon_;
};

// Runs the rules in order, then the write, as one transaction of its own that
// takes the database's write lock before the first rule reads ("begin
// immediate": another copy writing makes it wait the engine's busy time, then
// fail with the French lock message). The first rule broken throws
// RuleRefusal; a failure of the write undoes all of it and goes on to the
// caller. The write may itself hold values in held rows and recordsets (they
// nest in this transaction). When no rule refuses, the transaction commits
// before this returns; no transaction stays open while a box is shown.
//
// Called inside a transaction of the caller, the rules and the write nest in
// it (all or nothing within it) only when that transaction already holds the
// write lock, that is once it has written: before its first write another
// copy may still commit between the rules and the write. Otherwise it throws
// VbError(err::Database) and touches nothing.
void writeKeepingRules(Connection& cnx, const QList<WriteRule>& rules, const std::function<void()>& write);

}  // namespace platform
