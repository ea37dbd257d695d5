/*
 * Checks a DAS line typed in the add window (Saisie) or the modification window before it is
 * written. verifierLigne builds a one-use Verification over the typed values and the caller's
 * Controle callbacks, which supply the duration, the employee's other lines, the employee check
 * and the yes/no questions. It runs prechecks, then the rules as member functions in an order that
 * depends on the window, and the first rule that returns a verdict ends the check. A refusal
 * carries a message, a focus and an icon; a declined question ends with a default verdict; a
 * passing check returns the salary, duration, confirmation flag and motive.
 */
#include "das/ligne_checks.h"

#include "common/app_title.h"
#include "common/montant.h"
#include "common/text_checks.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
using platform::Icon;

namespace das {

namespace {

// The empty date mask; a date equal to this text counts as not typed.
const QString kDateVide = QStringLiteral("__/__/____");
constexpr int kMaxLignesSalarie = 2;
// The campaign ends in month 6 of its year, so a movement dated later is refused.
constexpr int kDernierMois = 6;
// Maximum durations per unit: 2920 hours, 12 months or 365 days.
constexpr int kMaxHeures = 2920;
constexpr int kMaxMois = 12;
constexpr int kMaxJours = 365;
// Conversion factors: 26 working days per month and 8 hours per day for the date check, 209 hours
// per month in heures, and 173.33 hours per month in mois.
constexpr int kJoursParMois = 26;
constexpr int kHeuresParJour = 8;
constexpr int kHeuresParMois = 209;
constexpr double kHeuresMensuelles = 173.33;
constexpr double kSalaireEleve = 20000.00;
// 120 hours is 15 days of 8 hours, the short duration named in the high-salary question.
constexpr int kDureeCourte = 120;

const QString kSansMouvement = QStringLiteral(
    "Veuillez indiquer s'il s'agit d'une entrée ou d'une sortie et saisir sa date SVP : une ligne DAS sans "
    "mouvement ni date ne peut être déclarée !");

// Builds a refusal, with a warning icon unless another icon is given.
Verdict refus(const QString& message, Focus focus = Focus::Aucun, Icon icone = Icon::Warning) {
  Verdict v;
  v.message = message;
  v.focus = focus;
  v.icone = icone;
  return v;
}

// A default verdict, not accepted, used when the user answers no or the employee callback
// declines.
Verdict fin() { return Verdict{}; }

// One check: the values of the click, the duration read once, and the
// rules each window applies in its own order.
class Verification {
 public:
  // Holds references to the typed values and the callbacks, so both must outlive executer.
  Verification(FenetreLigne f, const SaisieLigne& s, const Controle& c) : f_(f), s_(s), c_(c) {}

  Verdict executer();

 private:
  // The duration is read once and cached so that every rule sees the same values; with no callback
  // it is a default Duree.
  const Duree& duree() {
    if (!duree_) duree_ = c_.duree ? c_.duree() : Duree{};
    return *duree_;
  }
  // The salary as an amount with four decimals, for the comparisons with 0 and 20000.00.
  double montant() const { return vb::CCur(S_); }
  bool avecDate() const { return s_.date != kDateVide; }

  std::optional<Verdict> regleMotif();              // 5
  std::optional<Verdict> regleAutresLignes();       // 6
  std::optional<Verdict> regleMouvementEtDate();    // neither movement nor date
  std::optional<Verdict> regleDateValide();         // 7 (and a date typed halfway without movement)
  std::optional<Verdict> regleDateSansMouvement();  // 8
  std::optional<Verdict> regleFinCampagne();        // 9
  std::optional<Verdict> regleDureeLisible();       // 10
  std::optional<Verdict> regleLimites();            // 11
  std::optional<Verdict> regleDates();              // 12
  std::optional<Verdict> regleSalaireEleve();       // 13
  std::optional<Verdict> regleSalaireMoyen();       // 14
  std::optional<Verdict> reglePositif();            // 15
  std::optional<Verdict> regleSalaireNul();         // 16

  // True only when a question callback exists and returns true, so without a callback every
  // question counts as "no" and ends the check.
  bool demander(const QString& texte, Icon icone, int parDefaut) {
    platform::MessageRequest r{texte, common::AppTitle, icone, platform::Buttons::YesNo, parDefaut};
    return c_.question && c_.question(r);
  }

  FenetreLigne f_;
  const SaisieLigne& s_;
  const Controle& c_;
  // Set from the typed salary in executer before any rule runs.
  double S_ = 0;
  std::optional<Duree> duree_;
  // Stays "N" unless the motive rule or the high-salary question sets it to "O".
  QString confirme_ = QStringLiteral("N");
  QString motif_;
};

// Applies only to a positive salary with a zero duration. While the motive list is inactive, the
// verdict asks for it to be enabled and focused. Once it is active, a motive is required, and that
// motive is kept with Confirme set to "O".
std::optional<Verdict> Verification::regleMotif() {
  if (!(montant() > 0 && duree().D == 0)) return std::nullopt;
  if (!s_.motifActif) {
    Verdict v =
        refus(QStringLiteral("Vous avez saisie un salaire sans durée de travail, veuillez selectionner le motif "
                             "de ce salaire dans la liste SVP !"),
              Focus::Motif, Icon::Information);
    v.activerMotif = true;
    return v;
  }
  if (s_.motif.isEmpty())
    return refus(QStringLiteral("Prière de saisir le motif de ce salaire sans durée de travail SVP"));
  motif_ = s_.motif;
  confirme_ = QStringLiteral("O");
  return std::nullopt;
}

std::optional<Verdict> Verification::regleAutresLignes() {
  const QList<QVariant> dates = c_.autresLignes ? c_.autresLignes() : QList<QVariant>{};
  if (const QString r = refusAutresLignes(dates, s_.date); !r.isEmpty()) return refus(r);
  return std::nullopt;
}

std::optional<Verdict> Verification::regleMouvementEtDate() {
  // The declaration file carries a movement and its date on every line: a
  // line without them would be rejected by the fund.
  if (s_.mouvement != Mouvement::Aucun || avecDate()) return std::nullopt;
  return refus(kSansMouvement);
}

// Checked only when a movement is chosen or a date is typed.
std::optional<Verdict> Verification::regleDateValide() {
  // A date typed halfway is refused as well when no movement is chosen:
  // such a line could be written neither with nor without its date.
  const bool aVerifier = s_.mouvement != Mouvement::Aucun || avecDate();
  if (!aVerifier || vb::IsDate(s_.date)) return std::nullopt;
  return refus(f_ == FenetreLigne::Saisie ? QStringLiteral("Date d'Entree / Sortie incorrecte !")
                                          : QStringLiteral("Date incorrecte !"));
}

// Catches a valid date typed with no movement, which the previous rule lets through.
std::optional<Verdict> Verification::regleDateSansMouvement() {
  if (avecDate() && vb::IsDate(s_.date) && s_.mouvement == Mouvement::Aucun)
    return refus(
        QStringLiteral("Vous avez rempli le champ date sans indiquer s'il s'agit d'une date d'entrée ou de sortie!"));
  return std::nullopt;
}

// Runs only with a movement, once the date has passed regleDateValide. For a campaign year annee,
// month 6 of annee passes, while month 7 of annee or any later year is refused.
std::optional<Verdict> Verification::regleFinCampagne() {
  if (s_.mouvement == Mouvement::Aucun) return std::nullopt;
  const QDate t = vb::CDate(s_.date);
  if (t.year() > s_.annee || (t.year() == s_.annee && t.month() > kDernierMois))
    return refus(QStringLiteral("La date est superieure à l'année de compagne!"));
  return std::nullopt;
}

// A negative duration value is refused.
std::optional<Verdict> Verification::regleDureeLisible() {
  if (duree().D < 0) return refus(QStringLiteral("Veuillez saisir une valeur correcte pour la durée de travail SVP"));
  return std::nullopt;
}

// Each unit has its own limit; a unit other than H, M or J passes.
std::optional<Verdict> Verification::regleLimites() {
  const Duree& d = duree();
  if ((d.U == QLatin1String("H") && d.D > kMaxHeures) || (d.U == QLatin1String("M") && d.D > kMaxMois) ||
      (d.U == QLatin1String("J") && d.D > kMaxJours))
    return refus(QStringLiteral("Durée de travail superieure au maximum autorisé!"));
  return std::nullopt;
}

std::optional<Verdict> Verification::regleDates() {
  const int64_t a = joursDisponibles(s_.mouvement, vb::CDate(s_.date), s_.annee);
  if (!dureeTientDansLesDates(duree(), a))
    return refus(QStringLiteral("Date entrée ou durée travaillée erronée, veuillez rectifier SVP!"));
  return std::nullopt;
}

// For example, a salary of 25000 for 10 days (80 hours) raises the question. "No" ends the check,
// and "yes" sets Confirme to "O". A duration of zero hours skips the rule.
std::optional<Verdict> Verification::regleSalaireEleve() {
  const int32_t h = heures(duree().D, duree().U);
  if (!(montant() >= kSalaireEleve && h > 0 && h < kDureeCourte)) return std::nullopt;
  if (!demander(QStringLiteral("Vous avez affecté un salaire de plus de 20000.00 da pour une durée travaillée de moins "
                               "de 15 jours, etes vous sûr de votre choix ?"),
                Icon::Question, 2))
    return fin();
  confirme_ = QStringLiteral("O");
  return std::nullopt;
}

// Asked for any duration that converts to a non-zero number of months. For example, 120000 over 6
// months shows an average of 20000; "no" ends the check.
std::optional<Verdict> Verification::regleSalaireMoyen() {
  const double m = mois(duree().D, duree().U);
  if (m == 0) return std::nullopt;
  if (!demander(questionSalaireMoyen(f_, S_, m), Icon::None, 1)) return fin();
  return std::nullopt;
}

std::optional<Verdict> Verification::reglePositif() {
  if (S_ < 0) return refus(QStringLiteral("Veuillez saisir une valeur positive de salaire annuel"));
  return std::nullopt;
}

std::optional<Verdict> Verification::regleSalaireNul() {
  if (S_ == 0 && duree().D > 0)
    return refus(QStringLiteral("Vous devez accompagner un salaire nul d'une durée de travail nulle!"));
  return std::nullopt;
}

Verdict Verification::executer() {
  using Regle = std::optional<Verdict> (Verification::*)();
  // Runs the rules in order and returns the first verdict produced.
  auto suite = [this](std::initializer_list<Regle> regles) -> std::optional<Verdict> {
    for (Regle r : regles)
      if (auto v = (this->*r)()) return v;
    return std::nullopt;
  };

  // A NUL (pasted) in any typed text, before all other rules.
  QString boite;
  // Only the salary entry names a box, so a non-empty boite sends the focus to the salary.
  const QString nul = RefusNul({{QStringLiteral("N° Sec Soc"), s_.numero},
                                {QStringLiteral("Salaire annuel"), s_.salaire, QStringLiteral("sal_annueledit")},
                                {QStringLiteral("Date"), s_.date}},
                               &boite);
  if (!nul.isEmpty()) return refus(nul, boite.isEmpty() ? Focus::Aucun : Focus::Salaire);

  // Saisie: number, salary format and amount, then the employee is chosen and confirmed by its
  // callback (a refusal there ends silently), then all thirteen rules run.
  if (f_ == FenetreLigne::Saisie) {
    if (s_.numero == QLatin1String("0000000000"))
      return refus(QStringLiteral("Numéro SS non valide, prière de selectionner le bon numéro SVP"));
    if (!vb::IsNumeric(s_.salaire))
      return refus(QStringLiteral("Veuillez saisir un montant monètaire SVP"), Focus::Salaire);
    if (QString r = RefusMontantSaisi(QStringLiteral("Salaire Annuel"), s_.salaire); !r.isEmpty())
      return refus(r, Focus::Salaire);
    S_ = vb::CDbl(s_.salaire);
    if (vb::Trim(s_.numero).isEmpty()) return refus(QStringLiteral("Vous n'avez pas sélectionné de salarié ! "));
    if (c_.salarie && !c_.salarie()) return fin();
    if (auto v =
            suite({&Verification::regleMotif, &Verification::regleAutresLignes, &Verification::regleMouvementEtDate,
                   &Verification::regleDateValide, &Verification::regleDateSansMouvement,
                   &Verification::regleFinCampagne, &Verification::regleDureeLisible, &Verification::regleLimites,
                   &Verification::regleDates, &Verification::regleSalaireEleve, &Verification::regleSalaireMoyen,
                   &Verification::reglePositif, &Verification::regleSalaireNul}))
      return *v;
  } else {
    // Modification: a non-zero amount and an existing line are required, then eleven rules run,
    // with movement and duration first, motive later and the high-salary question last.
    if (!vb::IsNumeric(s_.salaire)) return refus(QStringLiteral("Veuillez saisir un nombre!"));
    if (QString r = RefusMontantSaisi(QStringLiteral("Salaire annuel"), s_.salaire); !r.isEmpty())
      return refus(r, Focus::Salaire);
    S_ = vb::CDbl(s_.salaire);
    if (montant() == 0) return refus(QStringLiteral("Veuillez saisir un montant SVP!"), Focus::Salaire);
    if (!s_.lignesPresentes) return refus(QStringLiteral("Aucun élément à modifier"));
    if (auto v = suite({&Verification::regleMouvementEtDate, &Verification::regleDateValide,
                        &Verification::regleDateSansMouvement, &Verification::regleFinCampagne,
                        &Verification::regleDureeLisible, &Verification::regleLimites, &Verification::regleMotif,
                        &Verification::reglePositif, &Verification::regleSalaireMoyen, &Verification::regleDates,
                        &Verification::regleSalaireEleve}))
      return *v;
  }
  // The accepted verdict carries the salary, the cached duration, the confirmation flag and the
  // motive.
  Verdict ok;
  ok.accepte = true;
  ok.salaire = S_;
  ok.duree = duree();
  ok.Confirme = confirme_;
  ok.MotifDuree = motif_;
  return ok;
}

}  // namespace

// Two or more other lines for the employee are refused. A single other line is refused only when
// its non-null date, once formatted, equals the typed date. With no other lines, an empty string
// means accepted.
QString refusAutresLignes(const QList<QVariant>& dates, const QString& date) {
  const int32_t nombre = int32_t(dates.size());
  if (nombre >= kMaxLignesSalarie)
    return QStringLiteral(
        "au moins deux lignes DAS existe déja pour ce salarié!, vous pouvez cumulé les assiettes et la durée "
        "travaillée en cas de plusieurs entrées/sorties durant la campagne ");
  if (nombre == 1 && !vb::isNull(dates.first()) && vb::FormatDate(dates.first().toDate()) == date)
    return QStringLiteral("Erreur, Date Entrée/ sortie est la même sur une autre ligne, veuillez la corriger SVP!");
  return {};
}

Verdict verifierLigne(FenetreLigne fenetre, const SaisieLigne& saisie, const Controle& controle) {
  return Verification(fenetre, saisie, controle).executer();
}

// Converts a duration to hours; for example, 3 M gives 627. An unknown unit gives 0, which skips
// the high-salary rule.
int32_t heures(int32_t D, const QString& U) {
  if (U == QLatin1String("H")) return D;
  if (U == QLatin1String("J")) return kHeuresParJour * D;
  if (U == QLatin1String("M")) return kHeuresParMois * D;
  return 0;
}

// Converts a duration to months, rounded through CCur; for example, 52 J gives 2. An unknown unit
// gives 0, which skips the average-salary question.
double mois(int32_t D, const QString& U) {
  if (U == QLatin1String("H")) return vb::CCur(D / kHeuresMensuelles);
  if (U == QLatin1String("J")) return vb::CCur(double(D) / kJoursParMois);
  if (U == QLatin1String("M")) return D;
  return 0;
}

// An entry counts the days from its date to 1 July of annee, so an entry 30 days before that gives
// 30. Any other movement counts the days from 1 July of the previous year to the date.
int64_t joursDisponibles(Mouvement mouvement, const QDate& date, int annee) {
  if (mouvement == Mouvement::Entree) return date.daysTo(QDate(annee, 7, 1));
  return QDate(annee - 1, 7, 1).daysTo(date);
}

// A duration must fit in the days available: 3 M needs at least 78 days, and 100 H needs at least
// 13 days, since 8 × 13 = 104. An unknown unit always fits.
bool dureeTientDansLesDates(const Duree& d, int64_t a) {
  if (d.U == QLatin1String("M")) return a >= int64_t(kJoursParMois) * d.D;
  if (d.U == QLatin1String("J")) return a >= d.D;
  if (d.U == QLatin1String("H")) return int64_t(kHeuresParJour) * a >= d.D;
  return true;
}

// The average is the salary divided by the months, rounded and grouped by thousands, so 120000
// over 6 reads "20 000.00". The two windows differ only in the spaces before "Da".
QString questionSalaireMoyen(FenetreLigne fenetre, double salaire, double mois) {
  const QString fin = fenetre == FenetreLigne::Saisie ? QStringLiteral("  Da, Voulez vous valider ses données ?")
                                                      : QStringLiteral("   Da, Voulez vous valider ses données ?");
  return QStringLiteral("le salaire déclaré mensuel moyen est de : ") +
         vb::Format(vb::CCur(salaire / mois), QStringLiteral("## ### ### ###.00")) + fin;
}

}  // namespace das
