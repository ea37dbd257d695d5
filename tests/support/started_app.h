#pragma once
// A main window started on a fresh installation folder whose database holds
// every table (the start-up then completes in one go), with a scripted UI.
// Windows under test find it through app::Principal().
#include <memory>

#include "app/mdi_princ.h"
#include "support/scripted_ui.h"
#include "support/temp_install.h"

namespace testing_support {

class StartedApp {
 public:
  StartedApp();
  ~StartedApp();
  MDI_princ& main() { return *main_; }
  ScriptedUi& ui() { return scoped_.ui; }
  platform::Connection& cnx() { return main_->cnx; }
  QString folder() const { return install_.path(); }
  // After rows were put in the database behind its back: the main lists read
  // again, the items the start-up enables once an employer and a campaign
  // exist, and the main window shown, as a clerk finds it.
  void asAfterStart();

 private:
  ScopedUi scoped_;
  TempInstall install_;
  std::unique_ptr<MDI_princ> main_;
};

// Creates every table the start-up would create, in a database file.
void createAllTables(const QString& dbPath);

}  // namespace testing_support
