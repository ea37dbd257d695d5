// The export of a DAS declaration of 50,000 lines on the large database,
// against a bare read of the same joined rows in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include "app/install.h"
#include "app/mdi_princ.h"
#include "bench_data.h"
#include "bench_ui.h"
#include "common/export_file.h"
#include "common/install_folder.h"
#include "common/keys.h"
#include "das/das_export.h"
#include "das/das_export_donnees.h"
#include "das/verif_das.h"
#include "platform/app_env.h"
#include "platform/database.h"
#include "platform/ui_service.h"
#include "validation/das_format.h"
#include "validation/verdict_export.h"

namespace {

constexpr int kLignes = 50000;
const QString kEmployeur = QStringLiteral("19999999");
constexpr int kAnnee = 2026;

// A fresh installation folder holding a copy of the large database, with
// one more employer and a declaration of 50,000 lines whose employees pass
// every pre-export rule (built once).
QString dossierExport() {
  const QString dossier = QDir::temp().filePath(QStringLiteral("das_bench_export_install"));
  const QString pret = QDir(dossier).filePath(QStringLiteral("Data/export_ready_3"));
  if (QFile::exists(pret)) return dossier;
  const QString base = QDir(bench::bigInstallFolder()).filePath(QStringLiteral("Data/das.db"));
  const QString copie = QDir(dossier).filePath(QStringLiteral("Data/das.db"));
  QDir(dossier).removeRecursively();
  app::setUpInstallation(dossier);
  QFile::remove(copie);
  {
    platform::Connection source;
    source.open(base);
    source.execute(QStringLiteral("vacuum into ?"), {copie});
  }
  {
    platform::Connection c;
    c.open(copie);
    c.execute(QStringLiteral("pragma journal_mode=off"));
    c.beginTrans();
    c.execute(QStringLiteral("insert into employeur values (?, 'SARL GRANDS TRAVAUX', 'ZONE INDUSTRIELLE ROUIBA', "
                             "'021000000', 'contact@exemple.dz')"),
              {kEmployeur});
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral(
        "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, profes, ville, "
        "c_postal, presume, etranger, num_cpt_ccp, num_cpt_banc, banque, agence_banque, SEXE, Telephone, Email, "
        "CinNumber, IdNat, NumActeNaiss, NIN, PrenomPere, NomMere, PrenomMere, IdFonction) values (?, 1, ?, ?, 'M', "
        "'1981-06-15', '   ALGER CENTRE', ?, 'MACON', 'ALGER', '16000', 'N', 'N', '123456768', '', 'CPA', "
        "'AGENCE 12', 'M', '0550123456', '', '000000123456789', '004', ?, ?, 'AHMED', "
        "'HADDAD', 'FATIMA', '0101')"));
    QSqlQuery l(c.db());
    l.prepare(
        QStringLiteral("insert into ligne_das values (?, 1, ?, ?, 1, 120000.5, 10, 'M', '2025-09-01', 'E', "
                       "'N', '')"));
    for (int i = 0; i < kLignes; ++i) {
      const QString dix = QStringLiteral("81%1").arg(i, 8, 10, QLatin1Char('0'));
      const QString numero = dix + Cle_SS(dix);
      q.addBindValue(numero);
      const QString acte = QStringLiteral("0") + dix.mid(2, 4);
      q.addBindValue(QStringLiteral("BENALI ") + bench::lettres(i));
      q.addBindValue(QStringLiteral("KARIM ") + bench::lettres(i / 7));
      q.addBindValue(QStringLiteral("%1 RUE DES FRERES BOUADOU ALGER").arg(i));
      q.addBindValue(acte);
      q.addBindValue(QStringLiteral("119810012") + acte + QStringLiteral("5678"));
      q.exec();
      l.addBindValue(numero);
      l.addBindValue(kEmployeur);
      l.addBindValue(kAnnee);
      l.exec();
    }
    c.execute(QStringLiteral("insert into entete_das values (?, ?, 1, ?, ?, ?, ?)"),
              {kEmployeur, kAnnee, 120000.5 * kLignes, kLignes, 120000.5 * kLignes, kLignes});
    c.commitTrans();
  }
  QFile f(pret);
  f.open(QIODevice::WriteOnly);
  return dossier;
}

// The started program on that folder (its start-up creates what it needs).
struct Environnement {
  Environnement() {
    common::setInstallFolder(dossierExport());
    platform::UiService::install(&ui);
    m.Charger();
    platform::Recordset rs;
    rs.open(QStringLiteral("select * from entete_das where num_emp = ? and annee = ? and Type = 1"), m.cnx,
            {kEmployeur, kAnnee});
    entete = *das::lireEntete(rs);
  }
  ~Environnement() { platform::UiService::install(nullptr); }
  bench::UiSilencieuse ui;
  MDI_princ m;
  das::EnteteDas entete;
};

Environnement* g_env = nullptr;

}  // namespace

// The export's own read alone: the same joined rows walked once, every
// value converted into the line, nothing checked or kept.
static void BM_LectureLignesJointes(benchmark::State& state) {
  Environnement& p = *g_env;
  for (auto _ : state) {
    das::LecteurLignesJointes lecteur(p.m.cnx, p.entete);
    int n = 0;
    for (; lecteur.suivante(); ++n) {
    }
    state.counters["lignes"] = n;
  }
}
BENCHMARK(BM_LectureLignesJointes)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bare read, the yardstick of the export: the same query read by the
// SQL driver alone, every value fetched and dropped.
static void BM_LecturePilote(benchmark::State& state) {
  Environnement& p = *g_env;
  for (auto _ : state) {
    QSqlQuery q(p.m.cnx.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select l.num_salarie, l.cpt_z, l.sal_annuel, l.nbj_travail, l.type_dure, l.date_es, l.type_date_es, "
        "l.Confirme, l.MotifDuree, s.Num_Salarie, s.nom, s.prenom, s.sf, s.SEXE, s.date_naiss, s.lieu_naiss, "
        "s.adresse, s.profes, s.IdFonction, s.PrenomPere, s.NomMere, s.PrenomMere, s.NIN, s.ville, s.c_postal, "
        "s.presume, s.etranger, s.num_cpt_ccp, s.num_cpt_banc, s.banque, s.NumActeNaiss, s.agence_banque, "
        "s.Telephone, s.Email, s.CinNumber, s.IdNat from ligne_das l left join salarie s on s.cpt_z = l.cpt_z and "
        "s.Num_Salarie = l.num_salarie where l.num_emp = ? and l.annee = ? and l.type_das = ? order by l.rowid"));
    q.addBindValue(p.entete.num_emp);
    q.addBindValue(p.entete.annee);
    q.addBindValue(p.entete.Type);
    q.exec();
    int n = 0;
    for (; q.next(); ++n)
      for (int i = 0; i < 36; ++i) benchmark::DoNotOptimize(q.value(i));
    state.counters["lignes"] = n;
  }
}
BENCHMARK(BM_LecturePilote)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole export command to the fixed folder: read, totals, checks, records,
// the fund's check of the bytes, atomic write. Its target: within 1.5x the
// bare read.
static void BM_ExportDas(benchmark::State& state) {
  Environnement& p = *g_env;
  const QString chemin = common::installPath(QStringLiteral("expor/") + kEmployeur + QStringLiteral("_DAS_2026.txt"));
  for (auto _ : state) {
    const auto ecrit = das::exporterDeclaration(p.m.cnx, {p.entete, true});
    if (ecrit != chemin) state.SkipWithError("the export did not write its file");
  }
  state.counters["octets"] = double(QFileInfo(chemin).size());
  state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_ExportDas)->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the export's time goes, step by step (ms, mean of the iterations).
static void BM_ExportEtapes(benchmark::State& state) {
  Environnement& p = *g_env;
  const QString chemin = common::installPath(QStringLiteral("expor/etapes.txt"));
  double examen = 0, controle = 0, ecriture = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const das::ExamenLignes e = das::examinerLignes(p.m.cnx, p.entete);
    if (e.verification.bloque || !e.fichier.erreur.isEmpty()) state.SkipWithError("the lines were refused");
    examen += t.nsecsElapsed() / 1e6;
    t.restart();
    QString erreur;
    const auto octets = common::octetsExport(QStringLiteral("etapes.txt"), e.fichier.lignes, &erreur);
    validation::FormatDas format;
    const auto nom = das::nomFichierDas(p.entete);
    if (!octets || !nom || !validation::controlerFichier(format, *nom, *octets).accepte())
      state.SkipWithError("the fund's check refused the file");
    // Staged on disc as the export stages them.
    const auto fichier = octets ? common::preparerExport(QStringLiteral("etapes.txt"), *octets, &erreur) : nullptr;
    controle += t.nsecsElapsed() / 1e6;
    t.restart();
    if (!fichier || !fichier->writeTo(chemin, &erreur)) state.SkipWithError("write failed");
    ecriture += t.nsecsElapsed() / 1e6;
  }
  const double n = double(state.iterations());
  // The walk: read, checks and records; the check: the bytes, the fund's check of them and their staging.
  state.counters["examen_ms"] = examen / n;
  state.counters["controle_ms"] = controle / n;
  state.counters["ecriture_ms"] = ecriture / n;
}
BENCHMARK(BM_ExportEtapes)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
