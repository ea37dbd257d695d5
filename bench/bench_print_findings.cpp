// The rejections of an all-wrong DAS file printed into a PDF file, as
// "Enregistrer en PDF..." prints them: 1,000,000 detail lines (about 14
// million rejections) and 300,000 in one copy, and 100,000 lines in two
// copies. Each case
// is the validation run then the print-out, in a process of its own; the
// print-out's time and the process's peak resident memory (run and
// print-out together) are reported with the pages and the file's size.
// BM_ListesAffichees shows the same run in the DAS validation window and
// reports the heap its lists add per finding shown.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <chrono>
#include <map>

#include "bench_validation_run.h"
#include "platform/ui_service.h"
#include "validation/das_format.h"
#include "validation/finding_print.h"
#include "validation/frm_das_valide.h"

namespace {

// The employee of the DAS validation benchmark with a dozen faults of both
// classes on every line.
QByteArray ligneFausse(int i) {
  QStringList c = {"801234567832",
                   "BEN4LI",
                   "karim",
                   "X",
                   "31/02/1980",
                   "ALGER",
                   "RUE 1",
                   "ALGER",
                   "16000",
                   "N",
                   "N",
                   "00000000000000000000",
                   "00000000000000000000",
                   "",
                   "",
                   "",
                   QString::number(20000 + i % 5000) + ",5",
                   "400",
                   "j",
                   "01/07/2009",
                   "E",
                   "",
                   "0150123456",
                   "k.benali@mail.info",
                   "",
                   "",
                   "AHMED",
                   "SAIDI",
                   "SAIDI",
                   "000000000000000000",
                   "01234",
                   "0000",
                   "N",
                   "prime"};
  return (c.join(u';') + u';').toLatin1();
}

// The file on disk under the name its header needs (written once a process).
QString fichier(int lignes) {
  static std::map<int, QString> chemins;
  QString& c = chemins[lignes];
  if (c.isEmpty()) {
    const QString source =
        bench::ecrireFichierValidation(QStringLiteral("impression_das_%1_faux.txt").arg(lignes),
                                       "DAS VELMORANT VER 5.0\r\n12345678;2010;1;0;0;\r\n", lignes, ligneFausse);
    const QString dossier = QFileInfo(source).dir().filePath(QStringLiteral("impression_%1").arg(lignes));
    QDir().mkpath(dossier);
    c = QDir(dossier).filePath(QStringLiteral("12345678_DAS_2010.txt"));
    QFile::remove(c);
    QFile::link(source, c);
  }
  return c;
}

struct Mesure {
  double secondesRun = 0;
  double secondesImpression = 0;
  double picMo = 0;
  double rejets = 0;
  double pages = 0;
  double moPdf = 0;
  bool ok = false;
};

Mesure imprimer(const QString& chemin, int copies) {
  int tube[2];
  if (pipe(tube) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    Mesure m;
    const auto t0 = std::chrono::steady_clock::now();
    validation::FormatDas format;
    const validation::Execution e = validation::executerValidation(format, chemin);
    const auto t1 = std::chrono::steady_clock::now();
    const validation::TitreImpression titre{QStringLiteral("LISTE DES ERREURS DE REJET DAS EMPLOYEUR N° "), e.employeur,
                                            e.anneeOuPeriode};
    const QString pdf = QFileInfo(chemin).dir().filePath(QStringLiteral("rejets.pdf"));
    const auto pages =
        validation::pagesImpression(e.constats.rejets(), titre, copies, validation::nomImpression(titre));
    QString erreur;
    m.ok = platform::print::writePdf(*pages, pdf, 1, &erreur);
    const auto t2 = std::chrono::steady_clock::now();
    m.secondesRun = std::chrono::duration<double>(t1 - t0).count();
    m.secondesImpression = std::chrono::duration<double>(t2 - t1).count();
    m.rejets = double(e.constats.rejets().taille());
    m.pages = double(pages->pageCount());
    m.moPdf = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    m.picMo = bench::picMo();
    QFile::remove(pdf);
    [[maybe_unused]] const auto n = write(tube[1], &m, sizeof m);
    _exit(0);
  }
  close(tube[1]);
  Mesure m;
  if (read(tube[0], &m, sizeof m) != sizeof m) m.ok = false;
  close(tube[0]);
  int statut = 0;
  waitpid(pid, &statut, 0);
  return m;
}

void BM_ImpressionRejetsPdf(benchmark::State& state) {
  const int lignes = int(state.range(0));
  const int copies = int(state.range(1));
  const Mesure m = imprimer(fichier(lignes), copies);
  for (auto _ : state) {
    if (!m.ok) state.SkipWithError("l'impression a échoué");
    state.SetIterationTime(m.secondesImpression);
  }
  state.counters["pic_Mo"] = m.picMo;
  state.counters["rejets"] = m.rejets;
  state.counters["pages"] = m.pages;
  state.counters["pdf_Mo"] = m.moPdf;
  state.counters["run_s"] = m.secondesRun;
}

// The open dialog gives the file; every box gets OK.
class UiFichier : public platform::UiService {
 public:
  explicit UiFichier(QString chemin) : chemin_(std::move(chemin)) {}
  platform::Answer message(const platform::MessageRequest&) override { return platform::Answer::Ok; }
  std::optional<QString> openFile(const platform::FileRequest&) override { return chemin_; }
  std::optional<QString> saveFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<platform::PrintChoice> printDialog(const platform::PrintRequest&) override { return std::nullopt; }
  void showModal(QWidget* w) override { w->show(); }
  QDate today() override { return QDate(2026, 12, 14); }
  void endProgram() override {}
  bool programEnded() const override { return false; }

 private:
  QString chemin_;
};

struct MesureListes {
  double constats = 0;
  double octetsRun = 0;     // heap kept by the run, per finding
  double octetsListes = 0;  // heap the window's ten lists add once shown, per finding
  double picMo = 0;
  double secondes = 0;  // from the click to the lists drawn
  bool ok = false;
};

// "Extraire Fichier" in the DAS validation window over the all-wrong file,
// then the window shown with its lists, scrolled to the end and back: the
// heap the run keeps and the heap the lists add, per finding.
MesureListes listesAffichees(const QString& chemin) {
  int tube[2];
  if (pipe(tube) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    MesureListes m;
    UiFichier ui(chemin);
    platform::UiService::install(&ui);
    FrmDasValide fenetre;
    fenetre.resize(1000, 800);
    const double avant = bench::tasEnService();
    const auto t0 = std::chrono::steady_clock::now();
    fenetre.CmdExtFichier->click();
    const double apresRun = bench::tasEnService();
    fenetre.show();
    QCoreApplication::processEvents();
    for (QListView* v : {fenetre.ListeErrRejet, fenetre.ListeErrOK}) {
      v->scrollToBottom();
      QCoreApplication::processEvents();
      v->scrollToTop();
      QCoreApplication::processEvents();
    }
    fenetre.SSTab1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const auto t1 = std::chrono::steady_clock::now();
    const double apresListes = bench::tasEnService();
    const validation::Execution& e = fenetre.derniereExecution();
    m.constats = double(e.constats.rejets().taille() + e.constats.corriges().taille());
    m.ok = m.constats > 0 && fenetre.ListeErrRejet->model()->rowCount() == e.constats.rejets().taille();
    m.octetsRun = m.constats > 0 ? (apresRun - avant) / m.constats : 0;
    m.octetsListes = m.constats > 0 ? (apresListes - apresRun) / m.constats : 0;
    m.secondes = std::chrono::duration<double>(t1 - t0).count();
    m.picMo = bench::picMo();
    [[maybe_unused]] const auto n = write(tube[1], &m, sizeof m);
    _exit(0);
  }
  close(tube[1]);
  MesureListes m;
  if (read(tube[0], &m, sizeof m) != sizeof m) m.ok = false;
  close(tube[0]);
  int statut = 0;
  waitpid(pid, &statut, 0);
  return m;
}

void BM_ListesAffichees(benchmark::State& state) {
  const MesureListes m = listesAffichees(fichier(int(state.range(0))));
  for (auto _ : state) {
    if (!m.ok) state.SkipWithError("les listes n'ont pas été montrées");
    state.SetIterationTime(m.secondes);
  }
  state.counters["constats"] = m.constats;
  state.counters["octets_run_par_constat"] = m.octetsRun;
  state.counters["octets_listes_par_constat"] = m.octetsListes;
  state.counters["pic_Mo"] = m.picMo;
}

}  // namespace

BENCHMARK(BM_ListesAffichees)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK(BM_ImpressionRejetsPdf)
    ->Args({100000, 2})
    ->Args({300000, 1})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
