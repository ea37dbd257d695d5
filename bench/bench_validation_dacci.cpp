// The DAC and CI file validations over large files: a clean file and one
// whose every line is wrong in every field it can be (22 findings a DAC line,
// 13 a CI record), at 100,000 and 1,000,000 detail lines (each CI version
// apart), beside a plain split of the same file into its fields. Each case is
// one run in a process of its own, over the file by its path
// (bench_validation_run.h); lignes_par_s counts detail lines.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "bench_validation_run.h"

#include "platform/vb_values.h"
#include "validation/ci_fichier.h"
#include "validation/dac_fichier.h"
#include "validation/field_splitter.h"
#include "validation/file_reader.h"

namespace {

using validation::ci::Version;

// ---- Files ----------------------------------------------------------------------

QByteArray fichierDac(int lignes, bool faux) {
  // The header declares a total of 30000 per line, as in the clean line's salary field, then the
  // line count twice; at 1,000,000 lines the total is 30,000,000,000, past a 32-bit int, hence
  // `qint64`.
  QByteArray b = "DAC NOMINATIVE VELMORANT VER 1.0\r\n12345678;2024T1;1;";
  b += QByteArray::number(qint64(lignes) * 30000) + ';' + QByteArray::number(lignes) + ';' +
       QByteArray::number(lignes) + ";\r\n";
  const QByteArray juste =
      "851234567826;BENSALEM;AHMED;15/03/1985;N;01234;1601;ALI;BENALI;FATIMA;N;109876543012345678;"
      "00000000000000000000;00100123000012345636;MACON;30000;22;J;01/01/2024;E;0555123456;a.b@x.dz;"
      "000000000000000;004;12 RUE DES OLIVIERS ALGER;\r\n";
  // Every field breaks a rule, and the corrections feed the later checks.
  const QByteArray fausse =
      "0000000000AB;;;31/02/1990;x;00000;0000;;;;x;12A;00000000000000000000;00700000000000000000;MAC;"
      "12,5;0,5;q;;z;0123;non fournie;000000000000000;;RUE;\r\n";
  // Reserved once from the clean line's length so a million appends do not keep regrowing the
  // buffer.
  b.reserve(b.size() + qsizetype(lignes) * juste.size());
  for (int i = 0; i < lignes; ++i) b += faux ? fausse : juste;
  return b;
}

// Each text is padded with spaces to its width and cut if longer, giving fixed-width records; for
// example "40" at width 5 becomes "40" and three spaces.
QByteArray colonnes(std::initializer_list<std::pair<const char*, int>> champs) {
  QByteArray l;
  for (const auto& [texte, largeur] : champs) l += QByteArray(texte).leftJustified(largeur, ' ', true);
  return l;
}

QByteArray fichierCi(Version v, int lignes, bool faux) {
  const char* ver = v == Version::V1 ? "1.0" : v == Version::V2 ? "2.0" : "3.0";
  QByteArray b = QByteArray("DECLARATION CHOMAGE INTEMPERIE VELMORANT VER ") + ver + "\r\n";
  // 600 per line, the value in the clean record's last field; 100,000 lines give 60,000,000.
  const QByteArray total = QByteArray::number(qint64(lignes) * 600);
  // Version 1 uses fixed-width columns; versions 2 and 3 use semicolon-separated fields.
  if (v == Version::V1) {
    b += colonnes({{"12345678", 8},
                   {"0000000001", 10},
                   {"01/02/2024", 10},
                   {"10/02/2024", 10},
                   {total, 15},
                   {QByteArray::number(lignes), 5},
                   {"0", 15},
                   {"0", 15},
                   {"0", 15},
                   {"", 2},
                   {"00100123000012345636", 20},
                   {"AGENCE CENTRE", 30}}) +
         "\r\n";
  } else {
    b += "123456780000000001;01/02/2024;10/02/2024;" + total + ';' + QByteArray::number(lignes) +
         ";0;0;0;40;00100123000012345636;AGENCE CENTRE;0555123456;\r\n";
  }
  QByteArray ligne;
  if (v == Version::V1) {
    ligne = faux ? colonnes({{"85A23456782.", 12},
                             {"", 30},
                             {"", 30},
                             {"05/13/1990", 10},
                             {"", 25},
                             {"", 10},
                             {"31/02/2024", 10},
                             {"01/2/2024", 10},
                             {"8h", 5},
                             {"0", 15},
                             {"1x", 15}})
                 : colonnes({{"851234567826", 12},
                             {"BENSALEM", 30},
                             {"AHMED", 30},
                             {"15/03/1985", 10},
                             {"MACON", 25},
                             {"01/01/2020", 10},
                             {"01/02/2024", 10},
                             {"10/02/2024", 10},
                             {"40", 5},
                             {"20", 15},
                             {"600", 15}});
  } else {
    ligne = faux ? "85A23456782.;;;05/13/1990;;;31/02/2024;01/2/2024;8h;0;1x;"
                 : "851234567826;BENSALEM;AHMED;15/03/1985;MACON;01/01/2020;01/02/2024;10/02/2024;40;20;600;";
    // Version 3 records carry one field more than version 2: 12 instead of 11.
    if (v == Version::V3) ligne += faux ? "12;" : "0000;";
  }
  ligne += "\r\n";
  b.reserve(b.size() + qsizetype(lignes) * ligne.size());
  for (int i = 0; i < lignes; ++i) b += ligne;
  return b;
}

// The generated file written to disk (once a process) under the name the
// header needs; its path.
QString surDisque(const QString& nom, const QByteArray& octets) {
  // Every file goes under one folder of the temporary directory; the subfolder in `nom` keeps
  // cases apart while the file name stays the one the header needs.
  const QString chemin = QDir::temp().filePath(QStringLiteral("bench_validation_dacci/") + nom);
  QDir().mkpath(QFileInfo(chemin).path());
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(octets);
  return chemin;
}

QString fichierDacSurDisque(int lignes, bool faux) {
  // Cached per process by line count and fault flag, so the split benchmark reuses the clean file
  // `BM_Dac` already wrote.
  static std::map<std::pair<int, bool>, QString> chemins;
  QString& c = chemins[{lignes, faux}];
  if (c.isEmpty()) {
    // One folder per case, since every case uses the same file name.
    const QString dossier = QStringLiteral("dac_%1_%2/").arg(lignes).arg(faux);
    c = surDisque(dossier + QStringLiteral("12345678_DAC_NOMINATIVE_2024T1.txt"), fichierDac(lignes, faux));
  }
  return c;
}

QString fichierCiSurDisque(Version v, int lignes, bool faux) {
  static std::map<std::tuple<Version, int, bool>, QString> chemins;
  QString& c = chemins[{v, lignes, faux}];
  if (c.isEmpty()) {
    // The version's numeric value keeps the three versions' files apart.
    const QString dossier = QStringLiteral("ci_%1_%2_%3/").arg(int(v)).arg(lignes).arg(faux);
    c = surDisque(dossier + QStringLiteral("123456780000000001_CI.txt"), fichierCi(v, lignes, faux));
  }
  return c;
}

// ---- Benchmarks -------------------------------------------------------------------

// One run in a process of its own, as a click makes it (bench_validation_run.h).
void mesurer(benchmark::State& state, const QString& chemin,
             const std::function<std::unique_ptr<validation::FormatValidation>()>& nouveau) {
  const int lignes = int(state.range(0));
  // The validation is built by `nouveau` for the run, and the run reports the detail lines it
  // read.
  const bench::MesureRun m = bench::unRun(chemin, nouveau);
  // A run that read a different count of detail lines than the case's size is marked as failed.
  if (m.lignes != lignes) state.SkipWithError("lignes perdues");
  bench::rapporter(state, m, lignes);
}

void BM_Dac(benchmark::State& state, bool faux) {
  // Set before each run so every case reads numbers with the same separator.
  platform::vb::setDecimalSeparator(u'.');
  mesurer(state, fichierDacSurDisque(int(state.range(0)), faux),
          [] { return std::make_unique<validation::dac::FormatDac>(); });
}

void BM_Ci(benchmark::State& state, Version v, bool faux) {
  platform::vb::setDecimalSeparator(u'.');
  // The same format object, built with 2026, serves all three versions.
  mesurer(state, fichierCiSurDisque(v, int(state.range(0)), faux),
          [] { return std::make_unique<validation::ci::FormatCi>(2026); });
}

// Reading the lines and cutting them into their fields, nothing else.
void BM_DacDecoupage(benchmark::State& state) {
  const int lignes = int(state.range(0));
  // The clean DAC line has 25 fields, from the employee number through the address.
  bench::rapporter(state, bench::decoupageSeul(fichierDacSurDisque(lignes, false), 25), lignes);
}

void BM_CiDecoupage(benchmark::State& state, Version v) {
  const int lignes = int(state.range(0));
  bench::rapporter(state,
                   bench::decoupageSeul(fichierCiSurDisque(v, lignes, false),
                                        v == Version::V1 ? 0 : v == Version::V2 ? 11 : 12),
                   lignes);
}

void tailles(benchmark::internal::Benchmark* b) {
  // 100,000 and 1,000,000 detail lines, one iteration each, with the time set by the run's own
  // report.
  b->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// For each format, a clean file, an all-wrong file and the plain split of the clean file are
// listed together.
BENCHMARK_CAPTURE(BM_Dac, propre, false)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Dac, tout_faux, true)->Apply(tailles);
BENCHMARK(BM_DacDecoupage)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Ci, v1_propre, Version::V1, false)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Ci, v1_tout_faux, Version::V1, true)->Apply(tailles);
BENCHMARK_CAPTURE(BM_CiDecoupage, v1, Version::V1)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Ci, v2_propre, Version::V2, false)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Ci, v2_tout_faux, Version::V2, true)->Apply(tailles);
BENCHMARK_CAPTURE(BM_CiDecoupage, v2, Version::V2)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Ci, v3_propre, Version::V3, false)->Apply(tailles);
BENCHMARK_CAPTURE(BM_Ci, v3_tout_faux, Version::V3, true)->Apply(tailles);
BENCHMARK_CAPTURE(BM_CiDecoupage, v3, Version::V3)->Apply(tailles);

}  // namespace

// No Qt application object is created in this program.
BENCHMARK_MAIN();
