// The recordset over a list of 20,000 DAS lines, as a lines window walks it:
// editing every row in one transaction, deleting every other row, and jumping
// to random positions. Each run works on a fresh copy of the table.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "platform/database.h"

namespace {

constexpr int kLignes = 20000;

struct Base {
  QTemporaryDir dossier;
  platform::Connection cnx;

  Base() {
    QFile f(dossier.filePath(QStringLiteral("bench.db")));
    f.open(QIODevice::WriteOnly);
    f.close();
    cnx.open(f.fileName());
    cnx.execute(QStringLiteral(
        "CREATE TABLE ligne_das ( num_salarie char(12) not null, cpt_z Integer not null, num_emp char(8) not null, "
        "annee Integer not null, type_das Integer not null, sal_annuel double, nbj_travail Integer, "
        "type_dure char(1), date_es Date, type_date_es char(1), Confirme char(1), MotifDuree char(20), "
        "PRIMARY KEY (num_salarie, cpt_z, num_emp, annee, type_das))"));
  }

  // Refills the table with the same rows before each run.
  void remplir() {
    cnx.execute(QStringLiteral("delete from ligne_das"));
    cnx.beginTrans();
    QSqlQuery q(cnx.db());
    q.prepare(
        QStringLiteral("insert into ligne_das values (?, 1, '10000001', 2024, 1, ?, 12, 'M', '2024-01-01', 'E', "
                       "'N', '')"));
    for (int i = 0; i < kLignes; ++i) {
      q.addBindValue(QStringLiteral("%1").arg(800000000000LL + i * 7LL, 12, 10, QLatin1Char('0')));
      q.addBindValue(1000.0 + i);
      q.exec();
    }
    cnx.commitTrans();
  }
};

Base* g_base = nullptr;

const QString kSource = QStringLiteral("select * from ligne_das where num_emp = ? and annee = ? order by num_salarie");

// Walks a fresh copy of the list in one transaction; the time and the time
// per line are the walk's.
void parcourir(benchmark::State& state, const std::function<void(platform::Recordset&)>& parcours) {
  for (auto _ : state) {
    state.PauseTiming();
    g_base->remplir();
    platform::Recordset rs;
    rs.open(kSource, g_base->cnx, {QStringLiteral("10000001"), 2024});
    state.ResumeTiming();
    g_base->cnx.beginTrans();
    parcours(rs);
    g_base->cnx.commitTrans();
  }
  state.counters["par_ligne"] =
      benchmark::Counter(kLignes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A clerk's correction applied to every line of the list, then saved at once.
void BM_ModifierChaqueLigne(benchmark::State& state) {
  parcourir(state, [](platform::Recordset& rs) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      rs.setField(QStringLiteral("sal_annuel"), rs.field(QStringLiteral("sal_annuel")).toDouble() + 1);
      rs.setField(QStringLiteral("date_es"), QDate(2024, 6, 30));
      rs.update();
    }
  });
}
BENCHMARK(BM_ModifierChaqueLigne)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SupprimerUneLigneSurDeux(benchmark::State& state) {
  parcourir(state, [](platform::Recordset& rs) {
    rs.moveFirst();
    while (!rs.eof()) {
      rs.deleteCurrent();
      rs.moveNext();
      if (!rs.eof()) {
        benchmark::DoNotOptimize(rs.field(QStringLiteral("num_salarie")));
        rs.moveNext();
      }
    }
  });
}
BENCHMARK(BM_SupprimerUneLigneSurDeux)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SautsAleatoires(benchmark::State& state) {
  g_base->remplir();
  platform::Recordset rs;
  rs.open(kSource, g_base->cnx, {QStringLiteral("10000001"), 2024});
  std::mt19937 hasard(7);
  std::uniform_int_distribution<int> position(1, kLignes);
  for (auto _ : state) {
    rs.setAbsolutePosition(position(hasard));
    benchmark::DoNotOptimize(rs.field(QStringLiteral("sal_annuel")));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SautsAleatoires)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Base base;
  g_base = &base;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_base = nullptr;
  return 0;
}
