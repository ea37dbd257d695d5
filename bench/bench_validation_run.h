#pragma once
// One validation run as a click makes it: in a process of its own (forked,
// so that the run is the first of its process and nothing an earlier case
// left in the allocator helps it), over a file on disk read by its path.
// Start-up and the writing of the file are not measured. Reports the run's
// time (manual time) and processor time, the process's peak resident memory
// and the bytes the kept findings hold per finding (heap in use after the
// run, less before).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <chrono>
#include <functional>
#include <memory>

#include "validation/field_splitter.h"
#include "validation/file_reader.h"
#include "validation/validation_frame.h"

namespace bench {

// Writes `entete` then `lignes` lines (each line's bytes given by `ligne`,
// CR LF after each) to a file in the temporary folder; the file's path.
inline QString ecrireFichierValidation(const QString& nom, const QByteArray& entete, int lignes,
                                       const std::function<QByteArray(int)>& ligne) {
  const QString chemin = QDir::temp().filePath(QStringLiteral("bench_validation_") + nom);
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(entete);
  QByteArray bloc;
  for (int i = 0; i < lignes; ++i) {
    bloc += ligne(i);
    bloc += "\r\n";
    if (bloc.size() > (1 << 20)) {
      f.write(bloc);
      bloc.clear();
    }
  }
  f.write(bloc);
  return chemin;
}

struct MesureRun {
  double secondes = 0;
  double secondesCpu = 0;     // the run's processor time (user and system)
  double picMo = 0;           // the process's peak resident memory
  double constats = 0;
  double octetsParConstat = 0;
  double lignes = 0;
  bool ok = false;
};

inline double tasEnService() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks) + double(m.hblkhd);
}

inline double tempsCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double picMo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// Runs `travail` in a child process and reads back what it measured.
inline MesureRun dansUnProcessus(const std::function<MesureRun()>& travail) {
  int tube[2];
  if (pipe(tube) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    MesureRun m = travail();
    m.picMo = picMo();
    m.ok = true;
    [[maybe_unused]] const auto n = write(tube[1], &m, sizeof m);
    _exit(0);
  }
  close(tube[1]);
  MesureRun m;
  if (read(tube[0], &m, sizeof m) != sizeof m) m.ok = false;
  close(tube[0]);
  int statut = 0;
  waitpid(pid, &statut, 0);
  return m;
}

// One run of the format over the file at `chemin`.
inline MesureRun unRun(const QString& chemin,
                       const std::function<std::unique_ptr<validation::FormatValidation>()>& nouveau) {
  return dansUnProcessus([&] {
    auto format = nouveau();
    const double avant = tasEnService();
    const double cpu0 = tempsCpu();
    const auto t0 = std::chrono::steady_clock::now();
    const validation::Execution e = validation::executerValidation(*format, chemin);
    const auto t1 = std::chrono::steady_clock::now();
    MesureRun m;
    m.secondes = std::chrono::duration<double>(t1 - t0).count();
    m.secondesCpu = tempsCpu() - cpu0;
    m.constats = double(e.constats.rejets().taille() + e.constats.corriges().taille());
    m.octetsParConstat = m.constats > 0 ? (tasEnService() - avant) / m.constats : 0;
    m.lignes = e.nombreLignes;
    return m;
  });
}

// Reading the same file by its path and cutting every line into `champs`
// fields, nothing else (0: the fixed columns of the oldest CI layout).
inline MesureRun decoupageSeul(const QString& chemin, int champs) {
  return dansUnProcessus([&] {
    const double cpu0 = tempsCpu();
    const auto t0 = std::chrono::steady_clock::now();
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    validation::LecteurFichier lecteur(f, chemin);
    std::vector<QString> c(size_t(std::max(champs, 1)));
    qint64 n = 0;
    double lignes = 0;
    while (!lecteur.finAtteinte()) {
      const QString l = lecteur.lireLigne();
      if (champs > 0)
        n += validation::decouperChamps(l, c.data(), champs);
      else
        for (int col : {1, 13, 43, 73, 83, 108, 118, 128, 138, 143, 158}) n += validation::champFixe(l, col, 5).size();
      ++lignes;
    }
    benchmark::DoNotOptimize(n);
    MesureRun m;
    m.secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    m.secondesCpu = tempsCpu() - cpu0;
    m.lignes = lignes - 2;
    return m;
  });
}

// Reports one measure as the case's only iteration.
inline void rapporter(benchmark::State& state, const MesureRun& m, int lignes) {
  for (auto _ : state) {
    if (!m.ok) state.SkipWithError("le processus de mesure a échoué");
    state.SetIterationTime(m.secondes);
  }
  state.SetItemsProcessed(lignes);
  state.counters["pic_Mo"] = m.picMo;
  state.counters["constats"] = m.constats;
  state.counters["octets_par_constat"] = m.octetsParConstat;
  state.counters["lignes_par_s"] = m.secondes > 0 ? lignes / m.secondes : 0;
  // On a machine shared with other work, the processor time is the steadier figure.
  state.counters["lignes_par_s_cpu"] = m.secondesCpu > 0 ? lignes / m.secondesCpu : 0;
}

}  // namespace bench
