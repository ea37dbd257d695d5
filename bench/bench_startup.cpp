// Start-up to the shown main window on a large database, and scrolling the
// employee list from top to bottom.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/install.h"
#include "app/mdi_princ.h"
#include "bench_data.h"
#include "platform/app_env.h"
#include "platform/data_grid.h"

// Each iteration builds and loads a new main window; it is destroyed at the end of the loop body,
// so destruction is timed too.
static void BM_StartUp(benchmark::State& state) {
  common::setInstallFolder(bench::bigInstallFolder());
  for (auto _ : state) {
    MDI_princ m;
    auto fin = m.Charger();
    // A partial start-up is reported as an error rather than as a time.
    if (fin != app::FinDemarrage::Complet) state.SkipWithError("start-up did not complete");
    m.showMaximized();
    QApplication::processEvents();
  }
  state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ScrollEmployees(benchmark::State& state) {
  common::setInstallFolder(bench::bigInstallFolder());
  // Loaded once, outside the loop: only reading the grid's cells is timed.
  MDI_princ m;
  m.Charger();
  platform::DataGrid grid;
  grid.setDataSource(&m.rs_sal);
  auto* model = grid.model();
  for (auto _ : state) {
    int rows = model->rowCount();
    // Every cell of every row is read through the model, as a full scroll would draw them.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->index(r, c).data());
    state.counters["rows"] = rows;
  }
  state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_ScrollEmployees)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  // Keeps a named platform, otherwise runs offscreen.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication a(argc, argv);
  platform::loadFrenchTranslation(a);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
