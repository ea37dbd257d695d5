// The DAS file validation over generated files of 100,000 and 1,000,000
// detail lines: a clean file, the same file with every line wrong, and a plain
// split of the clean file into its fields for comparison. Each case is one run
// in a process of its own, over the file by its path (bench_validation_run.h).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>
#include <map>
#include <memory>

#include "bench_validation_run.h"
#include "validation/das_format.h"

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

// The file on disk (written once a process).
QString fichier(int lignes, bool fausses) {
  static std::map<std::pair<int, bool>, QString> chemins;
  QString& c = chemins[{lignes, fausses}];
  if (c.isEmpty())
    c = bench::ecrireFichierValidation(QStringLiteral("das_%1_%2.txt").arg(lignes).arg(fausses ? "faux" : "propre"),
                                       "DAS VELMORANT VER 5.0\r\n12345678;2010;1;0;0;\r\n", lignes,
                                       fausses ? ligneFausse : ligneCorrecte);
  return c;
}

void valider(benchmark::State& state, bool fausses) {
  const int lignes = int(state.range(0));
  // The run reads the file by its path; its name is the one the header needs.
  const QString source = fichier(lignes, fausses);
  const QString chemin = QFileInfo(source).dir().filePath(QStringLiteral("12345678_DAS_2010.txt"));
  QFile::remove(chemin);
  QFile::link(source, chemin);
  const bench::MesureRun m =
      bench::unRun(chemin, [] { return std::make_unique<validation::FormatDas>(); });
  if (m.lignes != lignes) state.SkipWithError("lignes perdues");
  bench::rapporter(state, m, lignes);
}

void BM_ValidationDas_Propre(benchmark::State& state) { valider(state, false); }
void BM_ValidationDas_ToutFaux(benchmark::State& state) { valider(state, true); }

// Reading and cutting the same clean file into its 34 fields, nothing more.
void BM_DecoupageSeul(benchmark::State& state) {
  const int lignes = int(state.range(0));
  bench::rapporter(state, bench::decoupageSeul(fichier(lignes, false), 34), lignes);
}

}  // namespace

BENCHMARK(BM_DecoupageSeul)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidationDas_Propre)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidationDas_ToutFaux)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
