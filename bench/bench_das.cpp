// The DAS windows on the large database (20,000 headers, 1,000,000 lines)
// with one declaration of 50,000 lines added: opening the header window,
// opening the lines of that declaration, searching them by number, sorting
// them, and computing their totals. The database is a copy of the start-up
// benchmark's, brought once to the current schema by a first start.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include "app/mdi_princ.h"
#include "bench_data.h"
#include "bench_ui.h"
#include "das/frmentdas.h"
#include "das/frmlndas.h"
#include "platform/app_env.h"
#include "platform/data_grid.h"
#include "platform/database.h"

namespace {

constexpr int kLignes = 50000;
// Employer number of the added declaration. The large database's employers run from 10000000 to
// 10000499, so this number is above every one of them, and its header comes first in an order by
// employer number, highest first.
const QString kEmp = QStringLiteral("99999999");
constexpr int kAnnee = 2026;

// Copies the folder recursively. Every file named "ready" is left out, at any depth, so the base
// folder's Data/ready marker is not carried into the copy.
void copierDossier(const QString& de, const QString& vers) {
  QDir(vers).mkpath(QStringLiteral("."));
  for (const QFileInfo& f : QDir(de).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString cible = QDir(vers).filePath(f.fileName());
    if (f.isDir())
      copierDossier(f.filePath(), cible);
    else if (f.fileName() != QLatin1String("ready"))
      QFile::copy(f.filePath(), cible);
  }
}

// The large database with the declaration of 50,000 lines, made once.
QString dossierDas(bench::UiSilencieuse& ui) {
  // The folder is built only while Data/ready_das is missing. Any half-built folder left by an
  // aborted run is removed whole and then rebuilt from a new copy.
  const QString dossier = QDir::temp().filePath(QStringLiteral("das_bench_das_install"));
  const QString pret = QDir(dossier).filePath(QStringLiteral("Data/ready_das"));
  if (QFile::exists(pret)) return dossier;
  QDir(dossier).removeRecursively();
  copierDossier(bench::bigInstallFolder(), dossier);
  {
    platform::Connection c;
    c.open(QDir(dossier).filePath(QStringLiteral("Data/das.db")));
    c.beginTrans();
    c.execute(QStringLiteral("insert into employeur values (?, 'GRANDE ENTREPRISE', 'ZONE INDUSTRIELLE', '', '')"),
              {kEmp});
    // The header's two count columns both hold kLignes. BM_OuvrirLignes50000 expects exactly that
    // many rows once the lines are opened.
    c.execute(QStringLiteral("insert into entete_das values (?, ?, 1, 0, ?, 0, ?)"), {kEmp, kAnnee, kLignes, kLignes});
    QSqlQuery q(c.db());
    q.prepare(
        QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das, sal_annuel, "
                       "nbj_travail, type_dure, date_es, type_date_es, Confirme, MotifDuree) values "
                       "(?, 1, ?, ?, 1, ?, 12, 'M', null, 'E', 'N', '')"));
    // The whole insert loop runs inside the single transaction opened above, and it is committed
    // once at the end.
    for (int i = 0; i < kLignes; ++i) {
      q.addBindValue(
          QStringLiteral("%1").arg(800000000000LL + qint64((i * 37) % 100000) * 7LL, 12, 10, QLatin1Char('0')));
      q.addBindValue(kEmp);
      q.addBindValue(kAnnee);
      // Annual salaries run from 20000 to 20999, so a sort by sal_annuel finds many equal values.
      q.addBindValue(20000.0 + i % 1000);
      // Stops the process on the first failed insert rather than building a short declaration.
      if (!q.exec()) qFatal("insert: %s", qPrintable(q.lastError().text()));
    }
    c.commitTrans();
  }
  // The first start brings the copy to the current schema (lines without
  // key, indexes) and fills the reference tables.
  platform::UiService::install(&ui);
  common::setInstallFolder(dossier);
  {
    MDI_princ m;
    // An incomplete first start stops the process before the marker below is written. The next run
    // then removes the folder and rebuilds it.
    if (m.Charger() != app::FinDemarrage::Complet) qFatal("first start did not complete");
  }
  QFile f(pret);
  f.open(QIODevice::WriteOnly);
  return dossier;
}

// Holds the silent UI and the started main window for every benchmark of the run. The window is
// destroyed before the UI service is uninstalled and the install folder is cleared.
struct Environnement {
  bench::UiSilencieuse ui;
  std::unique_ptr<MDI_princ> principal;
  Environnement() {
    const QString dossier = dossierDas(ui);
    // Installed again here because dossierDas returns early, without installing anything, once the
    // marker exists.
    platform::UiService::install(&ui);
    common::setInstallFolder(dossier);
    principal = std::make_unique<MDI_princ>();
    principal->resize(1280, 960);
    principal->show();
    if (principal->Charger() != app::FinDemarrage::Complet) qFatal("start did not complete");
  }
  ~Environnement() {
    principal.reset();
    platform::UiService::install(nullptr);
    common::setInstallFolder(QString());
  }
};

Environnement* g_env = nullptr;

void traiter() { QApplication::processEvents(); }

// Opens the header window through its menu action. It returns null if the window did not open.
frmentdas* ouvrirEntetes() { return bench::ouvrirParMenu<frmentdas>(*g_env->principal, "wdas", "frmentdas"); }

// Does nothing if no window has that name. The events are processed either way, so the unload is
// finished before the next step.
void fermer(const char* nom) {
  if (auto* f = g_env->principal->fenetre(QString::fromLatin1(nom))) f->unload();
  traiter();
}

// The lines of the large declaration, opened by "Saisie et Modification Lignes".
frmlndas* ouvrirLignes(frmentdas* f) {
  // After moveFirst, the current header is employer 99999999 (see kEmp). cmddetail_Click opens the
  // lines of whichever header is current.
  platform::Recordset& rs = g_env->principal->rs_EntDas;
  rs.moveFirst();  // the headers run by employer number, highest first
  f->cmddetail_Click();
  traiter();
  return qobject_cast<frmlndas*>(g_env->principal->fenetre(QStringLiteral("frmlndas")));
}

void BM_OuvrirEntetes(benchmark::State& state) {
  bench::mesurer(
      state,
      [&] {
        frmentdas* f = ouvrirEntetes();
        // 20001 is the large database's 20,000 headers plus the one added by dossierDas.
        if (!f || g_env->principal->rs_EntDas.recordCount() != 20001) state.SkipWithError("en-têtes mal ouvertes");
      },
      [] { fermer("frmentdas"); });
}
BENCHMARK(BM_OuvrirEntetes)->Unit(benchmark::kMillisecond);

void BM_OuvrirLignes50000(benchmark::State& state) {
  // The header window is opened once, outside the timed part. Each iteration then times only the
  // opening of the lines, which are closed afterwards.
  frmentdas* f = ouvrirEntetes();
  bench::mesurer(
      state,
      [&] {
        frmlndas* l = ouvrirLignes(f);
        if (!l || g_env->principal->rs_lndas.recordCount() != kLignes) state.SkipWithError("lignes mal ouvertes");
      },
      [] { fermer("frmlndas"); });
  fermer("frmentdas");
}
BENCHMARK(BM_OuvrirLignes50000)->Unit(benchmark::kMillisecond);

void BM_ChercherParNumero(benchmark::State& state) {
  frmlndas* l = ouvrirLignes(ouvrirEntetes());
  bench::mesurerRecherche(
      state,
      [l] {
        l->num_salarieedit->setText(QStringLiteral("80000012"));
        l->Cmdchr->click();
      },
      l->cmdend, g_env->principal->rs_lndas);
  fermer("frmlndas");
  fermer("frmentdas");
}
BENCHMARK(BM_ChercherParNumero)->Unit(benchmark::kMillisecond);

// A click on a column header: the lines reopened in that column's order.
void BM_Trier(benchmark::State& state, const char* champ) {
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirLignes(f);
  for (auto _ : state) {
    // Emits the grid's header-click signal directly. processEvents then lets the reopened lines
    // finish before the iteration ends.
    emit l->DataGrid1->headClick(QString::fromLatin1(champ));
    traiter();
  }
  fermer("frmlndas");
  fermer("frmentdas");
}
BENCHMARK_CAPTURE(BM_Trier, num_salarie, "num_salarie")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Trier, sal_annuel, "sal_annuel")->Unit(benchmark::kMillisecond);

void BM_Totaux(benchmark::State& state) {
  frmentdas* f = ouvrirEntetes();
  frmlndas* l = ouvrirLignes(f);
  for (auto _ : state) {
    l->totaux();
    traiter();
    // After totals, st1 must be positive on every iteration. Otherwise the benchmark is reported
    // as failed.
    if (l->st1 <= 0) state.SkipWithError("totaux vides");
  }
  // Reads total_calc from the current header once the totals have run.
  state.counters["lignes"] = g_env->principal->rs_EntDas.field(QStringLiteral("total_calc")).toInt();
  fermer("frmlndas");
  fermer("frmentdas");
}
BENCHMARK(BM_Totaux)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
