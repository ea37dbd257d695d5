// The CI declaration of 20,000 lines (beside another of the same size):
// opening its lines window from the header window, computing its totals,
// and its export against a bare read of the joined rows it writes, measured
// in the same run (the counter "rapport" is export time / read time).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "app/mdi_princ.h"
#include "bench_ui.h"
#include "ci/frm_ent_ci.h"
#include "ci/frm_ln_ci.h"
#include "common/install_folder.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/ui_service.h"

namespace {

// The size of each of the two declarations' line lists, and also the number of employees inserted.
constexpr int kLignes = 20000;
// The declaration that is measured; the one ending in 2 has identical lines and only adds rows to
// the tables.
const QString kReference = QStringLiteral("123456780000000001");

// The benchmarks' silent service, keeping the text of the last box.
class UiExport : public bench::UiSilencieuse {
 public:
  platform::Answer message(const platform::MessageRequest& r) override {
    // The text is kept before answering as the base does, so BM_ExportEtLectureJointe can check
    // the export's confirmation.
    dernier = r.text;
    return bench::UiSilencieuse::message(r);
  }
  QString dernier;
};

struct Environnement : bench::ProgrammeDemarre<UiExport> {
  FrmEntCi* entetes = nullptr;

  Environnement() : ProgrammeDemarre(remplir) {
    // Every benchmark works through this window, so a failure to open it stops the run.
    entetes = bench::ouvrirParMenu<FrmEntCi>(*principal, "wTraitCi", "FrmEntCi");
    if (!entetes) qFatal("no header window");
    // The declaration of the first reference, by a click on one of its cells.
    platform::Recordset& rs = principal->rs_EntCi;
    // The row whose first column is kReference becomes current, at column 1, as a click on that
    // cell would make it.
    for (int i = 0; i < rs.recordCount(); ++i)
      if (rs.valueAt(i, 0).toString() == kReference)
        entetes->DataGrid1->setCurrentIndex(entetes->DataGrid1->model()->index(i, 1));
    entetes->chkChemin->setChecked(true);
  }

  static void remplir(platform::Connection& c) {
    // The eight surnames cycle by i % 8 and take i as a suffix, so every name differs: i = 9 gives
    // "BOUZID9".
    static const char* const noms[] = {"BENALI", "BOUZID", "HAMIDI", "KACI", "MEZIANE", "SAIDI", "ZERROUK", "AMRANI"};
    c.execute(QStringLiteral("insert into employeur values ('12345678', 'SARL BATIR', 'ROUIBA', '021000000', '')"));
    c.beginTrans();
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral(
        "insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, profes, IdFonction) "
        "values (?, 1, ?, 'AHMED', '1980-01-01', 'MACON', '0712')"));
    for (int i = 0; i < kLignes; ++i) {
      // Twelve-digit social numbers, 800000000000 + i, zero-padded. Detail_CI uses the same
      // numbers with cpt_z 1, so each line joins exactly one employee.
      q.addBindValue(QStringLiteral("%1").arg(800000000000LL + i, 12, 10, QLatin1Char('0')));
      q.addBindValue(QString::fromLatin1(noms[i % 8]) + QString::number(i));
      if (!q.exec()) qFatal("insert: %s", qPrintable(q.lastError().text()));
    }
    q.prepare(QStringLiteral("insert into Detail_CI values (?, ?, 1, '2005-03-01', '2009-01-05', '2009-01-08', 24, ?, ?)"));
    for (const QString& reference : {kReference, QStringLiteral("123456780000000002")})
      for (int i = 0; i < kLignes; ++i) {
        // The hourly wage cycles through 50 values from 100 to 161.25. For i = 3 it is 103.75, and
        // the amount is 24 × 103.75 × 0.75 = 1867.5.
        const double salaire = 100 + (i % 50) * 1.25;
        q.addBindValue(reference);
        q.addBindValue(QStringLiteral("%1").arg(800000000000LL + i, 12, 10, QLatin1Char('0')));
        q.addBindValue(salaire);
        q.addBindValue(24 * salaire * 0.75);
        if (!q.exec()) qFatal("insert: %s", qPrintable(q.lastError().text()));
      }
    c.commitTrans();
    // The sum is read for kReference only; both declarations have identical lines, so it serves
    // for both headers.
    const QVariant somme = c.scalar(
        QStringLiteral("select sum(Mt_Indemnise) from Detail_CI where N_Identif = ?"), {kReference});
    for (const QString& reference : {kReference, QStringLiteral("123456780000000002")})
      c.execute(QStringLiteral("insert into Entete_CI values (?, '12345678', '2009-01-05', '2009-01-08', ?, ?, ?, 0, 0, "
                               "0, ?, 40, '00100123000001234577', 'AGENCE CENTRE', '021000000')"),
                {reference, kLignes, somme, somme, kLignes});
    // ChargePat is set to 26 % of the amount, rounded to two decimals, on both headers.
    c.execute(QStringLiteral("update Entete_CI set ChargePat = round(Montant_Indemnise * 0.26, 2)"));
  }
};

Environnement* g_env = nullptr;

// Runs pending events, so window loads and unloads started by a click finish before the step
// returns.
void traiter() { QApplication::processEvents(); }

// Null when no lines window is open.
frmlnCi* lignesOuvertes() { return qobject_cast<frmlnCi*>(g_env->principal->fenetre(QStringLiteral("frmlnCi"))); }

// "Saisie et Modification Lignes" on the declaration: the lines window
// loads, Rs_LnCi is reopened on its lines and the list shows them.
void BM_OuvrirLignes(benchmark::State& state) {
  bench::mesurer(
      state,
      [] {
        g_env->entetes->cmddetail->click();
        traiter();
      },
      [&state] {
        frmlnCi* l = lignesOuvertes();
        // The window must exist and list exactly kLignes rows. It is then unloaded, so the next
        // click opens it afresh.
        if (!l || l->DataGrid1->model()->rowCount() != kLignes) state.SkipWithError("liste mal ouverte");
        if (l) l->unload();
        traiter();
      });
}
BENCHMARK(BM_OuvrirLignes)->Unit(benchmark::kMillisecond);

void BM_Totaux(benchmark::State& state) {
  // The lines window is opened once, outside the loop, so only totaux is repeated.
  g_env->entetes->cmddetail->click();
  traiter();
  frmlnCi* l = lignesOuvertes();
  for (auto _ : state) {
    l->totaux();
    traiter();
  }
  // Reports the header's total_calc as the totals left it.
  state.counters["lignes"] = g_env->principal->rs_EntCi.field(QStringLiteral("total_calc")).toInt();
  l->unload();
  traiter();
}
BENCHMARK(BM_Totaux)->Unit(benchmark::kMillisecond);

// The export through the header window's button, and in the same iteration
// a bare read of the rows it joins.
void BM_ExportEtLectureJointe(benchmark::State& state) {
  // The file the export writes to the install folder's "expor" directory. It is used here only for
  // the byte counter.
  const QString chemin =
      QDir(common::installPath(QStringLiteral("expor"))).filePath(kReference + QStringLiteral("_CI .txt"));
  qint64 lecture = 0, exportation = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    {
      QSqlQuery q(g_env->principal->cnx.db());
      // Forward-only, so the driver does not keep the rows already read.
      q.setForwardOnly(true);
      // The same join the export writes. The left join keeps lines whose employee is missing, with
      // empty employee fields.
      q.prepare(QStringLiteral(
          "select d.N_SecSoc, s.nom, s.prenom, s.date_naiss, s.profes, d.Date_embauche, d.date_arret, "
          "d.Date_reprise, d.Nb_Heure, d.Salaire_Horaire, d.Mt_Indemnise, s.IdFonction, s.cpt_z, d.Cpt_z "
          "from Detail_CI d left join salarie s on s.num_salarie = d.N_SecSoc and s.cpt_z = d.Cpt_z "
          "where d.N_Identif = ? order by d.rowid"));
      q.addBindValue(kReference);
      q.exec();
      int n = 0;
      while (q.next()) {
        // All 14 values of each row are fetched, and DoNotOptimize keeps the reads from being
        // dropped.
        for (int i = 0; i < 14; ++i) benchmark::DoNotOptimize(q.value(i));
        ++n;
      }
      if (n != kLignes) state.SkipWithError("lecture incomplète");
    }
    lecture += t.nsecsElapsed();
    // The timer restarts after the read, so the export's time excludes it. Both times add up in
    // nanoseconds over the iterations.
    t.restart();
    g_env->entetes->cmdexpor->click();
    exportation += t.nsecsElapsed();
    // Any other last message, an error for example, skips the benchmark with that text.
    if (!g_env->ui.dernier.startsWith(QStringLiteral("Fichier Liste Nominative exportée")))
      state.SkipWithError(qPrintable(g_env->ui.dernier));
  }
  // kAvgIterations divides the millisecond total by the iteration count.
  state.counters["lecture_ms"] = benchmark::Counter(double(lecture) / 1e6, benchmark::Counter::kAvgIterations);
  state.counters["export_ms"] = benchmark::Counter(double(exportation) / 1e6, benchmark::Counter::kAvgIterations);
  // The ratio of the totals equals the ratio of the averages; it is 0 when no read time was
  // measured.
  state.counters["rapport"] = lecture > 0 ? double(exportation) / double(lecture) : 0;
  // The size of the file left by the last export.
  state.counters["octets"] = double(QFile(chemin).size());
}
BENCHMARK(BM_ExportEtLectureJointe)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
