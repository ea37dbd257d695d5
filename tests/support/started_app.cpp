/*
 * Gives tests a started main window: the install folder is pointed at a temporary installation
 * whose database gets every table before MDI_princ is made and loaded, so Charger() is expected to
 * finish completely. The texts of any boxes shown during start-up go into the failure message,
 * then the recorded UI history is cleared.
 */
#include "support/started_app.h"

#include <gtest/gtest.h>

#include <QAction>

#include "app/install.h"
#include "app/schema.h"
#include "platform/database.h"

namespace testing_support {

void createAllTables(const QString& dbPath) {
  platform::Connection c;
  c.open(dbPath);
  app::schema::creerToutes(c);
}

StartedApp::StartedApp() {
  common::setInstallFolder(install_.path());
  createAllTables(install_.dbPath());
  main_ = std::make_unique<MDI_princ>();
  main_->resize(1200, 900);
  auto fin = main_->Charger();
  EXPECT_EQ(fin, app::FinDemarrage::Complet) << scoped_.ui.texts().join(QStringLiteral(" | ")).toStdString();
  scoped_.ui.clear();
}

void StartedApp::asAfterStart() {
  for (platform::Recordset* rs : {&main_->rs_emp, &main_->rs_Banque, &main_->rs_annee, &main_->rs_sal, &main_->rs_nat,
                                  &main_->rs_EntDas, &main_->rs_periode, &main_->rs_EntDac, &main_->rs_EntCi})
    rs->requery();
  main_->item(QStringLiteral("wdas"))->setEnabled(true);
  main_->show();
}

// The window is destroyed while the install folder still points at the temporary installation,
// which is reset only afterwards.
StartedApp::~StartedApp() {
  main_.reset();
  common::setInstallFolder(QString());
}

}  // namespace testing_support
