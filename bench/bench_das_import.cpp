// Importing a DAS file of version 4.0: N lines naming N/5 employees, into a
// fresh delivered database. Three sizes show whether the time is linear.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/install.h"
#include "das/das_import.h"
#include "platform/database.h"

namespace {

QByteArray fichier(int lignes) {
  // The declared count is a 16-bit value.
  QByteArray out = "DAS VELMORANT VER 4.0\r\n12345678;2024;1;1 000 000,00;" + QByteArray::number(lignes / 5) + ";\r\n";
  for (int i = 0; i < lignes; ++i) {
    const QByteArray num = QByteArray::number(800000000000LL + (i % (lignes / 5)) * 7LL);
    out += num + ";BENALI" + QByteArray::number(i) +
           ";AHMED;C;15/06/1985;ALGER;12 RUE DES FLEURS;ALGER;16000;N;N;;00100200300400500607;;;MACON;25 000,50;12;"
           "M;;E;M;0550123456;a@b.dz;000000000123456;004;01234;100000000012340000;ALI;SALMI;FATIMA;0101;\r\n";
  }
  return out;
}

void BM_ImportDas(benchmark::State& state) {
  const QByteArray octets = fichier(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("das.db"));
    app::createDeliveredDatabase(db);
    platform::Connection cnx;
    cnx.open(db);
    state.ResumeTiming();
    const auto lu = das_import::lire(octets);
    const auto r = das_import::importer(cnx, lu, 2026);
    if (r.issue != das_import::ResultatImport::Issue::Importe) {
      state.SkipWithError(r.erreur.toUtf8().constData());
      break;
    }
    state.counters["salaries"] = r.salariesAjoutes;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportDas)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
