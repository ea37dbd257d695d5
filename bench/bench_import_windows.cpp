// The two imports through their windows and through their functions alone,
// side by side on the same started program (the employee and employer lists
// open): 1,000,000 DAS lines and 100,000 employees. Each run starts from a
// database without the file's rows (emptied, untimed, after each run).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "bench_files.h"
#include "bench_ui.h"
#include "das/das_import.h"
#include "das/frm_imp_ligne.h"
#include "platform/database.h"
#include "registers/employee_import.h"
#include "registers/frm_imp_sal.h"

namespace {

// One million DAS lines, so 200,000 distinct employee numbers each written on five lines; the
// window run checks that `ligne_das` holds exactly this many rows afterwards.
constexpr int kLignesDas = 1000000;
// One line per employee after the two header lines; the window run checks that `salarie` holds
// exactly this many rows.
constexpr int kSalaries = 100000;

// Every box answered, the open dialog answered with the file to import.
class UiFichier : public bench::UiSilencieuse {
 public:
  // Returns whatever `chemin` holds, so each window run sets it just before clicking import.
  std::optional<QString> openFile(const platform::FileRequest&) override { return chemin; }
  QString chemin;
};

// The database starts with its tables created and no rows added.
void rien(platform::Connection&) {}

struct Environnement : bench::ProgrammeDemarre<UiFichier> {
  QTemporaryDir fichiers;
  QString das, salaries;
  // Both files are generated here once, untimed, inside `fichiers`, which lives as long as the
  // environment.
  Environnement() : ProgrammeDemarre(rien) {
    das = fichiers.filePath(QStringLiteral("das.txt"));
    salaries = fichiers.filePath(QStringLiteral("salaries.txt"));
    bench::ecrireDasV4(das, kLignesDas);
    bench::ecrireSalaries(salaries, kSalaries);
    // The lists a clerk keeps open while importing.
    bench::ouvrirParMenu<platform::Form>(*principal, "wsal", "frmSalarie");
    // Opened before any timing so every import runs with these two lists open.
    bench::ouvrirParMenu<platform::Form>(*principal, "wImp", "Frm_imp");
  }
  // Back to a database without the imported rows.
  void vider() {
    // Empties the five tables the imports fill, then requeries the main window's five recordsets
    // so its open lists match the empty tables; the pending events are handled so no refresh
    // spills into the next timed run.
    platform::Connection& c = principal->cnx;
    for (const char* t : {"ligne_das", "entete_das", "salarie", "employeur", "annee"})
      c.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    for (platform::Recordset* rs :
         {&principal->rs_emp, &principal->rs_annee, &principal->rs_EntDas, &principal->rs_sal, &principal->rs_lndas})
      rs->requery();
    QApplication::processEvents();
  }
};

// Set by `bench::lancer` to the environment for the duration of the benchmarks, null afterwards.
Environnement* g_env = nullptr;

void BM_ImportDas_Fonction(benchmark::State& state) {
  bench::mesurer(
      state,
      [] {
        // A failed import aborts the program instead of being reported as a fast run.
        const auto r = das_import::importer(g_env->principal->cnx, g_env->das, 2026);
        if (r.issue != das_import::ResultatImport::Issue::Importe) qFatal("%s", qPrintable(r.erreur));
      },
      [] { g_env->vider(); });
  state.SetItemsProcessed(state.iterations() * kLignesDas);
}

void BM_ImportDas_Fenetre(benchmark::State& state) {
  bench::mesurer(
      state,
      [] {
        // Opening the window through its menu is inside the timed action, as is handling the
        // events the click posts.
        auto* f = bench::ouvrirParMenu<FrmImpLigne>(*g_env->principal, "wImpDas", "FrmImpLigne");
        g_env->ui.chemin = g_env->das;
        f->CmdImport->click();
        QApplication::processEvents();
      },
      [] {
        // The check runs in the untimed reset, so it costs nothing in the result.
        if (g_env->principal->cnx.scalar(QStringLiteral("select count(*) from ligne_das")).toInt() != kLignesDas)
          qFatal("the DAS import through its window failed");
        g_env->vider();
      });
  state.SetItemsProcessed(state.iterations() * kLignesDas);
}

void BM_ImportSalaries_Fonction(benchmark::State& state) {
  bench::mesurer(
      state,
      [] {
        platform::Connection& c = g_env->principal->cnx;
        // The transaction is begun and committed inside the timed action.
        c.beginTrans();
        ImportSalaries lecture(c);
        const auto r = lecture.importer(g_env->salaries);
        if (r.issue != ResultatImportSalaries::Issue::Succes) qFatal("%s", qPrintable(r.detail));
        c.commitTrans();
      },
      [] { g_env->vider(); });
  state.SetItemsProcessed(state.iterations() * kSalaries);
}

void BM_ImportSalaries_Fenetre(benchmark::State& state) {
  bench::mesurer(
      state,
      [] {
        auto* f = bench::ouvrirParMenu<FrmImpSal>(*g_env->principal, "wImpFichSal", "FrmImpSal");
        g_env->ui.chemin = g_env->salaries;
        f->CmdImport->click();
        QApplication::processEvents();
        // The employees window is closed inside each timed run; the DAS window is left as opened.
        f->unload();
      },
      [] {
        if (g_env->principal->cnx.scalar(QStringLiteral("select count(*) from salarie")).toInt() != kSalaries)
          qFatal("the employees import through its window failed");
        g_env->vider();
      });
  state.SetItemsProcessed(state.iterations() * kSalaries);
}

// One run for the DAS million lines, two for the employees file.
BENCHMARK(BM_ImportDas_Fonction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportDas_Fenetre)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportSalaries_Fonction)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportSalaries_Fenetre)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
