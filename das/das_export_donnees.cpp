/*
 * Reads the lines of a DAS declaration joined with their employees, and supplies the date,
 * confirmation, trimming and totals helpers used on those values. LecteurLignesJointes maps each
 * query column onto a LigneJointe member through kChamps and converts it by the column's declared
 * type. LecteurEnAvance runs one such reader on a thread with its own read-only connection. It
 * hands lots to the caller's suivante through a deque guarded by one mutex and one condition
 * variable. The destructor sets arret before joining, so a reader waiting for room in the queue
 * wakes and returns.
 */
#include "das/das_export_donnees.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/database.h"
#include "platform/row_texts.h"
#include "platform/statement.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace das {

namespace {

// The employee's columns are aliased, so that no name of the join repeats.
const QString kLignesJointes = QStringLiteral(
    "select l.num_salarie, l.cpt_z, l.sal_annuel, l.nbj_travail, l.type_dure, l.date_es, l.type_date_es, "
    "l.Confirme, l.MotifDuree, s.Num_Salarie as s_present, s.nom as s_nom, s.prenom as s_prenom, s.sf as s_sf, "
    "s.SEXE as s_sexe, s.date_naiss as s_date_naiss, s.lieu_naiss as s_lieu_naiss, s.adresse as s_adresse, "
    "s.profes as s_profes, s.IdFonction as s_idfonction, s.PrenomPere as s_prenompere, s.NomMere as s_nommere, "
    "s.PrenomMere as s_prenommere, s.NIN as s_nin, s.ville as s_ville, s.c_postal as s_c_postal, "
    "s.presume as s_presume, s.etranger as s_etranger, s.num_cpt_ccp as s_ccp, s.num_cpt_banc as s_banc, "
    "s.banque as s_banque, s.NumActeNaiss as s_acte, s.agence_banque as s_agence, s.Telephone as s_tel, "
    "s.Email as s_email, s.CinNumber as s_cin, s.IdNat as s_idnat "
    "from ligne_das l left join salarie s on s.cpt_z = l.cpt_z and s.Num_Salarie = l.num_salarie "
    "where l.num_emp = ? and l.annee = ? and l.type_das = ? order by l.rowid");

// The columns of the query in their order (nullptr: the employee's presence).
using Champ = QVariant LigneJointe::*;
// The entries must follow the select list of kLignesJointes column for column; a column added to
// one needs its place in the other.
constexpr Champ kChamps[] = {&LigneJointe::num_salarie,  &LigneJointe::cpt_z,
                             &LigneJointe::sal_annuel,   &LigneJointe::nbj_travail,
                             &LigneJointe::type_dure,    &LigneJointe::date_es,
                             &LigneJointe::type_date_es, &LigneJointe::Confirme,
                             &LigneJointe::MotifDuree,   nullptr,
                             &LigneJointe::nom,          &LigneJointe::prenom,
                             &LigneJointe::sf,           &LigneJointe::SEXE,
                             &LigneJointe::date_naiss,   &LigneJointe::lieu_naiss,
                             &LigneJointe::adresse,      &LigneJointe::profes,
                             &LigneJointe::IdFonction,   &LigneJointe::PrenomPere,
                             &LigneJointe::NomMere,      &LigneJointe::PrenomMere,
                             &LigneJointe::NIN,          &LigneJointe::ville,
                             &LigneJointe::c_postal,     &LigneJointe::presume,
                             &LigneJointe::etranger,     &LigneJointe::num_cpt_ccp,
                             &LigneJointe::num_cpt_banc, &LigneJointe::banque,
                             &LigneJointe::NumActeNaiss, &LigneJointe::agence_banque,
                             &LigneJointe::Telephone,    &LigneJointe::Email,
                             &LigneJointe::CinNumber,    &LigneJointe::IdNat};
constexpr int kColonnes = int(std::size(kChamps));
// The index of the nullptr entry in kChamps (s_present); the left join gives Null there when no
// employee matches the line's cpt_z and num_salarie.
constexpr int kPresence = 9;

}  // namespace

LecteurLignesJointes::LecteurLignesJointes(platform::Connection& cnx, const EnteteDas& entete)
    : st_(std::make_unique<platform::Statement>(cnx, kLignesJointes)) {
  // Every column is read as a recordset reads it, by its declared type in
  // its table (a Date a QDate, an Integer an int).
  for (int c = 0; c < kColonnes; ++c) lecture_.emplace_back(st_->declaredType(c));
  // Binds num_emp, annee and type_das in the order of the query's three placeholders.
  st_->start({entete.num_emp, entete.annee, entete.Type});
}

LecteurLignesJointes::~LecteurLignesJointes() = default;

const LigneJointe* LecteurLignesJointes::suivante() { return lire(ligne_) ? &ligne_ : nullptr; }

bool LecteurLignesJointes::lire(LigneJointe& l) {
  platform::Statement& st = *st_;
  if (!st.next()) return false;
  // With no employee, every employee column below is Null as well.
  l.salariePresent = !st.isNull(kPresence);
  // The texts of the line in one buffer that each of them shares (one
  // allocation a line): a text copied from the line keeps it alive.
  QAnyStringView textes[kColonnes];
  // First pass: measures the text columns so that one RowTexts buffer of the exact total size can
  // hold them all.
  qsizetype place = 0, nombre = 0;
  for (int c = 0; c < kColonnes; ++c) {
    if (!kChamps[c] || !st.isText(c)) continue;
    textes[c] = st.textView(c);
    place += textes[c].size();
    ++nombre;
  }
  platform::RowTexts tampon(place, nombre);
  for (int c = 0; c < kColonnes; ++c) {
    if (!kChamps[c]) continue;
    // Non-text columns leave their view null and are taken through st.value; each value then goes
    // through the converter of its declared type.
    l.*kChamps[c] = lecture_[size_t(c)](textes[c].isNull() ? st.value(c) : QVariant(tampon.add(textes[c])));
  }
  return true;
}

struct LecteurEnAvance::Impl {
  static constexpr size_t kLot = 512;     // lines
  // With lots of 512 lines, at most 4 × 512 = 2048 lines wait in the queue, besides the lot being
  // filled and the lot the caller walks.
  static constexpr size_t kEnAvance = 4;  // lots read and not yet taken, at most

  Impl(const QString& chemin, const EnteteDas& entete) : chemin(chemin), entete(entete) {}

  // The reading thread: its own connection, read-only, and fresh lines
  // (nothing of a line handed over is written again).
  void lire() {
    try {
      platform::Connection cnx;
      cnx.open(chemin);
      cnx.execute(QStringLiteral("pragma query_only = on"));
      LecteurLignesJointes lecteur(cnx, entete);
      for (bool fin = false; !fin;) {
        // A new vector for each lot, so a lot already handed to the caller is never written again.
        std::vector<LigneJointe> lot(kLot);
        size_t n = 0;
        while (n < kLot && lecteur.lire(lot[n])) ++n;
        lot.resize(n);
        // A short lot means the reader ran dry: 1030 lines give lots of 512, 512 and 6; exactly
        // 1024 give 512, 512, then an empty lot that is not queued but still sets fini.
        fin = n < kLot;
        std::unique_lock<std::mutex> verrou(mutex);
        // Blocks while the queue is full; arret also ends the wait, so the destructor's join
        // cannot hang here.
        reveil.wait(verrou, [this] { return arret || prets.size() < kEnAvance; });
        if (arret) return;
        if (n > 0) prets.push_back(std::move(lot));
        fini = fin;
        reveil.notify_all();
      }
    } catch (...) {
      const std::lock_guard<std::mutex> verrou(mutex);
      echec = std::current_exception();
      fini = true;
      reveil.notify_all();
    }
  }

  const QString chemin;
  const EnteteDas entete;
  std::thread fil;
  std::mutex mutex;
  std::condition_variable reveil;
  std::deque<std::vector<LigneJointe>> prets;
  bool fini = false;
  bool arret = false;
  std::exception_ptr echec;
  // The caller's alone: the lot it walks.
  std::vector<LigneJointe> courant;
  size_t suivant = 0;
};

LecteurEnAvance::LecteurEnAvance(const QString& chemin, const EnteteDas& entete)
    : d_(std::make_unique<Impl>(chemin, entete)) {
  // The lambda captures the raw Impl pointer; it stays valid because the destructor joins before
  // d_ is released.
  d_->fil = std::thread([d = d_.get()] { d->lire(); });
}

LecteurEnAvance::~LecteurEnAvance() {
  {
    const std::lock_guard<std::mutex> verrou(d_->mutex);
    // Set under the mutex so that the reader's wait predicate cannot miss it between its check and
    // its sleep.
    d_->arret = true;
  }
  d_->reveil.notify_all();
  d_->fil.join();
}

const LigneJointe* LecteurEnAvance::suivante() {
  // The current lot is the caller's alone, so it is walked without the lock.
  if (d_->suivant < d_->courant.size()) return &d_->courant[d_->suivant++];
  std::unique_lock<std::mutex> verrou(d_->mutex);
  d_->reveil.wait(verrou, [this] { return !d_->prets.empty() || d_->fini; });
  // Lots queued before a failure are handed out first; the stored exception is thrown only once
  // the queue is empty.
  if (d_->prets.empty()) {
    if (d_->echec) std::rethrow_exception(d_->echec);
    return nullptr;
  }
  d_->courant = std::move(d_->prets.front());
  d_->prets.pop_front();
  // Room was freed in the queue: wakes a reader waiting on kEnAvance.
  d_->reveil.notify_all();
  // Index 0 is returned now, so the next call starts at 1.
  d_->suivant = 1;
  return &d_->courant.front();
}

namespace {
// "yyyy-MM-dd" read by hand: the database's date text, met once or twice on
// every line of a declaration.
QDate dateIso(const QString& t) {
  // Anything shorter or without both dashes falls through to vb::parseDate in dateDe; characters
  // after position 9, such as a time, are ignored.
  if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
  int chiffres[8];
  int n = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return {};
    chiffres[n++] = c - u'0';
  }
  const int annee = chiffres[0] * 1000 + chiffres[1] * 100 + chiffres[2] * 10 + chiffres[3];
  // An impossible month or day, as in "2023-13-40", gives an invalid QDate, and dateDe then tries
  // vb::parseDate.
  return QDate(annee, chiffres[4] * 10 + chiffres[5], chiffres[6] * 10 + chiffres[7]);
}
}  // namespace

QDate dateDe(const QVariant& valeur) {
  if (vb::isNull(valeur)) return {};
  if (valeur.typeId() == QMetaType::QDate) return valeur.toDate();
  if (valeur.typeId() == QMetaType::QDateTime) return valeur.toDateTime().date();
  const QString texte = valeur.toString();
  const QDate iso = dateIso(texte);
  if (iso.isValid()) return iso;
  return vb::parseDate(texte).value_or(QDate());
}

QString texteDate(const QVariant& valeur) {
  const QDate d = dateDe(valeur);
  if (!d.isValid()) return QString();
  int annee = 0, mois = 0, jour = 0;
  d.getDate(&annee, &mois, &jour);
  // Years outside 1000..9999 cannot be written as four digits by the code below.
  if (annee < 1000 || annee > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
  // For 2023-07-05, the day digits are 0 and 5, the month digits 0 and 7, and the year digits 2,
  // 0, 2, 3, giving "05/07/2023".
  const char16_t texte[10] = {
      char16_t(u'0' + jour / 10),    char16_t(u'0' + jour % 10),        u'/',
      char16_t(u'0' + mois / 10),    char16_t(u'0' + mois % 10),        u'/',
      char16_t(u'0' + annee / 1000), char16_t(u'0' + annee / 100 % 10), char16_t(u'0' + annee / 10 % 10),
      char16_t(u'0' + annee % 10)};
  return QString::fromUtf16(texte, 10);
}

QString confirmeEcrit(const QVariant& v) {
  if (vb::isNull(v)) return QStringLiteral("N");
  const QString t = v.toString();
  // A non-empty text keeps only its first character, so "Oui" is written "O".
  return t.isEmpty() ? QStringLiteral(" ") : t.left(1);
}

QStringView rognee(QStringView t) {
  qsizetype debut = 0, fin = t.size();
  while (debut < fin && t[debut] == u' ') ++debut;
  while (fin > debut && t[fin - 1] == u' ') --fin;
  // An all-blank text gives an empty view, since debut then reaches fin.
  return t.mid(debut, fin - debut);
}

namespace {
// Two numbers as their default text form writes them (15 significant digits).
bool differe15(const QVariant& a, const QVariant& b) {
  // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 and 0.3 both give "0.3", so
  // they do not differ.
  return QString::number(vb::CDbl(a), 'g', 15) != QString::number(vb::CDbl(b), 'g', 15);
}
}  // namespace

bool totauxDifferent(const EnteteDas& e) {
  // Both pairs are read before either is compared: a Null anywhere stops.
  const bool somme = differe15(e.sum_calc, e.sum_annuel);
  // Both comparisons run before the ||, so a Null in the second pair throws even when the sums
  // already differ.
  const bool nombre = differe15(e.total_calc, e.total_salarie);
  return somme || nombre;
}

}  // namespace das
