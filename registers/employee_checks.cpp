/*
 * Checks an employee's typed data before it is saved, in a fixed order of numbered rules.
 * Verif_Salarie builds a Verification and runs it. bloquants walks the rules and returns the first
 * blocking refusal as a Refus, while non-blocking findings are gathered into a list and into a
 * text separated by carriage returns. run shows the refusal, or shows the gathered warnings and
 * asks whether to save anyway, and fills a ConstatSalarie. Any exception thrown along the way is
 * shown and turns the result into an empty one marked erreur. chercherProprietaireNin finds
 * another employee holding the same NIN, reading a match differently for the entry and
 * modification windows.
 */
#include "registers/employee_checks.h"

#include <QVariant>
#include <exception>

#include "common/app_title.h"
#include "common/keys.h"
#include "common/main1.h"
#include "common/text_checks.h"
#include "platform/database.h"
#include "platform/ui_service.h"
#include "platform/vb_values.h"

namespace vb = platform::vb;
using platform::Buttons;
using platform::Icon;

namespace {

const QString kCR = QStringLiteral("\r");

// A blocking refusal: the rule, its box and where the focus goes.
struct Refus {
  // When omitted, the icon is a warning, the title is the application's and the focus is empty.
  Refus(int r, const QString& t, Icon i = Icon::Warning, const QString& ti = common::AppTitle, const QString& f = {})
      : regle(r), texte(t), icone(i), titre(ti), focus(f) {}
  int regle;
  QString texte;
  Icon icone;
  QString titre;
  QString focus;
};

// Name of a name box in each window.
QString boiteNom(FenetreSalarie f) {
  // The entry and modification windows name their name boxes differently; the refusal's focus must
  // carry the name the window uses.
  return f == FenetreSalarie::Ajout ? QStringLiteral("NomEdit") : QStringLiteral("nomedit");
}
QString boitePrenom(FenetreSalarie f) {
  return f == FenetreSalarie::Ajout ? QStringLiteral("PrenomEdit") : QStringLiteral("prenomedit");
}

// Trimmed and upper-cased, as the old engine compared texts without regard to case.
QString pourComparer(const QVariant& v) { return vb::Trim(v.toString()).toUpper(); }

// "Differs" as a SQL comparison reads it: a Null value differs from nothing.
bool differe(const QVariant& stocke, const QString& saisi) {
  // A Null stored value never differs, so a Null column on its own never marks a row as another
  // person's.
  if (vb::isNull(stocke)) return false;
  return pourComparer(stocke) != vb::Trim(saisi).toUpper();
}

bool differeDate(const QVariant& stocke, const QDate& saisie) {
  if (vb::isNull(stocke)) return false;
  QDate d = stocke.toDate();
  // When the value is not a date, the first ten characters are read as "yyyy-MM-dd". Text that
  // still does not read gives an invalid date, which differs from any valid typed date.
  if (!d.isValid()) d = QDate::fromString(stocke.toString().left(10), QStringLiteral("yyyy-MM-dd"));
  return d != saisie;
}

// A name holds no digit, no "," or "." and no ";" (the declaration files
// separate their fields with ";").
bool nomValide(const QString& texte) { return Verif_SansChiffre(texte) && !texte.contains(QLatin1Char(';')); }

// The length of a multi-line box's text as the old box counted it: a line
// break is the two characters CR LF.
int longueurBoite(const QString& texte) { return int(texte.size() + texte.count(QLatin1Char('\n'))); }

// The rules in order; each returns a refusal or nothing, and adds to the
// gathered warnings.
class Verification {
 public:
  Verification(const EmployeeInput& s, FenetreSalarie f, platform::Connection& cnx, const QDate& today)
      : s_(s), f_(f), cnx_(cnx), today_(today) {}

  ConstatSalarie run() {
    ConstatSalarie c;
    try {
      // A blocking refusal ends the check; the warnings gathered up to that point are not shown.
      if (auto r = bloquants(c)) {
        refuser(c, *r);
        return c;
      }
      c.avertissements = avertissements_;
      c.texteAvertissements = texte_;
      // With no warnings the employee is accepted without any box.
      if (texte_.isEmpty()) {
        c.accepte = true;
        return c;
      }
      platform::MsgBox(texte_, Buttons::Ok, Icon::Warning, common::AppTitle);
      c.accepte = platform::MsgBox(QStringLiteral("Des erreurs existent pour cet affilié, voulez vous tous de même "
                                                  "enregistrer l'affiliation de cet employé ?"),
                                   Buttons::YesNo, Icon::None, common::AppTitle, 1) == platform::Answer::Yes;
      // The function code is set here too, because this path does not go through refuser.
      c.codeFonction = codeFonction_;
      return c;
    } catch (const std::exception& e) {
      Affiche_Erreur(e);
      // The result is reset so that partial fields from before the exception are not returned.
      c = ConstatSalarie();
      c.erreur = true;
      return c;
    }
  }

 private:
  void refuser(ConstatSalarie& c, const Refus& r) {
    if (!r.texte.isEmpty()) platform::MsgBox(r.texte, Buttons::Ok, r.icone, r.titre);
    c.accepte = false;
    c.regle = r.regle;
    c.message = r.texte;
    c.focus = r.focus;
    c.codeFonction = codeFonction_;
    c.avertissements = avertissements_;  // gathered so far; not shown
  }

  void rassembler(const QString& texte) {
    avertissements_ << texte;
    // Each warning is wrapped in carriage returns: "A" then "B" give "\rA\r\rB\r".
    texte_ += kCR + texte + kCR;
  }

  std::optional<Refus> bloquants(ConstatSalarie& c) {
    const bool ajout = f_ == FenetreSalarie::Ajout;
    const bool national = !s_.etranger;
    const QString num = s_.numSS;
    const QString numSans = vb::Trim(num);

    // Rule 30, before all others: a NUL (pasted) in any typed text.
    QString boite;
    // The third item of each entry is the box's name; RefusNul writes the name of the offending
    // box into boite.
    const QString nul =
        RefusNul({{QStringLiteral("N° Sec Soc"), s_.numSS, QStringLiteral("num_salmask")},
                  {QStringLiteral("Clé"), s_.cle, QStringLiteral("clemask")},
                  {QStringLiteral("Date Naissance"), s_.dateNaiss, QStringLiteral("MskDate")},
                  {QStringLiteral("N° Acte de Naissance"), s_.acteNaiss, QStringLiteral("MskNumActeNaiss")},
                  {QStringLiteral("NIN"), s_.nin, QStringLiteral("MskNin")},
                  {QStringLiteral("Nom"), s_.nom, boiteNom(f_)},
                  {QStringLiteral("Prénom"), s_.prenom, boitePrenom(f_)},
                  {QStringLiteral("Prénom du père"), s_.prenomPere, QStringLiteral("PrenomPere")},
                  {QStringLiteral("Nom de la mère"), s_.nomMere, QStringLiteral("NomMere")},
                  {QStringLiteral("Prénom de la mère"), s_.prenomMere, QStringLiteral("PrenomMere")},
                  {QStringLiteral("Adresse"), s_.adresse, QStringLiteral("adredit")},
                  {QStringLiteral("Ville"), s_.ville, QStringLiteral("villeEdit")},
                  {QStringLiteral("Code postal"), s_.codePostal, QStringLiteral("c_postalEdit")},
                  {QStringLiteral("N° Tél"), s_.telephone, QStringLiteral("MskNTel")},
                  {QStringLiteral("N Pièce Ident Nle"), s_.cin, QStringLiteral("TxtPIN")},
                  {QStringLiteral("E-mail"), s_.email, QStringLiteral("TxtEmail")},
                  {QStringLiteral("N° Compte CCP"), s_.ccp, QStringLiteral("num_cpt_ccpedit")},
                  {QStringLiteral("N° Compte bancaire"), s_.banque, QStringLiteral("num_cpt_bancedit")}},
                 &boite);
    if (!nul.isEmpty()) return Refus{30, nul, Icon::Warning, common::AppTitle, boite};

    // The untrimmed number is compared, so only the exact ten zeros count as missing.
    if (num == QStringLiteral("0000000000"))
      return Refus{1, ajout ? QStringLiteral("le numéro de sécurité sociale est obligatoire !")
                            : QStringLiteral(" le numéro de sécurité sociale est obligatoire!")};
    // The trimmed number must have ten characters; blanks left by the mask shorten it.
    if (numSans.size() != 10)
      return Refus{2, QStringLiteral("la taille du numéro SS, sans la clés de control  est égal à 10!"), Icon::Warning,
                   common::AppTitle, QStringLiteral("num_salmask")};
    // A birth date "15/03/1985" ends in "85", so the number must start with "85".
    if (vb::Right(s_.dateNaiss, 2) != vb::Left(num, 2))
      return Refus{3,
                   QStringLiteral("Pas de concordance entre le numéro SS et la l'année de naissance, veuillez "
                                  "corriger SVP!"),
                   Icon::Warning, QStringLiteral("Controle sasie"), QStringLiteral("num_salmask")};
    if (national) {
      // Both five zeros and five prompt characters count as an unfilled act number.
      if (s_.acteNaiss == QStringLiteral("00000") || s_.acteNaiss == QStringLiteral("_____"))
        return Refus{4,
                     ajout ? QStringLiteral("Numéro d'acte de naissance est obligatoire !")
                           : QStringLiteral("Numéro d'acte de naissance non fournie, il est obligatoire pour la DAC "
                                            "Nominatif !"),
                     Icon::Information};
      // Characters 3 to 6 of the number must equal the last four of the act number: act "01234"
      // requires "1234" there.
      if (vb::Mid(num, 3, 4) != vb::Right(s_.acteNaiss, 4))
        return Refus{5, QStringLiteral("Le numéro d'acte de naissance ou numéro SS erroné, veuillez revérifier SVP !")};
    }
    // A number with a blank inside cannot have a key: the same refusal as a wrong key.
    if (!QueDesChiffres(numSans) || Cle_SS(numSans) != s_.cle)
      return Refus{6, QStringLiteral("Numéro SS ou clés de controle incorrecte, Veuillez corriger SVP!!!"),
                   Icon::Warning, QStringLiteral("control de clés SS"), QStringLiteral("num_salmask")};

    const Refus sansNationalite{7, QStringLiteral("Veuillez choisir la nationalité SVP !")};
    // The entry window asks for the nationality before the national rules run; the modification
    // window asks only after them, at the check further down.
    if (ajout && s_.nationalite < 0) return sansNationalite;

    if (national) {
      // The NIN warnings are gathered before the nationality refusals, so they are kept in the
      // result even when rule 9 refuses.
      regleNin();
      if (s_.nationalite != kNationaliteNationale)
        return Refus{9, QStringLiteral("Nationalité choisie autre que algérienne pour personnel nationaux , veuillez "
                                       "réctifier SVP !")};
      if (s_.commune.isEmpty())
        return Refus{10, QStringLiteral("Veuillez sélectionner la commune de naissance SVP!"), Icon::Warning,
                     common::AppTitle, QStringLiteral("CmbCommune")};
    } else if (s_.nationalite == kNationaliteNationale) {
      return Refus{11, QStringLiteral("Erreur, nationalité algérienne choisie pour personnel etranger , veuillez "
                                      "réctifier SVP !")};
    }
    if (!ajout && s_.nationalite < 0) return sansNationalite;

    // Rule 12: the trade.
    if (!s_.fonction.isEmpty()) codeFonction_ = vb::Right(s_.fonction, 4);
    c.codeFonction = codeFonction_;
    // "0000" is let through only when the user confirms that the function is missing from the
    // list.
    if (codeFonction_ == QStringLiteral("0000")) {
      if (platform::MsgBox(QStringLiteral("Etes vous sûr que la fonction n'est pas dans la liste ?"), Buttons::YesNo,
                           Icon::Question, common::AppTitle, 2) != platform::Answer::Yes)
        return Refus{12, QStringLiteral("Prière de selectionner la profession dans la liste déroulante, merci "),
                     Icon::Information};
    }

    const QString nomVide = QStringLiteral("Veuillez saisir le nom de l'employé SVP !");
    if (vb::Trim(s_.nom).isEmpty()) return Refus{13, nomVide, Icon::Warning, common::AppTitle, boiteNom(f_)};
    if (!nomValide(s_.nom))
      return Refus{14, QStringLiteral("le nom de l'employé ne peut contenir que des caractères alphabétiques !"),
                   Icon::Warning, common::AppTitle, boiteNom(f_)};
    if (vb::Trim(s_.prenom).isEmpty()) return Refus{15, nomVide, Icon::Warning, common::AppTitle, boitePrenom(f_)};
    if (!nomValide(s_.prenom))
      return Refus{16, QStringLiteral("le prénom de l'employé ne peut contenir que des caractères alphabétiques !"),
                   Icon::Warning, common::AppTitle, boitePrenom(f_)};

    const auto date = vb::parseDate(s_.dateNaiss);
    if (!date)
      return Refus{17, QStringLiteral("Veuillez Saisir une Date de naissance Correcte SVP!!!"), Icon::Warning,
                   common::AppTitle, QStringLiteral("MskDate")};
    // The age counts calendar years only, so someone born late in a year counts one year older
    // until their birthday.
    const int age = today_.year() - date->year();
    if (age < 16)
      return Refus{18, QStringLiteral("Salarié de moins de 16 ans, veuillez saisir une date de naissance valide SVP"),
                   Icon::Warning, common::AppTitle, QStringLiteral("MskDate")};
    if (age > 100)
      return Refus{19,
                   QStringLiteral(" Cette Date de Naissance est trop Ancienne, Veuillez Saisir une Date Valide SVP!!!"),
                   Icon::Warning, common::AppTitle, QStringLiteral("MskDate")};

    // Missing or invalid parents' names only add warnings; they never block.
    parent(s_.nomMere, QStringLiteral("le nom de la mère de l'employé n'est pas saisi !"),
           QStringLiteral("le nom de la mère de l'employé ne peut contenir que des caractères alphabétiques !"));
    parent(s_.prenomMere, QStringLiteral("le prénom de la mère de l'employé n'est pas saisi!"),
           QStringLiteral("le prénom de la mère de l'employé ne peut contenir que des caractères alphabétiques !"));
    parent(s_.prenomPere, QStringLiteral("le prénom du père de l'employé n'est pas saisi !"),
           QStringLiteral("le prénom du père de l'employé ne peut contenir que des caractères alphabétiques !"));

    // Blank mother's first names do not count as equal, so two empty boxes are not refused.
    const bool meresEgales = !vb::Trim(s_.prenomMere).isEmpty() && vb::Trim(s_.prenomMere) == vb::Trim(s_.nomMere);
    const Refus refusMere{23, QStringLiteral(" Erreur sur le nom ou prénom de la mère, veuillez corriger SVP !")};
    // The entry window refuses equal mother's names here; the modification window refuses them
    // last, after the sex and presumed-date rules.
    if (ajout && meresEgales) return refusMere;

    if (longueurBoite(vb::Trim(s_.adresse)) < 15)
      rassembler(QStringLiteral("Le champ adresse doit contenir 15 caractères au minimum !"));
    if (s_.sexe < 0)
      return Refus{25, QStringLiteral("Veuillez indiquer le sexe de ce salarié SVP!"), Icon::Warning, common::AppTitle,
                   QStringLiteral("CmbSexe")};
    if (!vb::Trim(s_.email).isEmpty() && !Verif_Email(s_.email))
      rassembler(QStringLiteral("Format du mail incorrecte !"));
    if (!Verif_Telephone(s_.telephone)) rassembler(QStringLiteral("Format du Telephone incorrecte !"));
    // A bad postal code is shown at once and also gathered, so it appears a second time in the
    // list of warnings.
    if (!vb::Trim(s_.codePostal).isEmpty() && !vb::IsNumeric(s_.codePostal)) {
      platform::MsgBox(QStringLiteral("Code postal incorrect!"), Buttons::Ok, Icon::Warning, common::AppTitle);
      rassembler(QStringLiteral("Code postal incorrect !"));
    }
    // A presumed birth date must start with "01/01".
    if (s_.presume && vb::Left(s_.dateNaiss, 5) != QStringLiteral("01/01"))
      return Refus{29, QStringLiteral("La date de naissance des présumés doit commencé par 01/01/ + année de "
                                      "naissance ")};
    if (!ajout && meresEgales) return refusMere;
    return std::nullopt;
  }

  void parent(const QString& valeur, const QString& absent, const QString& chiffres) {
    if (vb::Trim(valeur).isEmpty())
      rassembler(absent);
    else if (!nomValide(valeur))
      rassembler(chiffres);
  }

  // Rule 8: the NIN of a national employee.
  void regleNin() {
    const QString nin = s_.nin;
    // An underscore means the masked NIN is unfinished, so the other NIN rules are skipped.
    if (nin.contains(QLatin1Char('_'))) {
      // Only ever the first warning: no carriage return in front.
      const QString t = QStringLiteral("Le Numéro d'Identification National : NIN est Incorrecte");
      avertissements_ << t;
      texte_ += t + kCR;
      return;
    }
    // Eighteen zeros means no NIN was given, and the NIN is not checked further.
    if (nin == QStringLiteral("000000000000000000")) return;
    // The five characters starting at position 10 of the NIN must equal the act number.
    if (vb::Mid(nin, 10, 5) != s_.acteNaiss)
      rassembler(QStringLiteral("Pas de concordance entre le NIn et le numéro de l'acte de naissance !"));
    // The owner is looked up with the typed birth date; a date that does not
    // read is reported by the date rule further on.
    const auto date = vb::parseDate(s_.dateNaiss);
    if (!date) return;
    if (auto p = chercherProprietaireNin(cnx_, nin, s_.nom, s_.prenom, *date, f_)) {
      const QString t = QStringLiteral("Le numéro NIN en cours est déja affecté à un autre employé !   ") + p->nom +
                        QStringLiteral("   ") + p->prenom + QStringLiteral("   , Veuillez rectifier SVP !");
      platform::MsgBox(t, Buttons::Ok, Icon::Warning, common::AppTitle);
      rassembler(t);
    }
  }

  const EmployeeInput& s_;
  FenetreSalarie f_;
  platform::Connection& cnx_;
  QDate today_;
  QString codeFonction_ = QStringLiteral("0000");
  QStringList avertissements_;
  QString texte_;
};

}  // namespace

std::optional<ProprietaireNin> chercherProprietaireNin(platform::Connection& cnx, const QString& nin,
                                                       const QString& nom, const QString& prenom,
                                                       const QDate& dateNaiss, FenetreSalarie fenetre) {
  platform::Recordset rs;
  rs.open(QStringLiteral("select nom, prenom, date_naiss from salarie where NIN = ?"), cnx, {nin});
  for (; !rs.eof(); rs.moveNext()) {
    const QVariant n0 = rs.field(0), p0 = rs.field(1), d0 = rs.field(2);
    const bool n = differe(n0, nom), p = differe(p0, prenom), d = differeDate(d0, dateNaiss);
    // In the entry window any differing field marks another owner. In the modification window only
    // a row differing in all three marks one, so the employee's own row, with one field edited, is
    // not reported.
    const bool autre = fenetre == FenetreSalarie::Ajout ? (n || p || d) : (n && p && d);
    // The first row that counts as another owner is returned; rows after it are not read.
    if (autre) return ProprietaireNin{n0.toString(), p0.toString()};
  }
  return std::nullopt;
}

ConstatSalarie Verif_Salarie(const EmployeeInput& saisie, FenetreSalarie fenetre, platform::Connection& cnx,
                             const QDate& today) {
  return Verification(saisie, fenetre, cnx, today).run();
}
