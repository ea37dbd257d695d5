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
#include "platform/database.h"
#include "registers/employee_import.h"

namespace {

// Written in blocks: the file itself never sits in memory.
void ecrireFichier(const QString& chemin, int lignes) {
  QFile out(chemin);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  out.write("VELMORANT SALARIE VER 1.0\r\n");
  out.write(QByteArray("12345678SARL BATIMENT DU SUD").leftJustified(48) + "ZONE INDUSTRIELLE OUARGLA\r\n");
  const QByteArray suite = QByteArray("AHMED          M15/06/1985") + QByteArray("ALGER CENTRE").leftJustified(40) +
                           QByteArray("12 RUE DES FLEURS").leftJustified(40) + QByteArray("MACON").leftJustified(20) +
                           QByteArray("ALGER").leftJustified(50) + "16000NN\r\n";
  QByteArray bloc;
  for (int i = 0; i < lignes; ++i) {
    bloc += QByteArray::number(800000000000LL + i * 7LL) +
            QByteArray("BENALI" + QByteArray::number(i)).leftJustified(15) + suite;
    if (bloc.size() > (1 << 20)) {
      out.write(bloc);
      bloc.clear();
    }
  }
  out.write(bloc);
}

void BM_ImportSalaries(benchmark::State& state) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("salaries.txt"));
  ecrireFichier(chemin, int(state.range(0)));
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
