// The DAS file validation over a generated file of 100,000 detail lines:
// a clean file, the same file with every line wrong, and a plain split of the
// clean file into its fields for comparison. Each is also run at 25,000 and
// 50,000 lines so that the fitted complexity shows whether time grows with
// the lines alone.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>
#include <map>
#include <memory>

#include "validation/das_format.h"
#include "validation/field_splitter.h"
#include "validation/file_reader.h"
#include "validation/validation_frame.h"

namespace {

// A clean national employee's line, a little varied from line to line.
QByteArray ligneCorrecte(int i) {
  QStringList c = {"801234567831", "BENALI", "KARIM", "M", "15/03/1980", "ALGER", "12 RUE DES OLIVIERS", "ALGER",
                   "16000", "N", "N", "00000000000000000000", "00100123000001234577", "BNA", "AGENCE 1", "",
                   QString::number(20000 + i % 5000) + ".50", "12", "M", "01/07/2009", "E", "M", "0550123456",
                   "k.benali@mail.dz", "000000000000000", "004", "AHMED", "SAIDI", "FATIMA", "123456789012345678",
                   "01234", "1234", "N", ""};
  return (c.join(u';') + u';').toLatin1();
}

// The same employee with a dozen faults of both classes: a digit in the
// name, an impossible birth date, unknown family situation and sex, a bad
// NIN, no account, a short address, no trade, a bad phone and e-mail, a
// lower-case unit out of range.
QByteArray ligneFausse(int i) {
  QStringList c = {"801234567832", "BEN4LI", "karim", "X", "31/02/1980", "ALGER", "RUE 1", "ALGER", "16000", "N",
                   "N", "00000000000000000000", "00000000000000000000", "", "", "",
                   QString::number(20000 + i % 5000) + ",5", "400", "j", "01/07/2009", "E", "", "0150123456",
                   "k.benali@mail.info", "", "", "AHMED", "SAIDI", "SAIDI", "000000000000000000", "01234", "0000", "N",
                   "prime"};
  return (c.join(u';') + u';').toLatin1();
}

QByteArray fichier(int lignes, bool fausses) {
  QByteArray f = "DAS VELMORANT VER 5.0\r\n12345678;2010;1;0;0;\r\n";
  f.reserve(lignes * 260);
  for (int i = 0; i < lignes; ++i) f += (fausses ? ligneFausse(i) : ligneCorrecte(i)) + "\r\n";
  return f;
}

const QByteArray& cache(int lignes, bool fausses) {
  static std::map<std::pair<int, bool>, QByteArray> fichiers;
  auto& f = fichiers[{lignes, fausses}];
  if (f.isEmpty()) f = fichier(lignes, fausses);
  return f;
}

void valider(benchmark::State& state, bool fausses) {
  const int lignes = int(state.range(0));
  const QByteArray& octets = cache(lignes, fausses);
  qint64 constats = 0;
  for (auto _ : state) {
    validation::FormatDas format;
    auto e = std::make_unique<validation::Execution>(validation::executerValidation(
        format, QStringLiteral("12345678_DAS_2010.txt"), [&](QString*) { return std::optional<QByteArray>(octets); }));
    constats = e->constats.rejets().taille() + e->constats.corriges().taille();
    benchmark::DoNotOptimize(e->totalLignes);
    // The run's results stay in the window until the next run: freeing them
    // is not part of this one.
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lignes);
  state.SetComplexityN(lignes);
  state.counters["constats"] = double(constats);
}

void BM_ValidationDas_Propre(benchmark::State& state) { valider(state, false); }
void BM_ValidationDas_ToutFaux(benchmark::State& state) { valider(state, true); }

// Reading and cutting the same file into its 34 fields, nothing more.
void BM_DecoupageSeul(benchmark::State& state) {
  const int lignes = int(state.range(0));
  const QByteArray& octets = cache(lignes, false);
  for (auto _ : state) {
    validation::LecteurFichier l(octets);
    QString champs[34];
    qint64 n = 0;
    while (!l.finAtteinte()) n += validation::decouperChamps(l.lireLigne(), champs, 34);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * lignes);
  state.SetComplexityN(lignes);
}

}  // namespace

BENCHMARK(BM_DecoupageSeul)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ValidationDas_Propre)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ValidationDas_ToutFaux)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
