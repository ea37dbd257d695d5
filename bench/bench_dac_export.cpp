// The export of a DAC declaration of 200,000 lines (DAC_BENCH_LIGNES=2000000
// in the environment: 2,000,000 lines), and the peak of resident memory it
// takes over the started program's, which must not grow with the lines
// beyond the file's own bytes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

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

// A name part made of letters only (the fund refuses digits in names).
QString lettres(int n) {
  QString t;
  do {
    t.prepend(QChar(u'A' + n % 26));
    n /= 26;
  } while (n > 0);
  return t;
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
  const QString pret = QDir(dossier).filePath(QStringLiteral("Data/ready"));
  if (QFile::exists(pret)) return dossier;
  QDir(dossier).removeRecursively();
  app::setUpInstallation(dossier);
  {
    platform::Connection c;
    c.open(QDir(dossier).filePath(QStringLiteral("Data/das.db")));
    using app::schema::Creation;
    for (Creation w : {Creation::Ci, Creation::Periode, Creation::Dac, Creation::Nationalite, Creation::Banque,
                       Creation::Commune, Creation::CtrlFile, Creation::Wilaya, Creation::Metiers})
      app::schema::creer(c, w);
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
    for (int i = 0; i < lignes; ++i) {
      const QString dix = QStringLiteral("85%1").arg(i, 8, 10, QLatin1Char('0'));
      const QString numero = dix + Cle_SS(dix);
      s.addBindValue(numero);
      s.addBindValue(QStringLiteral("BENSALEM ") + lettres(i));
      s.addBindValue(QStringLiteral("AHMED ") + lettres(i / 7));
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
  bench::UiSilencieuse ui;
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
      state.SkipWithError("the export did not write its file");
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

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
