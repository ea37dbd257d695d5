// The employee list and picker over 100,000 employees: opening the list,
// searching "BEN" by name and sorting by name, and the picker's opening and
// search. The list reads rows in pages; only the ordered row keys of a query
// are read whole.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "app/mdi_princ.h"
#include "platform/data_grid.h"
#include "platform/database.h"
#include "platform/ui_service.h"
#include "registers/frm_ins_num_sal.h"
#include "registers/frmsalarie.h"
#include "bench_ui.h"

namespace {

// The fill's row count. BM_OuvrirListe also checks for it in the list's title.
constexpr int kEmployes = 100000;

// Starts the program on a database that remplir fills with 246 nationalities and 100,000
// employees.
struct Environnement : bench::ProgrammeDemarre<> {
  Environnement() : ProgrammeDemarre(remplir) {}

  static void remplir(platform::Connection& c) {
    static const char* const noms[] = {"BENALI",  "BOUZID", "HAMIDI",   "BENAMAR",  "KACI",   "MEZIANE", "SAIDI",
                                       "ZERROUK", "AMRANI", "CHERIF",   "BENSALEM", "DJABRI", "FERHAT",  "GHERBI",
                                       "HADDAD",  "LARBI",  "MANSOURI", "NACER",    "OUALI",  "BENCHIKH"};
    static const char* const prenoms[] = {"AHMED", "MOHAMED", "FATIMA", "KARIM", "AMINA", "YACINE", "SAMIRA"};
    // Nationality IDs are "001" to "246", padded to three digits. The employees' IdNat "004" is
    // among them.
    for (int i = 1; i <= 246; ++i)
      c.execute(QStringLiteral("insert into Nationalite (ID, Libelle) values (?, ?)"),
                {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("PAYS %1").arg(i)});
    c.beginTrans();
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral(
        "insert into salarie (Num_Salarie, cpt_z, nom, prenom, sf, date_naiss, lieu_naiss, adresse, ville, c_postal, "
        "presume, etranger, num_cpt_ccp, num_cpt_banc, SEXE, Telephone, IdNat, IdFonction) "
        "values (?, 1, ?, ?, 'M', ?, '   ALGER CENTRE', 'RUE DES FLEURS', 'ALGER', '16000', 'N', 'N', '', "
        "'00000000000000000000', 'M', '0555123456', '004', '0002')"));
    quint32 graine = 12345;
    // A fixed-seed linear congruential generator returning 15 bits (0 to 32767). Every run
    // therefore fills the same rows.
    auto hasard = [&graine] { return graine = graine * 1103515245u + 12345u, (graine >> 16) & 0x7fff; };
    for (int i = 0; i < kEmployes; ++i) {
      q.addBindValue(
          QStringLiteral("%1").arg(100000000000LL + qint64(hasard()) * 100000 + i, 12, 10, QLatin1Char('0')));
      // The name is one of twenty family names plus a suffix from 0 to 96. Four of the twenty
      // names begin with "BEN", which the searches below use.
      q.addBindValue(QString::fromLatin1(noms[hasard() % std::size(noms)]) + QStringLiteral(" %1").arg(hasard() % 97));
      q.addBindValue(QString::fromLatin1(prenoms[hasard() % std::size(prenoms)]));
      // Days are kept from 1 to 28, so every month gives a valid date.
      q.addBindValue(
          QDate(1950 + int(hasard() % 50), 1 + int(hasard() % 12), 1 + int(hasard() % 28)).toString(Qt::ISODate));
      if (!q.exec()) qFatal("insert: %s", qPrintable(q.lastError().text()));
    }
    c.commitTrans();
  }
};

Environnement* g_env = nullptr;

void traiter() { QApplication::processEvents(); }

frmsalarie* ouvrirListe() { return bench::ouvrirParMenu<frmsalarie>(*g_env->principal, "wsal", "frmsalarie"); }

void fermerListe() {
  if (auto* f = g_env->principal->fenetre(QStringLiteral("frmsalarie"))) f->unload();
  traiter();
}

void BM_OuvrirListe(benchmark::State& state) {
  for (auto _ : state) {
    frmsalarie* f = ouvrirListe();
    // The title must show the full count. Closing the window is left out of the timing.
    if (!f || f->FrameListe->title() != QStringLiteral("Liste Salariés  :  1   Sur %1").arg(kEmployes))
      state.SkipWithError("liste mal ouverte");
    state.PauseTiming();
    fermerListe();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OuvrirListe)->Unit(benchmark::kMillisecond);

void BM_ChercherBEN(benchmark::State& state) {
  frmsalarie* f = ouvrirListe();
  bench::mesurerRecherche(
      state,
      [f] {
        // Selects the search by name before the text is entered and the search is run.
        f->OptionNom->click();
        f->cherchedit->setText(QStringLiteral("BEN"));
        f->Cmdchr->click();
      },
      f->cmdend, g_env->principal->rs_sal);
  fermerListe();
}
BENCHMARK(BM_ChercherBEN)->Unit(benchmark::kMillisecond);

void BM_TrierParNom(benchmark::State& state) {
  frmsalarie* f = ouvrirListe();
  for (auto _ : state) {
    emit f->DataGrid1->headClick(QStringLiteral("nom"));
    traiter();
  }
  fermerListe();
}
BENCHMARK(BM_TrierParNom)->Unit(benchmark::kMillisecond);

void BM_TrierParNomApresRecherche(benchmark::State& state) {
  frmsalarie* f = ouvrirListe();
  // The search runs once, before the loop, so each timed sort works on its results rather than on
  // the whole list.
  f->cherchedit->setText(QStringLiteral("BEN"));
  f->Cmdchr->click();
  for (auto _ : state) {
    emit f->DataGrid1->headClick(QStringLiteral("nom"));
    traiter();
  }
  fermerListe();
}
BENCHMARK(BM_TrierParNomApresRecherche)->Unit(benchmark::kMillisecond);

void BM_SelecteurInitEtRecherche(benchmark::State& state) {
  for (auto _ : state) {
    // Each iteration times the picker's init, modal showing and "BEN" search. Its unload is paused
    // out of the timing.
    frm_ins_num_sal* p = frm_ins_num_sal::obtenir();
    p->init();
    platform::ui().showModal(p);
    traiter();
    p->cherchedit->setText(QStringLiteral("BEN"));
    p->Command1->click();
    traiter();
    state.PauseTiming();
    p->unload();
    traiter();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelecteurInitEtRecherche)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::lancer(argc, argv, g_env); }
