// Importing an employees file "VELMORANT SALARIE VER 1.0" of N employee lines
// into a fresh delivered database, as the import window does (the shared
// recordsets, one transaction). peak_MB: the process's peak during the
// import; growth_MB: that peak above what the process held before it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "app/install.h"
#include "bench_data.h"
#include "bench_files.h"
#include "platform/database.h"
#include "registers/employee_import.h"

namespace {

void BM_ImportSalaries(benchmark::State& state) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("salaries.txt"));
  bench::ecrireSalaries(chemin, int(state.range(0)));
  double pic = 0, croissance = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("das.db"));
    app::createDeliveredDatabase(db);
    platform::Connection cnx;
    cnx.open(db);
    const double avant = bench::residentMegabytes();
    bench::resetPeak();
    state.ResumeTiming();
    cnx.beginTrans();
    ImportSalaries lecture(cnx);
    const auto r = lecture.importer(chemin);
    if (r.issue == ResultatImportSalaries::Issue::Succes) cnx.commitTrans();
    state.PauseTiming();
    pic = std::max(pic, bench::peakMegabytes());
    croissance = std::max(croissance, bench::peakMegabytes() - avant);
    state.ResumeTiming();
    if (r.issue != ResultatImportSalaries::Issue::Succes) {
      cnx.rollbackTrans();
      state.SkipWithError(r.detail.toUtf8().constData());
      break;
    }
    state.counters["ajoutes"] = r.ajoutes;
  }
  state.counters["peak_MB"] = pic;
  state.counters["growth_MB"] = croissance;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportSalaries)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportSalaries)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
