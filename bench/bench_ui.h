#pragma once
// A UI service for the benchmarks: every box gets its first button (OK,
// Yes), modal windows are shown and left open, nothing waits for a person.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "app/install.h"
#include "app/mdi_princ.h"
#include "app/schema.h"
#include "common/install_folder.h"
#include "common/programme.h"
#include "platform/app_env.h"
#include "platform/database.h"
#include "platform/ui_service.h"

namespace bench {

class UiSilencieuse : public platform::UiService {
 public:
  platform::Answer message(const platform::MessageRequest& r) override {
    return r.buttons == platform::Buttons::YesNo || r.buttons == platform::Buttons::YesNoCancel ? platform::Answer::Yes
                                                                                                : platform::Answer::Ok;
  }
  std::optional<QString> openFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<QString> saveFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<platform::PrintChoice> printDialog(const platform::PrintRequest& r) override {
    return platform::PrintChoice{{}, {}, r.copies};
  }
  void showModal(QWidget* w) override { w->show(); }
  QDate today() override { return QDate(2026, 12, 14); }
  void endProgram() override { ended_ = true; }
  bool programEnded() const override { return ended_; }

 private:
  bool ended_ = false;
};

// The program started on a new installation in a temporary folder, its
// database holding every table and filled by `remplir` before the start,
// the main window shown at a fixed size; `Ui` answers its boxes.
template <class Ui = UiSilencieuse>
struct ProgrammeDemarre {
  QTemporaryDir dossier;
  Ui ui;
  std::unique_ptr<MDI_princ> principal;

  explicit ProgrammeDemarre(void (*remplir)(platform::Connection&)) {
    platform::UiService::install(&ui);
    common::setInstallFolder(dossier.path());
    QString erreur;
    if (!app::setUpInstallation(dossier.path(), &erreur)) qFatal("%s", qPrintable(erreur));
    {
      platform::Connection c;
      c.open(common::databasePath());
      using app::schema::Creation;
      for (Creation w : {Creation::Ci, Creation::Periode, Creation::Dac, Creation::Nationalite, Creation::Banque,
                         Creation::Commune, Creation::CtrlFile, Creation::Wilaya, Creation::Metiers})
        app::schema::creer(c, w);
      remplir(c);
    }
    principal = std::make_unique<MDI_princ>();
    principal->resize(1280, 960);
    principal->show();
    principal->Charger();
  }
  ~ProgrammeDemarre() {
    principal.reset();
    platform::UiService::install(nullptr);
  }
};

// The window a menu item opens, once the events its opening posted are handled.
template <class F>
F* ouvrirParMenu(common::Programme& p, const char* item, const char* fenetre) {
  p.item(QString::fromLatin1(item))->trigger();
  QApplication::processEvents();
  return qobject_cast<F*>(p.fenetre(QString::fromLatin1(fenetre)));
}

// Times `action` alone at each run; `remettre`, untimed, puts the window
// back as it was before the next run.
template <class Action, class Remettre>
void mesurer(benchmark::State& state, Action action, Remettre remettre) {
  for (auto _ : state) {
    action();
    state.PauseTiming();
    remettre();
    state.ResumeTiming();
  }
}

// A search of a list window timed alone (the events it posts included); its
// "Raffraichir" lists all rows again, untimed, after each run, and the rows
// found are reported.
template <class Chercher>
void mesurerRecherche(benchmark::State& state, Chercher chercher, QAbstractButton* rafraichir,
                      platform::Recordset& liste) {
  int trouves = 0;
  mesurer(
      state,
      [&] {
        chercher();
        QApplication::processEvents();
      },
      [&] {
        trouves = liste.recordCount();
        rafraichir->click();
        QApplication::processEvents();
      });
  state.counters["trouves"] = trouves;
}

// The main of a benchmark program: the Qt application (offscreen unless a
// platform is named), then the environment the benchmarks share, reached
// through `courant` while they run.
template <class Environnement>
int lancer(int argc, char** argv, Environnement*& courant) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  platform::loadFrenchTranslation(application);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Environnement env;
  courant = &env;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  courant = nullptr;
  return 0;
}

}  // namespace bench
