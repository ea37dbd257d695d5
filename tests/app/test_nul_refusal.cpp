// A NUL character pasted into any typed text is refused by the rules of every
// window that stores it, before any other rule, with a message that names the
// field. One row per rule and field.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "ci/header_checks.h"
#include "ci/line_checks.h"
#include "common/text_checks.h"
#include "dac/entete_rules.h"
#include "dac/ligne_rules.h"
#include "das/entete_das.h"
#include "das/ligne_checks.h"
#include "platform/database.h"
#include "registers/bank_rules.h"
#include "registers/campaign_rules.h"
#include "registers/employee_checks.h"
#include "registers/employer_rules.h"
#include "support/scripted_ui.h"

namespace {

// "A", NUL, "B": as a paste leaves it in a box.
const QString kNul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");

// Builds the exact refusal each rule must return, the field's name put in for %1. It is read as
// UTF-8 so that names such as "Téléphone" or "N° Compte CCP" match character for character.
QString refusAttendu(const char* champ) {
  return QStringLiteral(
             "Le champ « %1 » contient un caractère nul (NUL), qui ne peut pas être enregistré : "
             "veuillez le retirer SVP.")
      .arg(QString::fromUtf8(champ));
}

// What a rule answered: its message and, where the rule gives one, the box
// that takes the focus.
struct Reponse {
  // The rule's refusal text, compared whole with refusAttendu.
  QString message;
  // The object name of the box that should take the focus, or empty when the rule names none; it
  // matches Cas::focus, whose default "" gives an empty QString.
  QString focus;
};

// Fills an EmployeeInput through the callback and runs the employee check on a fixed date, so the
// answer does not depend on the day the test runs; most rows use the entry window and one uses the
// modification window.
Reponse salarie(const std::function<void(EmployeeInput&)>& remplir, FenetreSalarie f = FenetreSalarie::Ajout) {
  EmployeeInput s;
  remplir(s);
  platform::Connection cnx;  // never reached: the NUL rule comes before the database
  const ConstatSalarie c = Verif_Salarie(s, f, cnx, QDate(2026, 12, 14));
  EXPECT_FALSE(c.accepte);
  // Requiring rule 30 makes sure the refusal came from that rule, not from another one that
  // happens to refuse the same input.
  EXPECT_EQ(c.regle, 30);
  return {c.message, c.focus};
}

// Starts from a line with a number, a salary of 1000 and an empty masked date, so that those
// fields are filled before the callback puts the NUL into one of them.
Reponse ligneDas(das::FenetreLigne f, const std::function<void(das::SaisieLigne&)>& remplir) {
  das::SaisieLigne s;
  s.numero = QStringLiteral("8501235678");
  s.salaire = QStringLiteral("1000");
  s.date = QStringLiteral("__/__/____");
  remplir(s);
  const das::Verdict v = das::verifierLigne(f, s, das::Controle{});
  EXPECT_FALSE(v.accepte);
  // Only a focus on the salary maps to a box name; any other focus, as in the Date row, gives an
  // empty name.
  return {v.message, v.focus == das::Focus::Salaire ? QStringLiteral("sal_annueledit") : QString()};
}

// Same pattern for the CI header entry: a fixed date and a refusal that must come back with ok
// false.
Reponse enteteCi(const std::function<void(ci::SaisieEntete&)>& remplir) {
  ci::SaisieEntete s;
  remplir(s);
  const ci::Refus r = ci::Verif_entete(s, QDate(2026, 12, 14));
  EXPECT_FALSE(r.ok);
  return {r.message, r.focus};
}

// Same for the CI header modification window, which has its own input type and check.
Reponse modifEnteteCi(const std::function<void(ci::SaisieModifEntete&)>& remplir) {
  ci::SaisieModifEntete s;
  remplir(s);
  const ci::Refus r = ci::VerifierModification(s, QDate(2026, 12, 14));
  EXPECT_FALSE(r.ok);
  return {r.message, r.focus};
}

// The CI line is checked against a default-constructed declaration, in the entry window.
Reponse ligneCi(const std::function<void(ci::SaisieLigne&)>& remplir) {
  ci::SaisieLigne s;
  remplir(s);
  const ci::Refus r = ci::Valider_Saisie(s, ci::DeclarationCi{}, ci::FenetreLigne::Ajout);
  EXPECT_FALSE(r.ok);
  return {r.message, r.focus};
}

// Movement and duration unit are preset; the third argument answers true for any text, so the
// verdict is expected to be Refusee.
Reponse ligneDac(dac::FenetreLigne f, const std::function<void(dac::SaisieLigne&)>& remplir) {
  dac::SaisieLigne s;
  s.mouvement = dac::Mouvement::Entree;
  s.unite = dac::UniteDuree::Jours;
  remplir(s);
  const dac::Verdict v = dac::Valider_Saisie(s, f, [](const QString&) { return true; });
  EXPECT_EQ(v.issue, dac::Verdict::Issue::Refusee);
  // The DAC verdict is read only for its message, so these rows expect an empty focus.
  return {v.message, {}};
}

// One row: the rule's label and the field's name, which build both the trace and the expected
// text, the closure that gets the rule's answer, and the expected focus box.
struct Cas {
  const char* regle;
  const char* champ;
  std::function<Reponse()> refus;
  const char* focus = "";
};

TEST(NulRefusal, EveryTypedTextHoldingANulIsRefusedNamingItsField) {
  testing_support::ScopedUi ui;
  // Base employer and bank records; each row copies them before putting the NUL in, so the NUL
  // stays out of the following rows.
  employeur::Employeur employeur{QStringLiteral("12345678"), QStringLiteral("SARL"), QStringLiteral("RUE 1"),
                                 QStringLiteral("0660112233"), QStringLiteral("a@b.com")};
  banque::Banque banque{QStringLiteral("001"), QStringLiteral("BNA"), QStringLiteral("BANQUE NATIONALE")};
  const Cas cas[] = {
      // Registers.
      {"employer", "Raison sociale",
       [&] {
         auto e = employeur;
         e.rais_soc = kNul;
         return Reponse{employeur::RefusNul(e), {}};
       }},
      {"employer", "Adresse",
       [&] {
         auto e = employeur;
         e.adresse = kNul;
         return Reponse{employeur::RefusNul(e), {}};
       }},
      {"employer", "Téléphone",
       [&] {
         auto e = employeur;
         e.tel = kNul;
         return Reponse{employeur::RefusNul(e), {}};
       }},
      {"employer", "e-mail",
       [&] {
         auto e = employeur;
         e.mail = kNul;
         return Reponse{employeur::RefusNul(e), {}};
       }},
      {"bank", "Abréviation",
       [&] {
         auto b = banque;
         b.Abreviat = kNul;
         return Reponse{banque::RefusNul(b), {}};
       }},
      {"bank", "Désignation",
       [&] {
         auto b = banque;
         b.Libelle = kNul;
         return Reponse{banque::RefusNul(b), {}};
       }},
      {"campaign year", "Année",
       [] {
         // The year text holding the NUL is checked with 2026 as the second argument.
         return Reponse{campagne::Verifier(kNul, 2026).message, {}};
       }},
      {"employee", "Nom", [] { return salarie([](EmployeeInput& s) { s.nom = kNul; }); }, "NomEdit"},
      {"employee (modification)", "Prénom",
       [] { return salarie([](EmployeeInput& s) { s.prenom = kNul; }, FenetreSalarie::Modification); }, "prenomedit"},
      {"employee", "Nom de la mère", [] { return salarie([](EmployeeInput& s) { s.nomMere = kNul; }); }, "NomMere"},
      {"employee", "Adresse", [] { return salarie([](EmployeeInput& s) { s.adresse = kNul; }); }, "adredit"},
      {"employee", "Ville", [] { return salarie([](EmployeeInput& s) { s.ville = kNul; }); }, "villeEdit"},
      {"employee", "Code postal", [] { return salarie([](EmployeeInput& s) { s.codePostal = kNul; }); },
       "c_postalEdit"},
      {"employee", "N Pièce Ident Nle", [] { return salarie([](EmployeeInput& s) { s.cin = kNul; }); }, "TxtPIN"},
      {"employee", "E-mail", [] { return salarie([](EmployeeInput& s) { s.email = kNul; }); }, "TxtEmail"},
      {"employee", "N° Compte CCP", [] { return salarie([](EmployeeInput& s) { s.ccp = kNul; }); }, "num_cpt_ccpedit"},
      // DAS.
      {"DAS line entry", "Salaire annuel",
       [] { return ligneDas(das::FenetreLigne::Saisie, [](das::SaisieLigne& s) { s.salaire = kNul; }); },
       "sal_annueledit"},
      {"DAS line modification", "Date",
       [] { return ligneDas(das::FenetreLigne::Modification, [](das::SaisieLigne& s) { s.date = kNul; }); }},
      {"DAS header entry", "Somme des salaires",
       [] {
         // The result is a variant; std::get<QString> takes the refusal, and throws
         // std::bad_variant_access, failing the test, if the other alternative comes back.
         return Reponse{std::get<QString>(das::verifierMontantsCreation(kNul, QStringLiteral("1"))), {}};
       }},
      {"DAS header modification", "Nombre de salariés",
       [] {
         // The first argument is a valid count, "100"; the NUL sits in the second, which this row
         // names "Nombre de salariés".
         return Reponse{das::refusNulMontants(QStringLiteral("100"), kNul), {}};
       }},
      // CI.
      {"CI header entry", "Agence", [] { return enteteCi([](ci::SaisieEntete& s) { s.libelleAgence = kNul; }); },
       "txtAgBnq"},
      {"CI header entry", "Référence", [] { return enteteCi([](ci::SaisieEntete& s) { s.reference = kNul; }); },
       "MskReference"},
      {"CI header entry", "Téléphone", [] { return enteteCi([](ci::SaisieEntete& s) { s.telephone = kNul; }); },
       "TxtTelephone"},
      {"CI header modification", "Agence",
       [] { return modifEnteteCi([](ci::SaisieModifEntete& s) { s.libelleAgence = kNul; }); }, "txtAgBnq"},
      {"CI header modification", "N° de compte bancaire",
       [] { return modifEnteteCi([](ci::SaisieModifEntete& s) { s.compte = kNul; }); }, "MskNCompteBnq"},
      {"CI line", "Nombre heures arrêt", [] { return ligneCi([](ci::SaisieLigne& s) { s.heures = kNul; }); },
       "TxtNbHeure"},
      {"CI line", "Montant horaire", [] { return ligneCi([](ci::SaisieLigne& s) { s.salaire = kNul; }); },
       "TxtMtHoraire"},
      // DAC.
      {"DAC header entry", "Cumul assiette",
       [] {
         // The NUL sits in the first value, named "Cumul assiette"; the second, "1", is valid.
         return Reponse{dac::valeursAjout(kNul, QStringLiteral("1")).refus, {}};
       }},
      {"DAC header modification", "Nombre de salariés",
       [] {
         // Mirror of the row above: "100" first, the NUL in the second value.
         return Reponse{dac::valeursModification(QStringLiteral("100"), kNul).refus, {}};
       }},
      {"DAC line entry", "Assiette déclarée",
       [] { return ligneDac(dac::FenetreLigne::Saisie, [](dac::SaisieLigne& s) { s.assiette = kNul; }); }},
      {"DAC line modification", "Durée travaillé",
       [] { return ligneDac(dac::FenetreLigne::Modification, [](dac::SaisieLigne& s) { s.duree = kNul; }); }},
  };
  // Each row is labelled "rule / field", so a failing row can be told apart; a rule that accepts
  // also fails inside its helper.
  for (const Cas& c : cas) {
    const std::string nom = std::string(c.regle) + " / " + c.champ;
    const Reponse r = c.refus();
    EXPECT_EQ(r.message, refusAttendu(c.champ)) << nom;
    EXPECT_EQ(r.focus, QString::fromUtf8(c.focus)) << nom;
  }
}

// Without a NUL the shared check answers nothing; with one it names the first
// field holding it and gives its box.
TEST(NulRefusal, TheSharedCheckNamesTheFirstFieldHoldingANul) {
  // The box starts as "avant" to show that a check finding no NUL leaves it as it was.
  QString boite = QStringLiteral("avant");
  EXPECT_TRUE(RefusNul({{QStringLiteral("Nom"), QStringLiteral("SANS")}}, &boite).isEmpty());
  EXPECT_EQ(boite, QStringLiteral("avant"));
  // Two fields hold a NUL. Only the first in order, Ville, is named and its box b2 given; Adresse
  // and b3 are not reached.
  EXPECT_EQ(RefusNul({{QStringLiteral("Nom"), QStringLiteral("SANS"), QStringLiteral("b1")},
                      {QStringLiteral("Ville"), kNul, QStringLiteral("b2")},
                      {QStringLiteral("Adresse"), kNul, QStringLiteral("b3")}},
                     &boite),
            refusAttendu("Ville"));
  // The out-parameter now holds the box of the field named in the refusal.
  EXPECT_EQ(boite, QStringLiteral("b2"));
  // A text that is only a NUL is refused too.
  EXPECT_EQ(RefusNul({{QStringLiteral("Nom"), QString(QChar(0))}}), refusAttendu("Nom"));
}

}  // namespace
