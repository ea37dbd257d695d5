// The identity checks of an employee, run on values: one case per rule, and
// the points where the entry and modification windows differ.
#include <gtest/gtest.h>

#include <functional>

#include "employee_fixture.h"
#include "platform/database.h"
#include "registers/employee_checks.h"
#include "support/scripted_ui.h"
#include "support/temp_install.h"

namespace {

using namespace employee_fixture;
using platform::Answer;
using platform::Icon;
using testing_support::ScopedUi;

// A and M are short names for the entry window and the modification window, so the rows of the
// case tables below stay on a few lines.
const FenetreSalarie A = FenetreSalarie::Ajout;
const FenetreSalarie M = FenetreSalarie::Modification;

// Each test gets a fresh scripted UI, a temporary install and a connection to that install's
// database. The members are built in the order they are declared, so the install exists before the
// constructor body opens the connection on its path.
class EmployeeChecks : public ::testing::Test {
 protected:
  EmployeeChecks() { cnx.open(install.dbPath()); }
  // Every check is run against the fixed date of 14 December 2026. The age cases therefore do not
  // depend on the clock: an employee born 2026 - 16 = 2010 is 16 on that day.
  ConstatSalarie verifier(const EmployeeInput& s, FenetreSalarie f) {
    return Verif_Salarie(s, f, cnx, QDate(2026, 12, 14));
  }
  // Inserts an employee row that the NIN tests can find. The number is "99" followed by the call
  // counter padded to ten digits, so the first call gives 9900000000001 and each call gets a
  // distinct number. The date is given as ISO text.
  void employe(const char* nom, const char* prenom, const char* date, const QString& nin) {
    cnx.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, date_naiss, NIN) values "
                               "(?, 1, ?, ?, ?, ?)"),
                {QStringLiteral("99%1").arg(++n_, 10, 10, QLatin1Char('0')), QString::fromUtf8(nom),
                 QString::fromUtf8(prenom), QString::fromLatin1(date), nin});
  }

  // Records every box that is shown and answers each one from the queue that the tests fill with
  // answer(). A test that queues nothing expects no question to be asked.
  ScopedUi s;
  testing_support::TempInstall install;
  platform::Connection cnx;
  // Counter behind the numbers that employe() generates. Each test starts it again at zero.
  int n_ = 0;
};

// In both windows the reference national employee passes with the function code "0002". The
// foreign employee passes in the entry window. No box may appear at all; on failure the texts of
// the boxes are joined with '|' to show what came up.
TEST_F(EmployeeChecks, AnEmployeeWithEverythingRightIsAcceptedSilently) {
  for (FenetreSalarie f : {A, M}) {
    const ConstatSalarie c = verifier(national(), f);
    EXPECT_TRUE(c.accepte);
    EXPECT_EQ(c.codeFonction, QStringLiteral("0002"));
  }
  EXPECT_TRUE(verifier(etranger(), A).accepte);
  EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.texts().join(QLatin1Char('|')).toStdString();
}

// One refusing rule as the case table describes it: which window runs the check and how the input
// is built. It also holds the rule number, text, focus name, box title and icon that the result
// and the last box must carry. The title and icon have defaults, and only rules 3, 6 and 4
// override them in the table.
struct CasBloquant {
  const char* nom;
  FenetreSalarie fenetre;
  std::function<EmployeeInput()> saisie;
  int regle;
  const char* message;
  const char* focus;
  const char* titre = "DECLARATIONS VELMORANT";
  Icon icone = Icon::Warning;
};

// Takes the input by value and applies the change to that copy. Each lambda in the tables can then
// start from national() or etranger() and alter one field without touching any shared value.
EmployeeInput avec(EmployeeInput s, const std::function<void(EmployeeInput&)>& f) {
  f(s);
  return s;
}

// Born `ans` years before 2026, with a number that matches the year.
EmployeeInput neIlYA(int ans) {
  // With the check dated December 2026, neIlYA(15) and neIlYA(101) are refused by rules 18 and 19.
  // neIlYA(16) and neIlYA(100) pass, which pins both limits as inclusive.
  EmployeeInput s = etranger(2026 - ans);
  return s;
}

// Each row holds one rule. Several pairs differ only by window, which shows where the two windows
// word the same rule differently. For example, the leading blank in the modification text of rule
// 1, the longer rule 4 text, and "NomEdit" against "nomedit" as focus names. Rows such as "empty
// date fails the year rule first" pin the order in which the rules are tried.
const CasBloquant kBloquants[] = {
    {"ten zeros", A, [] { return avec(national(), [](auto& s) { s.numSS = QStringLiteral("0000000000"); }); }, 1,
     "le numéro de sécurité sociale est obligatoire !", ""},
    {"ten zeros, modification", M,
     [] { return avec(national(), [](auto& s) { s.numSS = QStringLiteral("0000000000"); }); }, 1,
     " le numéro de sécurité sociale est obligatoire!", ""},
    {"ten blanks", A, [] { return avec(national(), [](auto& s) { s.numSS = QString(10, QLatin1Char(' ')); }); }, 2,
     "la taille du numéro SS, sans la clés de control  est égal à 10!", "num_salmask"},
    {"year against number", A,
     [] { return avec(national(), [](auto& s) { s.dateNaiss = QStringLiteral("15/06/1984"); }); }, 3,
     "Pas de concordance entre le numéro SS et la l'année de naissance, veuillez corriger SVP!", "num_salmask",
     "Controle sasie"},
    {"empty date fails the year rule first", A,
     [] { return avec(national(), [](auto& s) { s.dateNaiss = QStringLiteral("__/__/____"); }); }, 3,
     "Pas de concordance entre le numéro SS et la l'année de naissance, veuillez corriger SVP!", "num_salmask",
     "Controle sasie"},
    {"no birth certificate", A, [] { return avec(national(), [](auto& s) { s.acteNaiss = QStringLiteral("_____"); }); },
     4, "Numéro d'acte de naissance est obligatoire !", "", "DECLARATIONS VELMORANT", Icon::Information},
    {"no birth certificate, modification", M,
     [] { return avec(national(), [](auto& s) { s.acteNaiss = QStringLiteral("00000"); }); }, 4,
     "Numéro d'acte de naissance non fournie, il est obligatoire pour la DAC Nominatif !", "", "DECLARATIONS VELMORANT",
     Icon::Information},
    {"certificate against number", A,
     [] { return avec(national(), [](auto& s) { s.acteNaiss = QStringLiteral("09999"); }); }, 5,
     "Le numéro d'acte de naissance ou numéro SS erroné, veuillez revérifier SVP !", ""},
    {"wrong key", A, [] { return avec(national(), [](auto& s) { s.cle = QStringLiteral("00"); }); }, 6,
     "Numéro SS ou clés de controle incorrecte, Veuillez corriger SVP!!!", "num_salmask", "control de clés SS"},
    {"blank inside the number is a wrong key, not a conversion error", A,
     [] { return avec(etranger(), [](auto& s) { s.numSS = QStringLiteral("85987 5432"); }); }, 6,
     "Numéro SS ou clés de controle incorrecte, Veuillez corriger SVP!!!", "num_salmask", "control de clés SS"},
    {"no nationality", A, [] { return avec(national(), [](auto& s) { s.nationalite = -1; }); }, 7,
     "Veuillez choisir la nationalité SVP !", ""},
    {"no nationality, national, modification: rule 9 first", M,
     [] { return avec(national(), [](auto& s) { s.nationalite = -1; }); }, 9,
     "Nationalité choisie autre que algérienne pour personnel nationaux , veuillez réctifier SVP !", ""},
    {"no nationality, foreigner, modification", M, [] { return avec(etranger(), [](auto& s) { s.nationalite = -1; }); },
     7, "Veuillez choisir la nationalité SVP !", ""},
    {"national of another nationality", A, [] { return avec(national(), [](auto& s) { s.nationalite = 5; }); }, 9,
     "Nationalité choisie autre que algérienne pour personnel nationaux , veuillez réctifier SVP !", ""},
    {"no commune of birth", A, [] { return avec(national(), [](auto& s) { s.commune.clear(); }); }, 10,
     "Veuillez sélectionner la commune de naissance SVP!", "CmbCommune"},
    {"foreigner of the national nationality", A,
     [] { return avec(etranger(), [](auto& s) { s.nationalite = kNationaliteNationale; }); }, 11,
     "Erreur, nationalité algérienne choisie pour personnel etranger , veuillez réctifier SVP !", ""},
    {"no name", A, [] { return avec(national(), [](auto& s) { s.nom = QStringLiteral("  "); }); }, 13,
     "Veuillez saisir le nom de l'employé SVP !", "NomEdit"},
    {"no name, modification", M, [] { return avec(national(), [](auto& s) { s.nom.clear(); }); }, 13,
     "Veuillez saisir le nom de l'employé SVP !", "nomedit"},
    {"digit in the name", A, [] { return avec(national(), [](auto& s) { s.nom = QStringLiteral("B3NALI"); }); }, 14,
     "le nom de l'employé ne peut contenir que des caractères alphabétiques !", "NomEdit"},
    // The files separate their fields with ";": a name holding one is refused as "," and "." are.
    {"semicolon in the name", A, [] { return avec(national(), [](auto& s) { s.nom = QStringLiteral("BEN;ALI"); }); },
     14, "le nom de l'employé ne peut contenir que des caractères alphabétiques !", "NomEdit"},
    {"semicolon in the first name, modification", M,
     [] { return avec(national(), [](auto& s) { s.prenom = QStringLiteral("KARIM;"); }); }, 16,
     "le prénom de l'employé ne peut contenir que des caractères alphabétiques !", "prenomedit"},
    {"no first name: the name's text", A, [] { return avec(national(), [](auto& s) { s.prenom.clear(); }); }, 15,
     "Veuillez saisir le nom de l'employé SVP !", "PrenomEdit"},
    {"point in the first name", M, [] { return avec(national(), [](auto& s) { s.prenom = QStringLiteral("A.B"); }); },
     16, "le prénom de l'employé ne peut contenir que des caractères alphabétiques !", "prenomedit"},
    {"31 February", A, [] { return avec(national(), [](auto& s) { s.dateNaiss = QStringLiteral("31/02/1985"); }); }, 17,
     "Veuillez Saisir une Date de naissance Correcte SVP!!!", "MskDate"},
    {"15 years old", A, [] { return neIlYA(15); }, 18,
     "Salarié de moins de 16 ans, veuillez saisir une date de naissance valide SVP", "MskDate"},
    {"101 years old", A, [] { return neIlYA(101); }, 19,
     " Cette Date de Naissance est trop Ancienne, Veuillez Saisir une Date Valide SVP!!!", "MskDate"},
    {"mother's names equal", A,
     [] { return avec(national(), [](auto& s) { s.nomMere = s.prenomMere = QStringLiteral("FATMA"); }); }, 23,
     " Erreur sur le nom ou prénom de la mère, veuillez corriger SVP !", ""},
    {"no sex", A, [] { return avec(national(), [](auto& s) { s.sexe = -1; }); }, 25,
     "Veuillez indiquer le sexe de ce salarié SVP!", "CmbSexe"},
    {"presumed date not 1 January", A, [] { return avec(national(), [](auto& s) { s.presume = true; }); }, 29,
     "La date de naissance des présumés doit commencé par 01/01/ + année de naissance ", ""},
    // The modification window tests the mother's names last of all.
    {"presumed and mother's names equal: entry window", A,
     [] {
       // This input breaks both rule 23 and rule 29. The entry window reaches the mother's names
       // first and reports 23.
       return avec(national(), [](auto& s) {
         s.presume = true;
         s.nomMere = s.prenomMere = QStringLiteral("FATMA");
       });
     },
     23, " Erreur sur le nom ou prénom de la mère, veuillez corriger SVP !", ""},
    {"presumed and mother's names equal: modification window", M,
     [] {
       // The same input in the modification window reports 29, because that window tries the
       // presumed date before the mother's names.
       return avec(national(), [](auto& s) {
         s.presume = true;
         s.nomMere = s.prenomMere = QStringLiteral("FATMA");
       });
     },
     29, "La date de naissance des présumés doit commencé par 01/01/ + année de naissance ", ""},
};

// Runs every row of kBloquants in turn. For each one it compares the result and then the last box
// shown against the row.
TEST_F(EmployeeChecks, EachBlockingRuleStopsWithItsBoxAndFocus) {
  for (const auto& k : kBloquants) {
    // Empties the recorded boxes so that the size check below counts only this row's boxes.
    s.ui.clear();
    // saisie() builds a fresh input each time, so no row sees another row's changes.
    const ConstatSalarie c = verifier(k.saisie(), k.fenetre);
    SCOPED_TRACE(k.nom);
    EXPECT_FALSE(c.accepte);
    EXPECT_EQ(c.regle, k.regle);
    EXPECT_EQ(c.message, QString::fromUtf8(k.message));
    // An empty focus in the table means the refusal names no field to focus.
    EXPECT_EQ(c.focus, QString::fromLatin1(k.focus));
    // Stops this test rather than reading last() from an empty list.
    ASSERT_FALSE(s.ui.messages.isEmpty());
    const auto& box = s.ui.messages.last();
    EXPECT_EQ(box.text, QString::fromUtf8(k.message));
    EXPECT_EQ(box.title, QString::fromUtf8(k.titre));
    EXPECT_EQ(box.icon, k.icone);
    // Gathered warnings are dropped unseen: only the refusal's box (and the NIN's own, none here).
    EXPECT_EQ(s.ui.messages.size(), 1) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  }
}

// These are the limits just inside those that refuse 15 and 101 years in the table above.
TEST_F(EmployeeChecks, AgesSixteenAndHundredPass) {
  EXPECT_TRUE(verifier(neIlYA(16), A).accepte);
  EXPECT_TRUE(verifier(neIlYA(100), A).accepte);
}

// An empty function asks a question with an icon and default button 2. Answering No adds an
// information box and refuses under rule 12. Answering Yes on a second run accepts the employee
// with the function code "0000".
TEST_F(EmployeeChecks, NoTradeAsksAndNoEndsTheCheck) {
  EmployeeInput e = national();
  e.fonction.clear();
  // The answer is queued before the check runs, because the question is shown during verifier().
  s.ui.answer(Answer::No);
  ConstatSalarie c = verifier(e, A);
  EXPECT_FALSE(c.accepte);
  EXPECT_EQ(c.regle, 12);
  ASSERT_EQ(s.ui.messages.size(), 2);
  EXPECT_EQ(s.ui.messages[0].text, QStringLiteral("Etes vous sûr que la fonction n'est pas dans la liste ?"));
  EXPECT_EQ(s.ui.messages[0].icon, Icon::Question);
  EXPECT_EQ(s.ui.messages[0].defaultButton, 2);
  EXPECT_EQ(s.ui.messages[1].text,
            QStringLiteral("Prière de selectionner la profession dans la liste déroulante, merci "));
  EXPECT_EQ(s.ui.messages[1].icon, Icon::Information);

  // Clears the boxes of the first run before queuing Yes, so the second run starts with nothing
  // recorded.
  s.ui.clear();
  s.ui.answer(Answer::Yes);
  c = verifier(e, A);
  EXPECT_TRUE(c.accepte);
  EXPECT_EQ(c.codeFonction, QStringLiteral("0000"));
}

// One non-blocking problem: the change to apply, the warnings expected in the result, and the
// boxes some checks show on their own before the gathered text.
struct CasAvertissement {
  const char* nom;
  std::function<void(EmployeeInput&)> change;
  QStringList avertissements;
  QStringList boitesAvant;  // boxes shown before the gathered text (the routines' own, the postal code's)
};

// For each case, the queue holds one Ok for the box of gathered warnings, one more Ok per box in
// boitesAvant, and a final No. For the e-mail case that is Ok, Ok, No. Answering No to the last
// question refuses the employee with rule 0, because no blocking rule fired.
TEST_F(EmployeeChecks, GatheredWarningsAreShownTogetherThenAsked) {
  const CasAvertissement cas[] = {
      {"mother's name missing",
       [](auto& s) { s.nomMere.clear(); },
       {QStringLiteral("le nom de la mère de l'employé n'est pas saisi !")},
       {}},
      {"mother's name with a digit",
       [](auto& s) { s.nomMere = QStringLiteral("K4CI"); },
       {QStringLiteral("le nom de la mère de l'employé ne peut contenir que des caractères alphabétiques !")},
       {}},
      {"mother's first name missing",
       [](auto& s) { s.prenomMere.clear(); },
       {QStringLiteral("le prénom de la mère de l'employé n'est pas saisi!")},
       {}},
      {"mother's first name with a comma",
       [](auto& s) { s.prenomMere = QStringLiteral("FAT,MA"); },
       {QStringLiteral("le prénom de la mère de l'employé ne peut contenir que des caractères alphabétiques !")},
       {}},
      {"mother's name with a semicolon",
       [](auto& s) { s.nomMere = QStringLiteral("KACI;"); },
       {QStringLiteral("le nom de la mère de l'employé ne peut contenir que des caractères alphabétiques !")},
       {}},
      {"father's first name missing",
       [](auto& s) { s.prenomPere = QStringLiteral(" "); },
       {QStringLiteral("le prénom du père de l'employé n'est pas saisi !")},
       {}},
      {"father's first name with a digit",
       [](auto& s) { s.prenomPere = QStringLiteral("M0HAMED"); },
       {QStringLiteral("le prénom du père de l'employé ne peut contenir que des caractères alphabétiques !")},
       {}},
      {"address of 14 characters",
       [](auto& s) { s.adresse = QStringLiteral("12345678901234"); },
       {QStringLiteral("Le champ adresse doit contenir 15 caractères au minimum !")},
       {}},
      {"e-mail without @",
       [](auto& s) { s.email = QStringLiteral("abc.dz"); },
       {QStringLiteral("Format du mail incorrecte !")},
       {QStringLiteral("EMail incorrecte, manque du caractère '@' !!")}},
      {"phone left unfinished",
       [](auto& s) { s.telephone = QStringLiteral("__________"); },
       {QStringLiteral("Format du Telephone incorrecte !")},
       {QStringLiteral("Vous devez compléter le numéro de télephone SVP, ne laissez pas de caractère '_'   !")}},
      {"postal code with a letter",
       [](auto& s) { s.codePostal = QStringLiteral("16A00"); },
       {QStringLiteral("Code postal incorrect !")},
       {QStringLiteral("Code postal incorrect!")}},
      {"NIN unfinished",
       [](auto& s) { s.nin = QStringLiteral("12345678901234____"); },
       {QStringLiteral("Le Numéro d'Identification National : NIN est Incorrecte")},
       {}},
      {"NIN against birth certificate",
       [](auto& s) { s.nin = QStringLiteral("123456789999995678"); },
       {QStringLiteral("Pas de concordance entre le NIn et le numéro de l'acte de naissance !")},
       {}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    EmployeeInput e = national();
    k.change(e);
    s.ui.clear();
    s.ui.answer(Answer::Ok);
    for (int i = 0; i < k.boitesAvant.size(); ++i) s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);
    const ConstatSalarie c = verifier(e, A);
    EXPECT_FALSE(c.accepte);
    // Rule 0 separates a refusal that comes from the clerk's answer from one that comes from a
    // numbered rule.
    EXPECT_EQ(c.regle, 0);
    EXPECT_EQ(c.avertissements, k.avertissements);
    // The boxes must come in this order: the checks' own boxes, then the gathered text as one box,
    // then the question.
    QStringList attendu = k.boitesAvant;
    attendu << c.texteAvertissements
            << QStringLiteral(
                   "Des erreurs existent pour cet affilié, voulez vous tous de même enregistrer "
                   "l'affiliation de cet employé ?");
    EXPECT_EQ(s.ui.texts(), attendu);
    // The closing question carries no icon, unlike the warning box before it.
    EXPECT_EQ(s.ui.messages.last().icon, Icon::None);
  }
}

// The address counts as the old box held it: a line break is two characters,
// the blanks around are not counted.
TEST_F(EmployeeChecks, AddressLengthAsTheBoxCountsIt) {
  // Worked counts: "1234567\n123456" is 7 + 2 + 6 = 15 and passes. "123456\n123456" is 6 + 2 + 6 =
  // 14 and warns. The 14 digits between blanks stay 14 once the blanks are dropped, so that case
  // warns.
  const struct {
    const char* nom;
    const char* adresse;
    bool avertit;
  } cas[] = {
      {"14 characters", "12345678901234", true},
      {"15 characters", "123456789012345", false},
      {"14 characters between blanks", "  12345678901234  ", true},
      {"13 characters on two lines", "1234567\n123456", false},
      {"12 characters on two lines", "123456\n123456", true},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    EmployeeInput e = national();
    e.adresse = QString::fromLatin1(k.adresse);
    s.ui.clear();
    // Ok answers the box of gathered warnings and No answers the question. Only whether the
    // address warning is in the list is checked.
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);
    const ConstatSalarie c = verifier(e, A);
    EXPECT_EQ(c.avertissements.contains(QStringLiteral("Le champ adresse doit contenir 15 caractères au minimum !")),
              k.avertit);
  }
}

// With three warnings, each one except the NIN's is framed by a CR before and after. The text
// therefore begins directly with the NIN message, and consecutive warnings are separated by
// "\r\r". Answering Yes accepts the employee.
TEST_F(EmployeeChecks, GatheredTextPutsEachWarningBetweenCarriageReturns) {
  EmployeeInput e = national();
  e.nin = QStringLiteral("1234567890123_____");  // the only warning written without a CR in front
  e.nomMere.clear();
  e.adresse = QStringLiteral("court");
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::Yes);
  const ConstatSalarie c = verifier(e, A);
  EXPECT_TRUE(c.accepte);
  EXPECT_EQ(c.texteAvertissements, QStringLiteral("Le Numéro d'Identification National : NIN est Incorrecte\r"
                                                  "\rle nom de la mère de l'employé n'est pas saisi !\r"
                                                  "\rLe champ adresse doit contenir 15 caractères au minimum !\r"));
  ASSERT_EQ(s.ui.messages.size(), 2);
  // The gathered text shows with a warning icon. The question that follows defaults to button 1
  // here, whereas the question about the function in NoTradeAsksAndNoEndsTheCheck defaults to
  // button 2.
  EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);
  EXPECT_EQ(s.ui.messages[1].defaultButton, 1);
}

// A national's NIN of 18 zeros and a foreigner's unfinished NIN both pass without any box.
TEST_F(EmployeeChecks, NinNotLookedAtForZerosOrAForeigner) {
  EmployeeInput e = national();
  e.nin = QString(18, QLatin1Char('0'));
  EXPECT_TRUE(verifier(e, A).accepte);
  EmployeeInput f = etranger();
  f.nin = QStringLiteral("12345____");
  EXPECT_TRUE(verifier(f, A).accepte);
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(EmployeeChecks, NinHeldByAnotherEmployeeDependsOnTheWindow) {
  // The stored employee has the same lower-case names and NIN as national(), but a birth date of
  // 1990-01-01.
  const QString nin = national().nin;
  // Same names, another birth date: another person for the entry window only.
  employe("benali", "ahmed", "1990-01-01", nin);
  const QString texte = QStringLiteral(
      "Le numéro NIN en cours est déja affecté à un autre employé !   benali   ahmed   , Veuillez rectifier SVP !");

  // Three answers are needed: Ok for the NIN box shown at once, Ok for the gathered text that
  // repeats it, and No for the question.
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::No);
  // In the entry window a differing birth date is enough to call the holder another person. The
  // warning text quotes the holder's names between blanks.
  ConstatSalarie c = verifier(national(), A);
  EXPECT_FALSE(c.accepte);
  EXPECT_EQ(c.avertissements, QStringList{texte});
  EXPECT_EQ(s.ui.messages.first().text, texte);  // shown at once, then again in the gathered text
  EXPECT_EQ(s.ui.messages.first().icon, Icon::Warning);

  s.ui.clear();
  // The modification window accepts the same input without any box: the matching names make the
  // holder the same person for that window.
  EXPECT_TRUE(verifier(national(), M).accepte);
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // The same person: names compared trimmed and without regard to case.
  EXPECT_FALSE(
      chercherProprietaireNin(cnx, nin, QStringLiteral("Benali "), QStringLiteral("AHMED"), QDate(1990, 1, 1), A)
          .has_value());
  // Name, first name and date all different: both windows report it.
  employe("OUALI", "SAID", "1970-05-05", nin);
  // The second holder differs in name, first name and date, so the lookup returns an owner even
  // for the modification window.
  EXPECT_TRUE(
      chercherProprietaireNin(cnx, nin, QStringLiteral("BENALI"), QStringLiteral("AHMED"), QDate(1985, 6, 15), M)
          .has_value());
}

// A row holding national()'s NIN exists, yet the only box is the one for rule 17. The check stops
// on the impossible date with erreur still false, before anything about the NIN is shown.
TEST_F(EmployeeChecks, NinOwnerNotSoughtWithABirthDateThatIsNotADate) {
  employe("OUALI", "SAID", "1970-05-05", national().nin);
  EmployeeInput e = national();
  e.dateNaiss = QStringLiteral("31/02/1985");
  const ConstatSalarie c = verifier(e, A);
  EXPECT_EQ(c.regle, 17);
  EXPECT_FALSE(c.erreur);
  EXPECT_EQ(s.ui.texts(), QStringList{QStringLiteral("Veuillez Saisir une Date de naissance Correcte SVP!!!")});
}

// Only the father's first name is missing. Ok closes the gathered text and Yes to the question
// accepts the employee in the modification window.
TEST_F(EmployeeChecks, WarningsThenYesAccepts) {
  EmployeeInput e = national();
  e.prenomPere.clear();
  s.ui.answer(Answer::Ok);
  s.ui.answer(Answer::Yes);
  EXPECT_TRUE(verifier(e, M).accepte);
}

// Dropping the table makes the check's query on salarie fail. The result is flagged as an error,
// not a refusal by rule, and a single box without an icon reports it.
TEST_F(EmployeeChecks, AFailureOfTheDatabaseGoesToTheCommonErrorBox) {
  cnx.execute(QStringLiteral("drop table salarie"));
  const ConstatSalarie c = verifier(national(), A);
  EXPECT_FALSE(c.accepte);
  EXPECT_TRUE(c.erreur);
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].icon, Icon::None);
}

}  // namespace
