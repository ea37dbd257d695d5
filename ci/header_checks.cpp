/*
 * Implements a CI header's rules over plain texts and returns the first Refus that applies.
 * Verif_entete (new header) and VerifierModification (modification window) both start with a NUL
 * scan of every typed text. They then run their ordered rules over shared helpers: account checks,
 * the two site dates, cent-exact amounts and the expected charges from ChargeAttendue. On a charge
 * mismatch the new header asks whether to continue, and No refuses silently. The modification asks
 * whether to correct instead, and on Yes rewrites the charge text in its input. The remaining
 * functions serve the header window's boxes: the proposed charge, focus-loss warnings and the text
 * left in an amount box.
 */
#include "ci/header_checks.h"

#include "common/app_title.h"
#include "common/keys.h"
#include "common/montant.h"
#include "common/text_checks.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"
#include "validation/ci_fichier.h"

namespace vb = platform::vb;

namespace ci {

namespace {

// The picture keeps two decimals. Reading its output back with CDbl rounds a value to the cent as
// the labels show it.
const QString kPicture = QStringLiteral("## ### ### ###.00");

// A failed Refus. An empty focus leaves the focus where it is.
Refus refus(const QString& message, const QString& focus = QString()) { return {false, message, focus}; }

// A Yes/No question without icon: true for Yes.
bool demander(const QString& texte, const QString& titre) {
  return platform::MsgBox(texte, platform::Buttons::YesNo, platform::Icon::None, titre) == platform::Answer::Yes;
}

// Remainder of the 17 digits after the bank code of an account, as a number:
// 0 for a valid account; "-1" (zeros, or text that is no number) counts as
// refused.
bool compteValide(const QString& compte) {
  // The first three characters hold the bank code, which the callers check separately, so the
  // remainder is taken from the fourth character on.
  return vb::Val(Reste_97(vb::Mid(vb::Trim(compte), 4, 17))) == 0;
}

// The site's two dates read, or the refusal of the first that is no date.
struct DatesChantier {
  Refus refus;
  QDate arret;
  QDate reprise;
};
// The stop date is read first. When both dates are bad, the refusal and focus point at the stop
// date.
DatesChantier lireDates(const QString& texteArret, const QString& texteReprise) {
  const auto arret = vb::parseDate(texteArret);
  if (!arret)
    return {refus(QStringLiteral("Veuillez saisir correctement la date d'arrêt du chantier SVP"), "MskDateArret"), {}, {}};
  const auto reprise = vb::parseDate(texteReprise);
  if (!reprise)
    return {refus(QStringLiteral("Veuillez saisir correctement la date de reprise du chantier SVP"), "MskDateReprise"),
            {},
            {}};
  return {{}, *arret, *reprise};
}

bool nonNumeriqueOuNegatif(const QString& texte) { return !vb::IsNumeric(texte) || vb::CDbl(texte) < 0; }

}  // namespace

// The fund's arithmetic, from the total as the fund's label shows it: a
// charge that passes here passes the fund's check of the written file.
QString ChargeAttendue(const QString& montant, double taux) {
  // The total is formatted to the cent and read back before the fund's arithmetic runs, so the
  // charge comes from the rounded total. The result uses the same picture, which is the text both
  // checks compare against.
  const double affiche = vb::CDbl(vb::Format(vb::CDbl(montant), kPicture));
  return vb::Format(validation::ci::ChargeDuFonds(affiche, taux), kPicture);
}

// The declared amount as its box shows it, read under the user's locale
// (its decimal separator, digits grouped as the box groups them once left):
// 1003,99 under a comma locale is 1003.99, never 1003; 0 for a text that is
// no number there.
double MontantDeclare(const QString& montant) { return vb::IsNumeric(montant) ? vb::CDbl(montant) : 0; }

QString PropositionCharge(const QString& montant, double taux) {
  const double declare = MontantDeclare(montant);
  // Zero, negative and unreadable totals all propose "0", because MontantDeclare reads an
  // unreadable text as 0.
  if (!(declare > 0)) return QStringLiteral("0");
  try {
    // CStr gives plain number text without the picture's grouping, so the charge box receives an
    // editable value.
    return vb::CStr(validation::ci::ChargeDuFonds(vb::CDbl(vb::Format(declare, kPicture)), taux));
  } catch (const std::exception&) {
    // A failure in formatting or in the fund's arithmetic falls back to the unrounded product.
    return vb::CStr(declare * taux);  // beyond the currency: refused when the header is checked
  }
}

namespace {

// The first typed amount of the header that cannot be kept to the cent.
Refus refusMontants(std::initializer_list<TexteSaisi> montants) {
  // The list order decides which box's refusal, and so which focus, wins when several amounts
  // fail.
  for (const TexteSaisi& m : montants)
    if (QString r = RefusMontantSaisi(m.champ, m.texte); !r.isEmpty()) return refus(r, m.boite);
  return {};
}

}  // namespace

// Only the total must be positive. The charge boxes only need to read as numbers, so 0 or a
// negative charge is not warned about here.
QString AvertissementMontant(BoiteMontant boite, const QString& texte) {
  const bool numerique = vb::IsNumeric(texte);
  switch (boite) {
    case BoiteMontant::Somme:
      if (!numerique) return QStringLiteral("Veuillez saisir un nombre, comme montant total des salaires annuels SVP !");
      if (MontantDeclare(texte) <= 0)
        return QStringLiteral("Erreur, le montant du brut à payer ne peut être nul ou négatif!");
      return {};
    case BoiteMontant::Charge26:
      return numerique ? QString() : QStringLiteral("Veuillez saisir un nombre, comme montant total des charges SS 26% SVP !");
    case BoiteMontant::Charge1221:
      return numerique ? QString()
                       : QStringLiteral("Veuillez saisir un nombre, comme montant total des charges VELMORANT 12.21% SVP !");
    case BoiteMontant::Charge0375:
      return numerique ? QString()
                       : QStringLiteral("Veuillez saisir un nombre, comme montant total des charges SS 0.375% SVP !");
  }
  // Reached only by a value outside the four enumerators.
  return {};
}

Refus Verif_entete(const SaisieEntete& s, const QDate& today) {
  // A NUL (pasted) in any typed text, before all other rules.
  QString boite;
  // RefusNul reports the first field in this list that holds a NUL and sets boite to its box's
  // objectName, which then takes the focus.
  const QString nul = RefusNul({{QStringLiteral("Référence"), s.reference, QStringLiteral("MskReference")},
                                {QStringLiteral("Date Arrêt"), s.dateArret, QStringLiteral("MskDateArret")},
                                {QStringLiteral("Date Reprise"), s.dateReprise, QStringLiteral("MskDateReprise")},
                                {QStringLiteral("Nombre Salariés"), s.effectif, QStringLiteral("total_salEdit")},
                                {QStringLiteral("Montant des indemnités"), s.montant, QStringLiteral("sumEdit")},
                                {QStringLiteral("Charges VELMORANT 12.21 %"), s.charge1221, QStringLiteral("SS1221")},
                                {QStringLiteral("Charges SS 26 %"), s.charge26, QStringLiteral("SS26")},
                                {QStringLiteral("Charges VELMORANT 0.375 %"), s.charge0375, QStringLiteral("SS0375")},
                                {QStringLiteral("Code agence"), s.codeAgence, QStringLiteral("MskAgbnq")},
                                {QStringLiteral("Agence"), s.libelleAgence, QStringLiteral("txtAgBnq")},
                                {QStringLiteral("N° de compte bancaire"), s.compte, QStringLiteral("MskNCompteBnq")},
                                {QStringLiteral("Téléphone"), s.telephone, QStringLiteral("TxtTelephone")}},
                               &boite);
  if (!nul.isEmpty()) return refus(nul, boite);
  const QString reference = vb::Trim(s.reference);
  const QString compte = vb::Trim(s.compte);
  // An empty employer is refused before the reference is compared with it.
  if (s.employeur.isEmpty()) return refus(QStringLiteral("Veuillez spécifier le numéro employeur SVP"), "cmbemp");
  // The reference must begin with the trimmed employer number. Employer "12345678" needs a
  // reference starting "12345678".
  if (vb::Left(reference, 8) != vb::Trim(s.employeur))
    return refus(QStringLiteral("le numéro de référence ne correspond pas à cet employeur"), "MskReference");
  // The site's number is digits only: a sign, a separator or a blank that a
  // number would accept is refused by the fund.
  if (!ReferenceEnChiffres(reference))
    return refus(QStringLiteral("le numéro de référence est incorrecte !!"), "MskReference");
  if (s.banque.isEmpty()) return refus(QStringLiteral("Veuillez indiquer la banque SVP !"), "CmbBnq");
  // The account carries the bank code in characters 1–3 and the agency code in characters 4–8. For
  // "01234567…", the bank must be "012" and the agency "34567".
  if (vb::Left(compte, 3) != s.banque)
    return refus(QStringLiteral("erreur au niveau du RIB, vérifier le code de la banque SVP !"), "MskNCompteBnq");
  if (vb::Mid(compte, 4, 5) != s.codeAgence)
    return refus(QStringLiteral("erreur au niveau du RIB, vérifier le code de l'agence bancaire SVP !"),
                 "MskNCompteBnq");
  if (vb::Trim(s.libelleAgence).isEmpty())
    return refus(QStringLiteral("Veuillez saisir l'intitulé de votre agence bancaire SVP !"), "txtAgBnq");
  if (!compteValide(compte)) return refus(QStringLiteral(" Numèro de compte bancaire incorrecte  SVP !"), "txtAgBnq");
  // The fund's own rule on the account the file will carry.
  if (const Refus r = RefusCompteDuFonds(compte, QStringLiteral("MskNCompteBnq")); !r.ok) return r;
  // The dates are read only after every account rule has passed.
  const DatesChantier dates = lireDates(s.dateArret, s.dateReprise);
  if (!dates.refus.ok) return dates.refus;
  // daysTo counts from the resume date to today. 90 days later still passes and 91 is refused. A
  // future resume date gives a negative count here and is refused a few lines below.
  if (dates.reprise.daysTo(today) > 90)
    return refus(QStringLiteral("LE Délai de complément du dossier doit être inféieur à 90j de la date de reprise!"),
                 "MskDateReprise");
  // An equal stop and resume date is refused too.
  if (dates.arret >= dates.reprise)
    return refus(QStringLiteral("la date d'arrêt ne peut être ultérieure ou égale à la date de reprise du chantier"));
  if (dates.reprise > today)
    return refus(QStringLiteral("la date de reprise ne peut être ultérieure à la date du jour ! "));
  // Each amount must read as a number that is not negative before refusMontants checks that it
  // holds to the cent.
  if (nonNumeriqueOuNegatif(s.montant))
    return refus(QStringLiteral("Veuillez saisir une valeur correcte pour la somme des salaires!"));
  if (nonNumeriqueOuNegatif(s.charge26))
    return refus(QStringLiteral("Veuillez saisir une valeur correcte pour les charges SS patronales!"));
  if (nonNumeriqueOuNegatif(s.charge1221))
    return refus(QStringLiteral("Veuillez saisir une valeur correcte pour les charges CP VELMORANT!"));
  if (nonNumeriqueOuNegatif(s.charge0375))
    return refus(QStringLiteral("Veuillez saisir une valeur correcte pour les charges CI VELMORANT!"));
  if (const Refus r =
          refusMontants({{QStringLiteral("Montant des indemnités"), s.montant, QStringLiteral("sumEdit")},
                         {QStringLiteral("Charges SS 26 %"), s.charge26, QStringLiteral("SS26")},
                         {QStringLiteral("Charges VELMORANT 12.21 %"), s.charge1221, QStringLiteral("SS1221")},
                         {QStringLiteral("Charges VELMORANT 0.375 %"), s.charge0375, QStringLiteral("SS0375")}});
      !r.ok)
    return r;
  // A headcount beyond a 16-bit integer fails here, before rule 18.
  if (!vb::IsNumeric(s.effectif) || vb::CInt(s.effectif) < 0)
    return refus(QStringLiteral("Veuillez saisir un nombre de salariés correct!"));
  // A zero total with staff, or a total with no staff, is refused. Both zero passes.
  const double montant = vb::CDbl(s.montant);
  const int effectif = vb::CInt(s.effectif);
  if ((montant == 0 && effectif > 0) || (montant > 0 && effectif == 0))
    return refus(QStringLiteral("Valeurs incorrectes !"));

  // enMonnaie picks the reading of the typed charge: CCur for the two larger charges, plain CDbl
  // for the 0.375 % one. The expected side is always read with CDbl.
  const struct {
    const QString& saisie;
    double taux;
    bool enMonnaie;
    const char* texte;
    const char* titre;
  } charges[] = {
      {s.charge26, kTauxChargePat, true, "charges SS patronales '26%' incorrectes, ", "controle charges SS"},
      {s.charge1221, kTauxChargeCp, true, "charges CP '12.21%' VELMORANT incorrectes, ", "controle charges VELMORANT "},
      {s.charge0375, kTauxChargeCi, false, "charges CI '0.375%' VELMORANT incorrectes, ", "controle charges VELMORANT "},
  };
  for (const auto& c : charges) {
    const double attendue = vb::CDbl(ChargeAttendue(s.montant, c.taux));
    const double saisie = c.enMonnaie ? vb::CCur(c.saisie) : vb::CDbl(c.saisie);
    // A matching charge asks nothing. A mismatch asks once: Yes moves on to the next charge, and
    // No returns a refusal with an empty message, so nothing more is shown.
    if (saisie == attendue) continue;
    if (!demander(QString::fromUtf8(c.texte) + QStringLiteral(" Voulez vous continuer ?"), QString::fromUtf8(c.titre)))
      return refus(QString());
  }

  // The hours and telephone come after the charge questions, so the user can answer all three
  // questions and still be refused here.
  if (s.heures.isEmpty())
    return refus(QStringLiteral("Veuillez indiquer le nombre d'heures travaillées par semaine SVP"), "CmbHS");
  if (vb::Trim(s.telephone).isEmpty())
    return refus(
        QStringLiteral("Veuillez saisir le numéro du téléphone de cet employeur dans la table employeur SVP!"));
  return {};
}

bool CompteAccepteParLeFonds(const QString& compte) { return Verif_CompteBanque(vb::Trim(compte)); }

Refus RefusCompteDuFonds(const QString& compte, const QString& focus) {
  if (CompteAccepteParLeFonds(compte)) return {};
  return refus(validation::ci::kTexteCompteErrone + QStringLiteral(" (") + vb::Trim(compte) + QStringLiteral(")"),
               focus);
}

bool ReferenceEnChiffres(const QString& reference) {
  // The trimmed reference must have 9 to 18 characters, all digits. The 8-digit "12345678" is
  // refused, "123456789" passes, and 19 digits are refused.
  return reference.size() > 8 && reference.size() <= 18 && QueDesChiffres(reference);
}

QString EchangerSeparateur(const QString& texte) {
  QString t = texte;
  // The search starts at the second character, so a leading separator never triggers a swap. A
  // comma is tested first: "12,5" becomes "12.5", "12.5" becomes "12,5", and ",5" stays as it is.
  if (t.indexOf(QLatin1Char(','), 1) >= 0) return t.replace(QLatin1Char(','), QLatin1Char('.'));
  if (t.indexOf(QLatin1Char('.'), 1) >= 0) return t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t;
}

QString TexteMontantQuitte(const QString& texte) {
  try {
    // A text readable as a currency amount comes back as its plain number text. Any failure to
    // read it swaps the separator once instead.
    return vb::CStr(vb::CCur(texte));
  } catch (const std::exception&) {
    return EchangerSeparateur(texte);
  }
}

QString NouvelleReference(const QString& reference) {
  QString r = reference;
  // Every "_" is removed wherever it stands, so "123456789__" becomes "123456789".
  return r.remove(QLatin1Char('_'));
}

// s is non-const because a charge answered Yes is overwritten in place. The caller sees the
// correction even when a later rule refuses.
Refus VerifierModification(SaisieModifEntete& s, const QDate& today) {
  // A NUL (pasted) in any typed text, before all other rules.
  QString boite;
  const QString nul = RefusNul({{QStringLiteral("Référence"), s.reference, QStringLiteral("Mskreference")},
                                {QStringLiteral("Montant des indemnités"), s.montant, QStringLiteral("sumedit")},
                                {QStringLiteral("Nombre Salariés"), s.effectif, QStringLiteral("totaledit")},
                                {QStringLiteral("Charges SS 26 %"), s.charge26, QStringLiteral("SS26")},
                                {QStringLiteral("Charges VELMORANT 12.21 %"), s.charge1221, QStringLiteral("SS1221")},
                                {QStringLiteral("Charges VELMORANT 0.375 %"), s.charge0375, QStringLiteral("SS0375")},
                                {QStringLiteral("Date Arrêt"), s.dateArret, QStringLiteral("MskDateArret")},
                                {QStringLiteral("Date Reprise"), s.dateReprise, QStringLiteral("MskDateReprise")},
                                {QStringLiteral("Agence"), s.libelleAgence, QStringLiteral("txtAgBnq")},
                                {QStringLiteral("N° de compte bancaire"), s.compte, QStringLiteral("MskNCompteBnq")}},
                               &boite);
  if (!nul.isEmpty()) return refus(nul, boite);
  const QString reference = vb::Trim(s.reference);
  // Unlike Verif_entete, this refusal moves no focus.
  if (vb::Left(reference, 8) != vb::Trim(s.employeurEntete))
    return refus(QStringLiteral("le numéro de référence ne correspond pas à cet employeur"));
  // A reference of the employer number alone (nothing after it, not even the
  // prompt) would be stored as 8 digits: refused as the prompt is.
  if (vb::Mid(reference, 9, 1) == QLatin1String("_") || reference.size() < 9 ||
      !ReferenceEnChiffres(NouvelleReference(reference)))
    return refus(QStringLiteral("le numéro de référence est incorrecte"));
  // Both the total and the headcount are read with CDbl and must be strictly positive. A zero
  // headcount that the new header accepts with a zero total is refused here.
  if (!vb::IsNumeric(s.montant) || !vb::IsNumeric(s.effectif) || vb::CDbl(s.montant) <= 0 ||
      vb::CDbl(s.effectif) <= 0)
    return refus(QStringLiteral("Valeurs incorrectes!"));
  if (const Refus r =
          refusMontants({{QStringLiteral("Montant des indemnités"), s.montant, QStringLiteral("sumedit")},
                         {QStringLiteral("Charges SS 26 %"), s.charge26, QStringLiteral("SS26")},
                         {QStringLiteral("Charges VELMORANT 12.21 %"), s.charge1221, QStringLiteral("SS1221")},
                         {QStringLiteral("Charges VELMORANT 0.375 %"), s.charge0375, QStringLiteral("SS0375")}});
      !r.ok)
    return r;

  const struct {
    QString& saisie;
    double taux;
    const char* texte;
  } charges[] = {
      {s.charge26, kTauxChargePat, "le montant des charges SS 26% est incorrecte, "},
      {s.charge1221, kTauxChargeCp, "le montant des charges VELMORANT CP 12.21% est incorrecte, "},
      {s.charge0375, kTauxChargeCi, "le montant des charges VELMORANT CP 0.375% est incorrecte, "},
  };
  for (auto& c : charges) {
    // Both sides are compared as numbers. On Yes the box's text becomes the picture-formatted
    // expected charge, digit grouping included. On No the typed value stays and the checks go on
    // without a refusal.
    const QString attendue = ChargeAttendue(s.montant, c.taux);
    if (vb::CDbl(c.saisie) == vb::CDbl(attendue)) continue;
    if (demander(QString::fromUtf8(c.texte) + QStringLiteral("voulez vous Corriger ?"), QStringLiteral("controle charge")))
      c.saisie = attendue;
  }

  // The dates are checked after the charge questions, so a correction accepted above stays in s
  // even if a date is then refused.
  const DatesChantier dates = lireDates(s.dateArret, s.dateReprise);
  if (!dates.refus.ok) return dates.refus;
  if (dates.reprise.daysTo(today) > 90)
    return refus(QStringLiteral("dépassement de date de reprise du chantier (plus de 90j) SVP"), "MskDateReprise");
  // One refusal covers both an inverted pair of dates and a resume date after today, and it moves
  // no focus.
  if (dates.arret >= dates.reprise || dates.reprise > today)
    return refus(QStringLiteral("la date d'arrêt ne peut être ultérieure ou égale à la date de reprise du chantier, ou "
                                "supérieure à la date du jour !!"));
  // The lines are compared only once the site's own dates are consistent.
  if (const Refus r = DatesContreLignes(s.lignes, dates.arret, dates.reprise); !r.ok) return r;
  if (vb::Trim(s.libelleAgence).isEmpty())
    return refus(QStringLiteral("Veuillez saisir le libellé de votre agence bancaire SVP !"), "txtAgBnq");
  if (!compteValide(s.compte)) return refus(QStringLiteral(" Numèro de compte bancaire incorrecte  SVP !"), "txtAgBnq");
  if (const Refus r = RefusCompteDuFonds(s.compte, QStringLiteral("MskNCompteBnq")); !r.ok) return r;
  // HTS holds 40, 44 or 48: an empty choice cannot be stored.
  if (s.heures.isEmpty())
    return refus(QStringLiteral("Veuillez indiquer le nombre d'heures travaillées par semaine SVP"), "CmbHS");
  return {};
}

Refus DatesContreLignes(const QList<DatesLigneCi>& lignes, const QDate& arret, const QDate& reprise) {
  // The employee label is the number alone when the name and first name are both blank. Otherwise
  // it is the number followed by the trimmed name and first name in parentheses.
  auto salarie = [](const DatesLigneCi& l) {
    const QString nom = vb::Trim(vb::Trim(l.nom) + QLatin1Char(' ') + vb::Trim(l.prenom));
    return nom.isEmpty() ? vb::Trim(l.numero) : vb::Trim(l.numero) + QStringLiteral(" (") + nom + QLatin1Char(')');
  };
  for (const DatesLigneCi& l : lignes) {
    // Dates that are not stored (invalid) are skipped. Within a line the stop date is tested
    // before the resume date, and the first line at fault ends the scan.
    if (l.arret.isValid() && l.arret < arret)
      return refus(QStringLiteral("La ligne du salarié %1 est arrêtée le %2, avant la date d'arrêt du chantier (%3) : "
                                  "corrigez cette ligne ou la date d'arrêt SVP !")
                       .arg(salarie(l), vb::FormatDate(l.arret), vb::FormatDate(arret)),
                   "MskDateArret");
    if (l.reprise.isValid() && l.reprise > reprise)
      return refus(QStringLiteral("La ligne du salarié %1 reprend le %2, après la date de reprise du chantier (%3) : "
                                  "corrigez cette ligne ou la date de reprise SVP !")
                       .arg(salarie(l), vb::FormatDate(l.reprise), vb::FormatDate(reprise)),
                   "MskDateReprise");
  }
  return {};
}

}  // namespace ci
