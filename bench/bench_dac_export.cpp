// The export of a DAC declaration of 200,000 lines (DAC_BENCH_LIGNES=2000000
// in the environment: 2,000,000 lines), and the peak of resident memory it
// takes over the started program's. The file's bytes are kept on disc until
// they are written: the peak grows with the lines only by the checks'
// fingerprints, about fifty bytes a line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTimer>

#include "app/install.h"
#include "app/mdi_princ.h"
#include "app/schema.h"
#include "bench_data.h"
#include "bench_ui.h"
#include "common/install_folder.h"
#include "common/keys.h"
#include "dac/dac_export.h"
#include "platform/database.h"
#include "platform/ui_service.h"

namespace {

const QString kEmployeur = QStringLiteral("12345678");
const QString kPeriode = QStringLiteral("2024T1");
constexpr double kAssiette = 30000;

int nombreLignes() {
  const int n = qEnvironmentVariableIntValue("DAC_BENCH_LIGNES");
  return n > 0 ? n : 200000;
}

// A bank account of its own for each employee, whose digits 4 to 20 leave
// remainder 0 modulo 97 (the duplicate scans and the account rate pass).
QString rib(int i) {
  const qint64 base = qint64(i + 1) * 100;
  const qint64 x = base + (97 - base % 97) % 97;
  return QStringLiteral("001") + QStringLiteral("%1").arg(x, 17, 10, QLatin1Char('0'));
}

// An installation folder whose database holds one employer's declaration of
// `lignes` lines, each of an employee of its own who passes every check
// before the export (built once a size, then reused).
QString dossierExport(int lignes) {
  const QString dossier = QDir::temp().filePath(QStringLiteral("das_bench_dac_export_%1").arg(lignes));
  const QString pret = QDir(dossier).filePath(QStringLiteral("Data/ready_2"));
  if (QFile::exists(pret)) return dossier;
  QDir(dossier).removeRecursively();
  app::setUpInstallation(dossier);
  {
    platform::Connection c;
    c.open(QDir(dossier).filePath(QStringLiteral("Data/das.db")));
    app::schema::creerToutes(c);
    c.execute(QStringLiteral("pragma journal_mode=off"));
    c.beginTrans();
    c.execute(QStringLiteral("insert into employeur values (?, 'SARL GRANDS TRAVAUX', 'ZONE INDUSTRIELLE ROUIBA', "
                             "'021000000', 'contact@exemple.dz')"),
              {kEmployeur});
    c.execute(QStringLiteral("insert into Periode (Code, Etat) values (?, 'N')"), {kPeriode});
    QSqlQuery s(c.db());
    s.prepare(QStringLiteral(
        "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, presume, etranger, NumActeNaiss, "
        "CommuneNaiss, PrenomPere, NomMere, PrenomMere, NIN, num_cpt_ccp, num_cpt_banc, profes, adresse, Telephone, "
        "Email, CinNumber, IdNat, SEXE) values (?, 1, ?, ?, 'M', '1985-03-15', 'N', 'N', ?, '0101', 'ALI', "
        "'BENALI', 'FATIMA', '109876543012345678', '', ?, 'MACON', ?, '0555123456', 'a.b@x.dz', "
        "'000000000000000', '004', 'M')"));
    QSqlQuery l(c.db());
    l.prepare(
        QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur, Assiette, "
                       "NBJT, Type_Nbjt, Date_ES, Type_ES) values (?, 1, ?, 1, ?, ?, 22, 'J', '2024-01-01', "
                       "'E')"));
    qint64 suivant = 0;
    for (int i = 0; i < lignes; ++i) {
      // The next number whose key is two digits (a large sum of digits gives
      // a key the number cannot hold).
      QString dix, cle;
      do {
        dix = QStringLiteral("85%1").arg(suivant++, 8, 10, QLatin1Char('0'));
        cle = Cle_SS(dix);
      } while (cle.size() != 2);
      const QString numero = dix + cle;
      s.addBindValue(numero);
      s.addBindValue(QStringLiteral("BENSALEM ") + bench::lettres(i));
      s.addBindValue(QStringLiteral("AHMED ") + bench::lettres(i / 7));
      s.addBindValue(QStringLiteral("0") + dix.mid(2, 4));
      s.addBindValue(rib(i));
      s.addBindValue(QStringLiteral("%1 RUE DES OLIVIERS ALGER").arg(i));
      s.exec();
      l.addBindValue(numero);
      l.addBindValue(kPeriode);
      l.addBindValue(kEmployeur);
      l.addBindValue(kAssiette);
      l.exec();
    }
    c.execute(QStringLiteral("insert into Entete_Dac (NumEmployeur, Periode, Assiette, Effectif_total, "
                             "Effectif_Reel, Type_Dac, Assiette_Calc, Effectif_Calc) values (?, ?, ?, ?, 0, 1, 0, 0)"),
              {kEmployeur, kPeriode, kAssiette * lignes, lignes});
    c.commitTrans();
  }
  QFile f(pret);
  f.open(QIODevice::WriteOnly);
  return dossier;
}

// Answers as the silent one, and keeps the last box's text (said when the
// export fails); with qtProgress, the progress windows are Qt's own.
class UiNotee : public bench::UiSilencieuse {
 public:
  platform::Answer message(const platform::MessageRequest& r) override {
    derniere = r.text;
    return bench::UiSilencieuse::message(r);
  }
  std::unique_ptr<platform::ProgressDisplay> progress(const platform::ProgressRequest& r) override {
    return qtProgress ? qt_.progress(r) : bench::UiSilencieuse::progress(r);
  }
  QString derniere;
  bool qtProgress = false;

 private:
  platform::QtUiService qt_;
};

// The started program on that folder (its first start fills the reference
// tables the checks read).
struct Environnement {
  Environnement() : lignes(nombreLignes()) {
    common::setInstallFolder(dossierExport(lignes));
    platform::UiService::install(&ui);
    m.Charger();
  }
  ~Environnement() { platform::UiService::install(nullptr); }
  int lignes;
  UiNotee ui;
  MDI_princ m;
};

Environnement* g_env = nullptr;

}  // namespace

// The whole export command to the fixed folder: totals, the lines' employees,
// the checks, the records, the fund's check of the bytes, the atomic write.
// peak_MB: the peak of resident memory during the export; debut_MB and
// apres_MB: resident before and after it.
static void BM_ExportDac(benchmark::State& state) {
  Environnement& p = *g_env;
  const QString chemin =
      common::installPath(QStringLiteral("expor/") + kEmployeur + QStringLiteral("_DAC_NOMINATIVE_2024T1.txt"));
  dac::DemandeExport demande;
  demande.declaration = {kEmployeur, kPeriode, 1};
  demande.assiette = kAssiette * p.lignes;
  demande.effectifTotal = p.lignes;
  demande.cheminFige = true;
  double debut = 0, pic = 0, apres = 0;
  for (auto _ : state) {
    QFile::remove(chemin);
    debut = bench::residentMegabytes();
    bench::resetPeak();
    if (dac::exporterDac(demande) != dac::IssueExport::Exportee || !QFile::exists(chemin))
      state.SkipWithError(("the export did not write its file: " + p.ui.derniere.toStdString()).c_str());
    pic = std::max(pic, bench::peakMegabytes());
    apres = bench::residentMegabytes();
  }
  state.counters["lignes"] = p.lignes;
  state.counters["octets"] = double(QFileInfo(chemin).size());
  state.counters["debut_MB"] = debut;
  state.counters["peak_MB"] = pic;
  state.counters["apres_MB"] = apres;
}
BENCHMARK(BM_ExportDac)->Unit(benchmark::kMillisecond)->Iterations(1);

// The clerk's side of the same export, with Qt's progress window: when it
// shows (fenetre_ms after the click), and when the command has ended
// (arret_ms) after an Escape pressed in it at 1 s. arrete: 1 when the export
// stopped and wrote nothing.
static void BM_EchapAUneSeconde(benchmark::State& state) {
  Environnement& p = *g_env;
  const QString chemin =
      common::installPath(QStringLiteral("expor/") + kEmployeur + QStringLiteral("_DAC_NOMINATIVE_2024T1.txt"));
  dac::DemandeExport demande;
  demande.declaration = {kEmployeur, kPeriode, 1};
  demande.assiette = kAssiette * p.lignes;
  demande.effectifTotal = p.lignes;
  demande.cheminFige = true;
  double fenetre = -1, arret = 0;
  bool arrete = false;
  p.ui.qtProgress = true;
  for (auto _ : state) {
    QFile::remove(chemin);
    QElapsedTimer depuis;
    bool echap = false;
    QTimer guet;
    guet.setInterval(10);
    QObject::connect(&guet, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("Progression") || !w->isVisible()) continue;
        if (fenetre < 0) fenetre = double(depuis.elapsed());
        if (!echap && depuis.elapsed() >= 1000) {
          echap = true;
          QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
      }
    });
    depuis.start();
    guet.start();
    arrete = dac::exporterDac(demande) == dac::IssueExport::Arretee && !QFile::exists(chemin);
    arret = double(depuis.elapsed());
  }
  p.ui.qtProgress = false;
  state.counters["fenetre_ms"] = fenetre;
  state.counters["arret_ms"] = arret;
  state.counters["arrete"] = arrete ? 1 : 0;
}
BENCHMARK(BM_EchapAUneSeconde)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
