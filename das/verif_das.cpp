/*
 * Checks each line of a DAS, joined with its employee, against blocking and warning rules before a
 * file is generated. ParcoursDas hands lines one at a time to a Parcours that appends its findings
 * to a result the two share; the first blocking rule or a thrown error stops the walk, and later
 * lines are ignored. fin hands the result over and empties it, and when the walk ran to its end
 * sets the question if more than 30 % of the employees lack a profession. Verif_Das then shows
 * every finding, the error or the question, and returns whether to go on.
 */
#include "das/verif_das.h"

#include <exception>

#include "common/app_title.h"
#include "common/keys.h"
#include "common/main1.h"
#include "platform/ui_service.h"
#include "platform/vb_error.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;

namespace das {

const QString kQuestionSansFonction = QStringLiteral(
    "Votre DAS présente un nombre important de salariés sans fonction, votre DAS peut être rejeté par la "
    "Velmorant!, voulez vous tout de même générer ce fichier ?");

namespace {

// A string variant is taken as it is; any other goes through vb::textOr.
QString texte(const QVariant& v) { return v.typeId() == QMetaType::QString ? v.toString() : vb::textOr(v); }
bool absent(const QVariant& v) { return vb::isNull(v); }
// Whether a column, trimmed, is empty (an absent one is).
bool videRogne(const QVariant& v) { return rognee(texte(v)).isEmpty(); }
double nombre(const QVariant& v) { return v.toDouble(); }

// Filled in when its leading value is not zero: the number read from the
// start (blanks skipped, a sign, digits, one point) holds a digit other than
// 0. The same answer as Val(compte) != 0, without converting: it runs on
// both accounts of every line.
bool valeurNonNulle(QStringView compte) {
  // Blanks are skipped anywhere and the scan stops at the first other character: "  0012" and
  // "-0.5" are filled in, "000.00", "0A7" and "0.0.5" are not.
  bool debut = false, point = false;
  for (QChar c : compte) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t' || u == u'\n') continue;
    if (!debut && (u == u'-' || u == u'+')) {
      debut = true;
    } else if (u >= u'0' && u <= u'9') {
      debut = true;
      if (u != u'0') return true;
    } else if (u == u'.' && !point) {
      debut = point = true;
    } else {
      break;
    }
  }
  return false;
}

// An account as the rules read it: trimmed, then set left in 20 characters
// (an absent account is 20 blanks, which is not filled in).
class Compte {
 public:
  // stocke_ is declared before vue_, so it is built first and the view points into text this
  // object already owns; an account longer than 20 characters keeps its first 20.
  explicit Compte(const QVariant& v) : stocke_(texte(v)), vue_(rognee(stocke_).left(20)) {}
  Compte(const Compte&) = delete;  // the view points into this object's text
  Compte& operator=(const Compte&) = delete;
  bool rempli() const { return valeurNonNulle(vue_); }
  bool ccpValide() const {
    if (!rempli()) return false;
    QString copie = vingt();  // the check rewrites its argument
    return Verif_CompteCCP(copie);
  }
  bool bancValide() const { return rempli() && Verif_CompteBanque(vingt()); }

 private:
  // The trimmed view padded back to 20 with blanks: "123" gives "123" followed by 17 blanks.
  QString vingt() const { return vue_.toString().leftJustified(20, QLatin1Char(' ')); }
  QString stocke_;
  QStringView vue_;
};

// Worked hours of a line, a 16-bit value: beyond its range the conversion
// fails and the walk ends in the error trap.
int heuresTravaillees(const LigneJointe& l) {
  // An absent unit gives 0 whatever the count; otherwise 15 "J" gives 120 hours, 1 "M" gives 209,
  // and an unknown unit gives 0.
  const QString unite = texte(l.type_dure);
  const double n = nombre(l.nbj_travail);
  if (absent(l.type_dure)) return 0;
  if (unite == QLatin1String("J")) return vb::CInt(n * 8);
  if (unite == QLatin1String("H")) return vb::CInt(n);
  if (unite == QLatin1String("M")) return vb::CInt(n * 209);
  return 0;
}

class Parcours {
 public:
  explicit Parcours(ResultatVerifDas& r) : r_(r) {}

  // false when a blocking rule stopped the walk on this line.
  bool examiner(const LigneJointe& l) {
    // Rules 1 and 2 read the trimmed number, while rules 3 to 5 slice the stored text as it was
    // read.
    const QString stocke = texte(l.num_salarie);
    const QStringView num = rognee(stocke);
    if (num == u"000000000000")
      return bloquer(1, dispositionA(l, QStringLiteral(" Numéro SS : "),
                                     QStringLiteral(" n'est pas valide, veuillez le renseigner SVP ")));
    if (num.size() != 12)
      return bloquer(
          2, dispositionA(l, QStringLiteral("Numéro SS : "), QStringLiteral(" pas valide moins de 12 caractères")));
    const QString naissance = texteDate(l.date_naiss);
    // Rule 3: the birth date's last two characters must equal the number's first two: "12/05/1985"
    // needs a number starting with "85"; an empty birth date text blocks too.
    if (naissance.isEmpty() || vb::Right(naissance, 2) != vb::Left(stocke, 2))
      return bloquer(3, dispositionA(l, QStringLiteral("Numéro SS : "),
                                     QStringLiteral(" N° SS ou date de naissance non valide ")));
    // Rule 4: the key computed over the first ten characters must equal the last two.
    if (Cle_SS(vb::Left(stocke, 10)) != vb::Right(stocke, 2))
      return bloquer(4, dispositionA(l, QStringLiteral("Numéro SS : "),
                                     QStringLiteral(" N° SS ou date de naissance non valide ")));

    const Compte ccp(l.num_cpt_ccp), banc(l.num_cpt_banc);
    // The employee has a valid account when either the CCP or the bank account passes its check.
    const bool compteValide = ccp.ccpValide() || banc.bancValide();
    // Rules 5 to 7 apply when etranger is "N", rules 8 to 10 otherwise. Rule 6 blocks only when
    // both accounts are present and both blank after trimming; absent accounts go on to rule 7,
    // which blocks because neither is valid.
    if (texte(l.etranger) == QLatin1String("N")) {
      if (!absent(l.NumActeNaiss) && vb::Mid(stocke, 3, 4) != vb::Right(texte(l.NumActeNaiss), 4))
        return bloquer(5, dispositionA(l, QStringLiteral("Numéro SS : "),
                                       QStringLiteral(" N° SS ou N° acte naissance non valide ")));
      if (!absent(l.num_cpt_ccp) && !absent(l.num_cpt_banc) && videRogne(l.num_cpt_ccp) && videRogne(l.num_cpt_banc))
        return bloquer(6, dispositionB(l, QStringLiteral(" sans numéro de compte ! ")));
      if (!compteValide) return bloquer(7, dispositionB(l, QStringLiteral(" sans numéro de compte valide ! ")));
    } else {
      if (absent(l.IdNat) || texte(l.IdNat).isEmpty())
        return bloquer(8, dispositionC(l, QStringLiteral("Code nationalité non spécifié  pour le salarié :   ")),
                       QStringLiteral("Controle nationalité"));
      const double nat = vb::Val(texte(l.IdNat));
      // Rule 9: Val of a non-numeric code is 0, so "abc" is refused like "4" or "247"; "12"
      // passes.
      if (nat < 1 || nat > 246 || nat == 4)
        return bloquer(9, dispositionC(l, QStringLiteral("Code nationalité incorrect pour le salarié N°  :  ")));
      // Rule 10 only warns, and only when one account is filled in but none is valid; it does not
      // stop the walk.
      if ((ccp.rempli() || banc.rempli()) && !compteValide)
        avertir(10, dispositionB(l, QStringLiteral(" sans numéro de compte valide ! ")));
    }

    // Rule 11 blocks an address present but shorter than 15 characters after trimming; an absent
    // address passes.
    if (!absent(l.adresse) && rognee(texte(l.adresse)).size() < 15)
      return bloquer(11, dispositionB(l, QStringLiteral(" adresse incorrecte ! ")));
    // Rule 12 warns and counts the line in sansFonction, which fin uses for the share question; an
    // absent, blank or "0000" profession counts.
    if (absent(l.IdFonction)) {
      avertir(12, dispositionB(l, QStringLiteral(" absence de profession  ! ")));
      ++r_.sansFonction;
    } else if (const QString f = texte(l.IdFonction); rognee(f) == u"0000" || rognee(f).isEmpty()) {
      avertir(12, dispositionB(l, QStringLiteral(" profession incorrecte ! ")));
      ++r_.sansFonction;
    }
    if (absent(l.PrenomPere) || absent(l.NomMere) || absent(l.PrenomMere) || videRogne(l.PrenomPere) ||
        videRogne(l.NomMere) || videRogne(l.PrenomMere))
      return bloquer(13, dispositionB(l, QStringLiteral(" prénom du père ou nom et prénom de la mère incorrecte ! ")));
    const QString nomMere = texte(l.NomMere), prenomMere = texte(l.PrenomMere);
    // Rule 14: rule 13 already refused blank names, so this catches a mother's name and first name
    // that are the same text after trimming.
    if (rognee(nomMere) == rognee(prenomMere))
      return bloquer(14, dispositionB(l, QStringLiteral(" nom et prénom de la mère incorrecte ! ")));
    // Rule 15: a presumed birth ("O") needs a birth date text starting with "01/01".
    if (texte(l.presume) == QLatin1String("O") && !naissance.startsWith(QLatin1String("01/01")))
      return bloquer(
          15,
          dispositionB(l, QStringLiteral(" pas de concordance entre le mention présumé avec la date de naissance")));
    // Rule 16: a zero duration with a positive salary blocks only when MotifDuree is present but
    // blank; an absent MotifDuree passes.
    if (!absent(l.nbj_travail) && nombre(l.nbj_travail) == 0 && !absent(l.sal_annuel) && nombre(l.sal_annuel) > 0 &&
        !absent(l.MotifDuree) && videRogne(l.MotifDuree))
      return bloquer(
          16, dispositionB(
                  l, QStringLiteral(
                         " possède un salaire déclaré sans durée travaillée, vous devez valider cette information")));
    if (!absent(l.nbj_travail) && nombre(l.nbj_travail) > 0) {
      const int heures = heuresTravaillees(l);
      // Rule 17: 120 hours is 15 days of 8, so 14 "J" (112 hours) with a salary of 20000 and
      // Confirme "N" blocks, while 15 "J" (120 hours) passes.
      if (!absent(l.sal_annuel) && nombre(l.sal_annuel) >= 20000 && heures < 120 &&
          confirmeEcrit(l.Confirme) == QLatin1String("N"))
        return bloquer(17, dispositionB(l, QStringLiteral(" possède un salaire de plus de 20000 avec durée travaillée "
                                                          "moins de 15j, votre confirmation est exigé !")));
    }
    return true;
  }

 private:
  // The boxes name the employee of the line they are about, handed in.
  static QString dispositionA(const LigneJointe& l, const QString& prefixe, const QString& regle) {
    return prefixe + texte(l.num_salarie) + QStringLiteral("  de l'employé  ") + texte(l.nom) + QStringLiteral("    ") +
           texte(l.prenom) + regle;
  }
  static QString dispositionB(const LigneJointe& l, const QString& regle) {
    return QStringLiteral("L'employé avec le N° SS : ") + texte(l.num_salarie) + QStringLiteral(" nom : ") +
           texte(l.nom) + QStringLiteral(" prénom : ") + texte(l.prenom) + regle;
  }
  static QString dispositionC(const LigneJointe& l, const QString& regle) {
    return regle + texte(l.num_salarie) + QStringLiteral("   ") + texte(l.nom) + QStringLiteral("    ") +
           texte(l.prenom);
  }
  // bloquer records the finding, marks the result blocked and returns false, which examiner
  // returns to end the walk; avertir records only.
  bool bloquer(int regle, const QString& t, const QString& titre = common::AppTitle) {
    r_.constats.push_back({regle, t, titre, true});
    r_.bloque = true;
    return false;
  }
  void avertir(int regle, const QString& t) { r_.constats.push_back({regle, t, common::AppTitle, false}); }

  ResultatVerifDas& r_;
};

}  // namespace

// r is declared before parcours, so the result exists before the Parcours takes its reference to
// it.
struct ParcoursDas::Impl {
  ResultatVerifDas r;
  Parcours parcours{r};
  bool arrete = false;
};

ParcoursDas::ParcoursDas() : d_(std::make_unique<Impl>()) {}
ParcoursDas::~ParcoursDas() = default;

void ParcoursDas::examiner(const LigneJointe& l) {
  // Once stopped, further lines are ignored; a line without its employee is skipped without any
  // finding.
  if (d_->arrete || !l.salariePresent) return;
  try {
    d_->arrete = !d_->parcours.examiner(l);
  } catch (const std::exception& e) {
    d_->r.erreur = platform::describe(e);
    d_->arrete = true;
  }
}

ResultatVerifDas ParcoursDas::fin(long long nombreSalaries) {
  ResultatVerifDas r = std::move(d_->r);
  // The result is moved out and its slot emptied, so findings are not handed over twice.
  d_->r = {};
  if (d_->arrete) return r;
  // Wide arithmetic: the share must not overflow with a few hundred lines.
  r.question = r.sansFonction > 0 && nombreSalaries != 0 &&
               static_cast<double>(r.sansFonction) * 100.0 / static_cast<double>(nombreSalaries) > 30;
  return r;
}

bool Verif_Das(const ResultatVerifDas& r) {
  for (const ConstatDas& c : r.constats)
    platform::MsgBox(c.texte, platform::Buttons::Ok, platform::Icon::Warning, c.titre);
  if (!r.erreur.isEmpty()) {
    Affiche_Erreur(r.erreur);
    return false;
  }
  if (r.bloque) return false;
  if (r.question)
    return platform::MsgBox(kQuestionSansFonction, platform::Buttons::YesNo, platform::Icon::Question, common::AppTitle,
                            2) == platform::Answer::Yes;
  return true;
}

}  // namespace das
