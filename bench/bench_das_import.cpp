// Importing a DAS file of version 4.0: N lines naming N/5 employees, into a
// fresh delivered database. The sizes show whether the time is linear and
// whether memory stays flat (peak_MB: the process's peak during the import;
// growth_MB: that peak above what the process held before it).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "app/install.h"
#include "bench_data.h"
#include "bench_files.h"
#include "das/das_import.h"
#include "platform/database.h"
#include "platform/text_file.h"

namespace {

void BM_ImportDas(benchmark::State& state) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("das.txt"));
  bench::ecrireDasV4(chemin, int(state.range(0)));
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
    const auto r = das_import::importer(cnx, chemin, 2026);
    state.PauseTiming();
    pic = std::max(pic, bench::peakMegabytes());
    croissance = std::max(croissance, bench::peakMegabytes() - avant);
    state.ResumeTiming();
    if (r.issue != das_import::ResultatImport::Issue::Importe) {
      state.SkipWithError(r.erreur.toUtf8().constData());
      break;
    }
    state.counters["salaries"] = r.salariesAjoutes;
  }
  state.counters["peak_MB"] = pic;
  state.counters["growth_MB"] = croissance;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The checking reading alone (the import reads the file twice).
void BM_LireDas(benchmark::State& state) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("das.txt"));
  bench::ecrireDasV4(chemin, int(state.range(0)));
  for (auto _ : state) {
    platform::TextReader lecteur;
    lecteur.open(chemin);
    const auto f = das_import::parcourir(lecteur);
    if (f.erreur) state.SkipWithError(f.erreur->message.toUtf8().constData());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LireDas)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_ImportDas)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportDas)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
