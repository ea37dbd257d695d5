// The pre-export checks as the export runs them: the lines of each case
// stored in the database, read and walked by the export's own walk
// (examinerLignes), then shown by Verif_Das. One row per rule, the warnings
// that let the walk go on, the end-of-walk question, the failures that end
// in the common error box, and what the boxes show.
#include <gtest/gtest.h>

#include <QMap>
#include <functional>
#include <vector>

#include "das/das_export.h"
#include "das/verif_das.h"
#include "support/scripted_ui.h"
#include "test_das_export_fixture.h"

namespace {

using das_fixture::Colonnes;
using das_fixture::Null;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

// One line of the declaration and its employee, as stored. An employee
// without columns is gone from salarie.
struct Ligne {
  // Columns inserted into salarie; when empty, examiner stores no employee and the line stays an
  // orphan.
  Colonnes salarie;
  // Columns inserted into ligne_das, one row per Ligne.
  Colonnes ligne;
  // The employee number, in both tables (the join key).
  void numero(const QString& n) {
    // The salarie number is only set when the employee exists, so an orphan line never gains
    // employee columns.
    if (!salarie.isEmpty()) salarie["Num_Salarie"] = n;
    ligne["num_salarie"] = n;
  }
  // The employee counter, in both tables.
  void compteur(int n) {
    if (!salarie.isEmpty()) salarie["cpt_z"] = n;
    ligne["cpt_z"] = n;
  }
  // The number is read from the line's columns, so it is there even for an orphan line.
  QString num() const { return ligne.value("num_salarie").toString(); }
  QString nom() const { return salarie.value("nom").toString(); }
  QString prenom() const { return salarie.value("prenom").toString(); }
};

// A national employee passing every rule: born 1975, birth certificate
// 01234, a valid postal account and no bank account.
Ligne national() {
  // Twelve months of work at 120000.5 keeps the high-salary rule 17 out of reach, and the empty
  // MotifDuree with a nonzero duration leaves rule 16 silent.
  return {{{"Num_Salarie", "751234567828"},
           {"cpt_z", 1},
           {"nom", "BENALI"},
           {"prenom", "KARIM"},
           {"sf", "M"},
           {"date_naiss", "1975-03-12"},
           {"adresse", "12 RUE DES FRERES ALGER"},
           {"presume", "N"},
           {"etranger", "N"},
           {"num_cpt_ccp", "123456768"},
           {"num_cpt_banc", ""},
           {"IdNat", "004"},
           {"NumActeNaiss", "01234"},
           {"PrenomPere", "AHMED"},
           {"NomMere", "HADDAD"},
           {"PrenomMere", "FATIMA"},
           {"IdFonction", "0101"}},
          {{"num_salarie", "751234567828"},
           {"cpt_z", 1},
           {"num_emp", "12345678"},
           {"annee", 2010},
           {"type_das", 1},
           {"sal_annuel", 120000.5},
           {"nbj_travail", 12},
           {"type_dure", "M"},
           {"Confirme", "N"},
           {"MotifDuree", ""}}};
}

// A foreign employee passing every rule: nationality 150, no account.
Ligne etranger() {
  // numero changes the number in both tables, so the line still joins its employee.
  Ligne l = national();
  l.numero(QStringLiteral("809876543215"));
  l.salarie["nom"] = QStringLiteral("SMITH");
  l.salarie["prenom"] = QStringLiteral("JOHN");
  l.salarie["date_naiss"] = QStringLiteral("1980-05-01");
  l.salarie["etranger"] = QStringLiteral("O");
  l.salarie["IdNat"] = QStringLiteral("150");
  l.salarie["NumActeNaiss"] = QStringLiteral("00000");
  l.salarie["num_cpt_ccp"] = QStringLiteral("");
  // A bank account of zeros with an empty postal account counts as having no account: rule 10
  // stays silent for this employee, as the last check of WarningsLetTheWalkGoOn shows.
  l.salarie["num_cpt_banc"] = QStringLiteral("00000000000000000000");
  return l;
}

// The national employee kept a second time under another counter, without
// a trade: lines of both can be mixed in one declaration.
Ligne nationalSansFonction() {
  // Counter 2 in both tables makes it a separate employee from national() under the same number,
  // so examiner stores both and they can share one declaration; the "0000" trade counts as none.
  Ligne l = national();
  l.salarie["cpt_z"] = 2;
  l.ligne["cpt_z"] = 2;
  l.salarie["IdFonction"] = QStringLiteral("0000");
  return l;
}

// Paired with a wrong postal account in the case where the good bank account alone lets the line
// pass.
const QString kRib = QStringLiteral("00100123456789012333");  // a valid bank account

// Text of rules 1 to 5; the spaces are part of what is compared, since every expected text must
// equal the shown one exactly.
QString a(const char* prefixe, const Ligne& l, const char* regle) {
  return QString::fromUtf8(prefixe) + l.num() + QStringLiteral("  de l'employé  ") + l.nom() + QStringLiteral("    ") +
         l.prenom() + QString::fromUtf8(regle);
}
// Text of the account, address, trade, parent, présumé and duration rules.
QString b(const Ligne& l, const char* regle) {
  return QStringLiteral("L'employé avec le N° SS : ") + l.num() + QStringLiteral(" nom : ") + l.nom() +
         QStringLiteral(" prénom : ") + l.prenom() + QString::fromUtf8(regle);
}
// Text of the nationality rules 8 and 9, the rule's words first and the employee after.
QString c(const char* regle, const Ligne& l) {
  return QString::fromUtf8(regle) + l.num() + QStringLiteral("   ") + l.nom() + QStringLiteral("    ") + l.prenom();
}

// A fresh installation holding the employer; each walk stores its lines
// (and their employees) in place of the previous ones.
class VerifDas : public ::testing::Test {
 protected:
  // The employer 12345678 is the one every stored line and every header built by examiner refer
  // to.
  VerifDas() {
    cnx.open(install.dbPath());
    das_fixture::inserer(cnx, QStringLiteral("employeur"), {{"num_emp", "12345678"}, {"rais_soc", "SARL BATIR"}});
  }

  // The lines stored in this order, then the export's walk over them.
  das::ExamenLignes examiner(const std::vector<Ligne>& lignes) {
    // Both tables are emptied first, so a walk only ever sees the lines of its own call.
    cnx.execute(QStringLiteral("delete from ligne_das"));
    cnx.execute(QStringLiteral("delete from salarie"));
    QMap<QString, Colonnes> salaries;
    for (const Ligne& l : lignes) {
      // Employees are keyed by number and counter: a repeated employee, such as national() many
      // times in one declaration, is stored once, and a second Ligne under the same key must carry
      // identical columns.
      const QString cle = l.num() + QLatin1Char('/') + l.ligne.value("cpt_z").toString();
      if (!l.salarie.isEmpty() && !salaries.contains(cle)) {
        das_fixture::inserer(cnx, QStringLiteral("salarie"), l.salarie);
        salaries.insert(cle, l.salarie);
      } else if (!l.salarie.isEmpty()) {
        EXPECT_EQ(salaries.value(cle), l.salarie) << "two employees under " << cle.toStdString();
      }
      das_fixture::inserer(cnx, QStringLiteral("ligne_das"), l.ligne);
    }
    // The header names the declaration the walk reads, employer 12345678, year 2010, type 1, with
    // total_calc equal to the number of lines stored.
    das::EnteteDas entete;
    entete.num_emp = QStringLiteral("12345678");
    entete.annee = 2010;
    entete.Type = 1;
    entete.total_calc = int(lignes.size());
    return das::examinerLignes(cnx, entete);
  }
  // Keeps only the verification result and drops the list of lines without employee.
  das::ResultatVerifDas verifier(const std::vector<Ligne>& lignes) { return examiner(lignes).verification; }

  // Declared before cnx, so it is built first and destroyed last: the connection opens on its file
  // and is closed before the installation goes.
  testing_support::TempInstall install;
  platform::Connection cnx;
};

// Shared by rules 3 and 4: a bad date of birth and a bad key give the same text.
const char* const kSsNaissance = " N° SS ou date de naissance non valide ";
// Shared by rule 7, which blocks, and rule 10, the warning for a foreign employee.
const char* const kSansCompteValide = " sans numéro de compte valide ! ";

// One case of the rule table: a builder of the line, the rule expected to stop it, the expected
// text, and the box title.
struct CasRegle {
  const char* nom;
  std::function<Ligne()> ligne;
  int regle;  // 0: the line passes every rule
  // Null for the cases that must pass, where no text is expected.
  std::function<QString(const Ligne&)> texte;
  // Every rule uses this title except the missing nationality of rule 8.
  const char* titre = "DECLARATIONS VELMORANT";
};

// Each call builds a fresh line from base and applies changer to it, so no two cases share a
// Ligne.
template <class F>
std::function<Ligne()> avec(Ligne (*base)(), F changer) {
  return [base, changer] {
    Ligne l = base();
    changer(l);
    return l;
  };
}

// For each rule, the lines that must stop at it and, next to them, the nearby lines that must
// pass.
const CasRegle kCas[] = {
    {"1 numéro nul, quoi qu'il y ait d'autre",
     avec(national,
          [](Ligne& l) {
            l.numero(QStringLiteral("000000000000"));
            // This address is also too short for rule 11, yet only rule 1 is reported: a blocking
            // rule ends the walk at the first finding of the line.
            l.salarie["adresse"] = QStringLiteral("X");
          }),
     1, [](const Ligne& l) { return a(" Numéro SS : ", l, " n'est pas valide, veuillez le renseigner SVP "); }},
    {"1 numéro nul entouré de blancs", avec(national, [](Ligne& l) { l.numero(QStringLiteral(" 000000000000 ")); }),
     1, [](const Ligne& l) { return a(" Numéro SS : ", l, " n'est pas valide, veuillez le renseigner SVP "); }},
    {"2 onze caractères", avec(national, [](Ligne& l) { l.numero(QStringLiteral("75123456782")); }), 2,
     [](const Ligne& l) { return a("Numéro SS : ", l, " pas valide moins de 12 caractères"); }},
    {"3 né en 1976, numéro en 75", avec(national, [](Ligne& l) { l.salarie["date_naiss"] = QStringLiteral("1976-03-12"); }), 3,
     [](const Ligne& l) { return a("Numéro SS : ", l, kSsNaissance); }},
    {"3 date de naissance absente", avec(national, [](Ligne& l) { l.salarie["date_naiss"] = Null; }), 3,
     [](const Ligne& l) { return a("Numéro SS : ", l, kSsNaissance); }},
    {"4 mauvaise clé", avec(national, [](Ligne& l) { l.numero(QStringLiteral("751234567829")); }), 4,
     [](const Ligne& l) { return a("Numéro SS : ", l, kSsNaissance); }},
    {"5 acte de naissance différent", avec(national, [](Ligne& l) { l.salarie["NumActeNaiss"] = QStringLiteral("09999"); }), 5,
     [](const Ligne& l) { return a("Numéro SS : ", l, " N° SS ou N° acte naissance non valide "); }},
    {"5 acte absent: passe", avec(national, [](Ligne& l) { l.salarie["NumActeNaiss"] = Null; }), 0, nullptr},
    {"5 étranger: non examiné", avec(etranger, [](Ligne& l) { l.salarie["NumActeNaiss"] = QStringLiteral("09999"); }), 0,
     nullptr},
    {"6 deux comptes présents et blancs",
     avec(national,
          [](Ligne& l) {
            // Both accounts present but blank give rule 6, whereas both Null, the next case, give
            // rule 7.
            l.salarie["num_cpt_ccp"] = QStringLiteral("   ");
            l.salarie["num_cpt_banc"] = QStringLiteral("");
          }),
     6, [](const Ligne& l) { return b(l, " sans numéro de compte ! "); }},
    {"7 deux comptes absents",
     avec(national,
          [](Ligne& l) {
            l.salarie["num_cpt_ccp"] = Null;
            l.salarie["num_cpt_banc"] = Null;
          }),
     7, [](const Ligne& l) { return b(l, kSansCompteValide); }},
    {"7 compte postal faux seul", avec(national, [](Ligne& l) { l.salarie["num_cpt_ccp"] = QStringLiteral("123456769"); }), 7,
     [](const Ligne& l) { return b(l, kSansCompteValide); }},
    {"7 compte de zéros", avec(national, [](Ligne& l) { l.salarie["num_cpt_ccp"] = QStringLiteral("00000000000000000000"); }),
     7, [](const Ligne& l) { return b(l, kSansCompteValide); }},
    {"7 postal faux, bancaire bon: passe",
     avec(national,
          [](Ligne& l) {
            // A wrong postal account is forgiven when the bank account is valid.
            l.salarie["num_cpt_ccp"] = QStringLiteral("123456769");
            l.salarie["num_cpt_banc"] = kRib;
          }),
     0, nullptr},
    {"8 nationalité absente", avec(etranger, [](Ligne& l) { l.salarie["IdNat"] = Null; }), 8,
     [](const Ligne& l) { return c("Code nationalité non spécifié  pour le salarié :   ", l); },
     "Controle nationalité"},
    {"8 nationalité vide", avec(etranger, [](Ligne& l) { l.salarie["IdNat"] = QStringLiteral(""); }), 8,
     [](const Ligne& l) { return c("Code nationalité non spécifié  pour le salarié :   ", l); },
     "Controle nationalité"},
    {"8 étranger absent compte comme étranger", avec(national, [](Ligne& l) {
       // A Null etranger counts as foreign, so the missing nationality is checked even for this
       // employee.
       l.salarie["etranger"] = Null;
       l.salarie["IdNat"] = Null;
     }),
     8, [](const Ligne& l) { return c("Code nationalité non spécifié  pour le salarié :   ", l); },
     "Controle nationalité"},
    {"9 code national", avec(etranger, [](Ligne& l) { l.salarie["IdNat"] = QStringLiteral("004"); }), 9,
     [](const Ligne& l) { return c("Code nationalité incorrect pour le salarié N°  :  ", l); }},
    {"9 code 247", avec(etranger, [](Ligne& l) { l.salarie["IdNat"] = QStringLiteral("247"); }), 9,
     [](const Ligne& l) { return c("Code nationalité incorrect pour le salarié N°  :  ", l); }},
    {"9 code 000", avec(etranger, [](Ligne& l) { l.salarie["IdNat"] = QStringLiteral("000"); }), 9,
     [](const Ligne& l) { return c("Code nationalité incorrect pour le salarié N°  :  ", l); }},
    {"9 code 246: passe", avec(etranger, [](Ligne& l) { l.salarie["IdNat"] = QStringLiteral("246"); }), 0, nullptr},
    {"11 adresse de 14 caractères", avec(national, [](Ligne& l) { l.salarie["adresse"] = QStringLiteral("  12 RUE D ALGER  "); }),
     11, [](const Ligne& l) { return b(l, " adresse incorrecte ! "); }},
    {"11 adresse de 15 caractères: passe",
     avec(national, [](Ligne& l) { l.salarie["adresse"] = QStringLiteral(" 12 RUE DE ALGER "); }), 0, nullptr},
    {"11 adresse absente: passe", avec(national, [](Ligne& l) { l.salarie["adresse"] = Null; }), 0, nullptr},
    {"13 prénom du père absent", avec(national, [](Ligne& l) { l.salarie["PrenomPere"] = Null; }), 13,
     [](const Ligne& l) { return b(l, " prénom du père ou nom et prénom de la mère incorrecte ! "); }},
    {"13 nom de la mère blanc", avec(national, [](Ligne& l) { l.salarie["NomMere"] = QStringLiteral("  "); }), 13,
     [](const Ligne& l) { return b(l, " prénom du père ou nom et prénom de la mère incorrecte ! "); }},
    {"14 mère au même nom et prénom, après rognage",
     avec(national, [](Ligne& l) { l.salarie["PrenomMere"] = QStringLiteral(" HADDAD "); }), 14,
     [](const Ligne& l) { return b(l, " nom et prénom de la mère incorrecte ! "); }},
    {"15 présumé hors 1er janvier", avec(national, [](Ligne& l) { l.salarie["presume"] = QStringLiteral("O"); }), 15,
     [](const Ligne& l) {
       // The présumé mention is only accepted with a birth on 1 January, as the next case shows.
       return b(l, " pas de concordance entre le mention présumé avec la date de naissance");
     }},
    {"15 présumé au 1er janvier: passe",
     avec(national,
          [](Ligne& l) {
            // Only the day and month move; the year stays 1975, so rule 3 still passes.
            l.salarie["presume"] = QStringLiteral("O");
            l.salarie["date_naiss"] = QStringLiteral("1975-01-01");
          }),
     0, nullptr},
    {"16 salaire sans durée ni motif",
     avec(national,
          [](Ligne& l) {
            // A nonzero salary with zero duration and the empty MotifDuree of national() triggers
            // rule 16.
            l.ligne["nbj_travail"] = 0;
            l.ligne["sal_annuel"] = 1000.0;
          }),
     16, [](const Ligne& l) {
       return b(l, " possède un salaire déclaré sans durée travaillée, vous devez valider cette information");
     }},
    {"16 avec le motif Prime: passe",
     avec(national,
          [](Ligne& l) {
            // The motif "Prime" excuses the zero duration.
            l.ligne["nbj_travail"] = 0;
            l.ligne["MotifDuree"] = QStringLiteral("Prime");
          }),
     0, nullptr},
    {"16 motif absent: passe",
     avec(national,
          [](Ligne& l) {
            // A Null motif passes too, unlike the empty string.
            l.ligne["nbj_travail"] = 0;
            l.ligne["MotifDuree"] = Null;
          }),
     0, nullptr},
    {"17 25000 pour 14 jours non confirmé",
     avec(national,
          [](Ligne& l) {
            // 25000 over 14 days with Confirme "N" must be confirmed.
            l.ligne["sal_annuel"] = 25000.0;
            l.ligne["nbj_travail"] = 14;
            l.ligne["type_dure"] = QStringLiteral("J");
          }),
     17, [](const Ligne& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
    // Imported and transferred lines have no confirmation: the file writes "N".
    {"17 confirmation absente",
     avec(national,
          [](Ligne& l) {
            l.ligne["sal_annuel"] = 25000.0;
            l.ligne["nbj_travail"] = 14;
            l.ligne["type_dure"] = QStringLiteral("J");
            l.ligne["Confirme"] = Null;
          }),
     17, [](const Ligne& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
    {"17 confirmé: passe",
     avec(national,
          [](Ligne& l) {
            // "O" is the confirmation that lets the line pass.
            l.ligne["sal_annuel"] = 25000.0;
            l.ligne["nbj_travail"] = 14;
            l.ligne["type_dure"] = QStringLiteral("J");
            l.ligne["Confirme"] = QStringLiteral("O");
          }),
     0, nullptr},
    {"17 15 jours: passe",
     avec(national,
          [](Ligne& l) {
            // At 15 days the line passes: the rule only covers durations under 15 days.
            l.ligne["sal_annuel"] = 25000.0;
            l.ligne["nbj_travail"] = 15;
            l.ligne["type_dure"] = QStringLiteral("J");
          }),
     0, nullptr},
    {"17 2 mois: passe",
     avec(national,
          [](Ligne& l) {
            // type_dure stays "M" from national(), so two months passes whatever the salary.
            l.ligne["sal_annuel"] = 25000.0;
            l.ligne["nbj_travail"] = 2;
          }),
     0, nullptr},
    {"17 119 heures",
     avec(national,
          [](Ligne& l) {
            // A salary of exactly 20000 already counts as high, and 119 hours counts as under the
            // duration limit.
            l.ligne["sal_annuel"] = 20000.0;
            l.ligne["nbj_travail"] = 119;
            l.ligne["type_dure"] = QStringLiteral("H");
          }),
     17, [](const Ligne& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
    {"17 unité inconnue: zéro heure",
     avec(national,
          [](Ligne& l) {
            // An unknown unit counts as zero hours, so even 400 of it falls under the limit.
            l.ligne["sal_annuel"] = 20000.0;
            l.ligne["nbj_travail"] = 400;
            l.ligne["type_dure"] = QStringLiteral("X");
          }),
     17, [](const Ligne& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
};

// Each case alone in its declaration: a blocking case yields exactly one blocking finding with its
// rule, text and title, and a passing case yields nothing; neither ends in a failure.
TEST_F(VerifDas, EachRuleStopsWithItsBoxOrLetsTheLinePass) {
  for (const CasRegle& cas : kCas) {
    const Ligne l = cas.ligne();
    const das::ResultatVerifDas r = verifier({l});
    EXPECT_TRUE(r.erreur.isEmpty()) << cas.nom << r.erreur.toStdString();
    if (cas.regle == 0) {
      EXPECT_FALSE(r.bloque) << cas.nom << (r.constats.empty() ? "" : r.constats.back().texte.toStdString());
      EXPECT_TRUE(r.constats.empty()) << cas.nom;
      continue;
    }
    ASSERT_TRUE(r.bloque) << cas.nom;
    ASSERT_EQ(r.constats.size(), 1u) << cas.nom;
    EXPECT_EQ(r.constats[0].regle, cas.regle) << cas.nom;
    EXPECT_EQ(r.constats[0].texte, cas.texte(l)) << cas.nom;
    EXPECT_EQ(r.constats[0].titre, QString::fromUtf8(cas.titre)) << cas.nom;
    EXPECT_TRUE(r.constats[0].bloquant) << cas.nom;
  }
}

// Findings that do not block are collected and the walk goes on to the next line, until a blocking
// rule ends it.
TEST_F(VerifDas, WarningsLetTheWalkGoOn) {
  // Rule 10: a foreign employee whose only filled-in account is wrong, then
  // rule 12 on the same line; the walk reaches the next line's blocking rule.
  Ligne l = etranger();
  l.salarie["num_cpt_ccp"] = QStringLiteral("123456769");
  l.salarie["IdFonction"] = Null;
  // Counter 2, then 3 below, stores each extra line as its own employee under the number of
  // national(), which the duplicate check in examiner requires since their columns differ.
  Ligne suivant = national();
  suivant.compteur(2);
  suivant.salarie["IdFonction"] = QStringLiteral(" 0000 ");
  Ligne bloquant = national();
  bloquant.compteur(3);
  bloquant.salarie["adresse"] = QStringLiteral("RUE");
  Ligne jamaisVu = national();
  // This line would break rule 1, but the walk ends on the previous line's rule 11, so there are
  // exactly four findings.
  jamaisVu.numero(QStringLiteral("000000000000"));
  const das::ResultatVerifDas r = verifier({l, suivant, bloquant, jamaisVu});
  ASSERT_EQ(r.constats.size(), 4u);
  EXPECT_EQ(r.constats[0].texte, b(l, kSansCompteValide));
  EXPECT_FALSE(r.constats[0].bloquant);
  EXPECT_EQ(r.constats[1].texte, b(l, " absence de profession  ! "));
  EXPECT_EQ(r.constats[2].texte, b(suivant, " profession incorrecte ! "));
  EXPECT_EQ(r.constats[3].regle, 11);
  EXPECT_TRUE(r.bloque);
  // Both the Null trade and the " 0000 " one count as lines without a trade.
  EXPECT_EQ(r.sansFonction, 2);

  // A foreign employee without any account passes rule 10 silently.
  EXPECT_TRUE(verifier({etranger()}).constats.empty());
}

// The question is asked once the share of lines without a trade exceeds 30%: 3 of 10 asks nothing,
// 4 of 10 and 1 of 3 ask, and an empty declaration asks nothing.
TEST_F(VerifDas, TheShareOfLinesWithoutATradeAsksAbove30Percent) {
  const struct {
    const char* nom;
    int lignes;
    int sansFonction;
    bool question;
  } cas[] = {{"aucune ligne", 0, 0, false},
             {"3 sur 10", 10, 3, false},
             {"4 sur 10", 10, 4, true},
             {"1 sur 3", 3, 1, true},
             {"328 sur 328", 328, 328, true}};
  for (const auto& c : cas) {
    std::vector<Ligne> lignes;
    // The first sansFonction lines are employees without a trade, the rest national(); each kind
    // is stored once under its own counter.
    for (int i = 0; i < c.lignes; ++i) lignes.push_back(i < c.sansFonction ? nationalSansFonction() : national());
    const das::ResultatVerifDas r = verifier(lignes);
    EXPECT_FALSE(r.bloque) << c.nom;
    EXPECT_EQ(r.sansFonction, c.sansFonction) << c.nom;
    // Each line without a trade gives exactly one finding, and none of them blocks.
    EXPECT_EQ(int(r.constats.size()), c.sansFonction) << c.nom;
    EXPECT_EQ(r.question, c.question) << c.nom;
  }
  // An employee count of 0 asks nothing, whatever the lines (the export
  // counts the lines it walked, so it never hands 0 with lines).
  examiner({nationalSansFonction(), nationalSansFonction()});
  das::EnteteDas entete;
  entete.num_emp = QStringLiteral("12345678");
  entete.annee = 2010;
  entete.Type = 1;
  das::LecteurLignesJointes lecteur(cnx, entete);
  das::ParcoursDas parcours;
  while (const das::LigneJointe* l = lecteur.suivante()) parcours.examiner(*l);
  const das::ResultatVerifDas r = parcours.fin(0);
  EXPECT_EQ(r.sansFonction, 2);
  EXPECT_FALSE(r.question);
}

// A failure while walking ends the walk with its error text: the second line's rule 1 is never
// reached, no finding is kept and no question asked.
TEST_F(VerifDas, UnexpectedFailuresEndTheWalk) {
  const struct {
    const char* nom;
    std::function<void(Ligne&)> changer;
    const char* erreur;
  } cas[] = {
      {"heures hors de 16 bits", [](Ligne& l) { l.ligne["nbj_travail"] = 157; }, "Dépassement de capacité"},
      {"lettre dans le numéro", [](Ligne& l) { l.numero(QStringLiteral("75A234567828")); }, "Incompatibilité de type"},
  };
  for (const auto& c : cas) {
    Ligne l = national();
    c.changer(l);
    Ligne bloquant = national();
    bloquant.numero(QStringLiteral("000000000000"));
    const das::ResultatVerifDas r = verifier({l, bloquant});
    // The error only has to start with the failure's own words; what follows may vary.
    EXPECT_TRUE(r.erreur.startsWith(QString::fromUtf8(c.erreur))) << c.nom << r.erreur.toStdString();
    EXPECT_TRUE(r.constats.empty()) << c.nom;
    EXPECT_FALSE(r.question) << c.nom;
  }
}

TEST_F(VerifDas, TheBoxesAndTheAnswer) {
  testing_support::ScopedUi s;
  // No line: true, no box.
  EXPECT_TRUE(das::Verif_Das(verifier({})));
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // Lines without their employee are not examined (the export refuses them
  // with its own box before the walk's boxes).
  Ligne orphelin = national();
  orphelin.salarie.clear();
  orphelin.numero(QStringLiteral("000000000000"));
  // The orphan's null number would break rule 1, yet the walk skips it and only records the number
  // in sansSalarie; Verif_Das then passes with no box.
  const das::ExamenLignes examen = examiner({orphelin});
  EXPECT_TRUE(examen.verification.constats.empty());
  EXPECT_TRUE(examen.sansSalarie.contains(QStringLiteral("000000000000")));
  EXPECT_TRUE(das::Verif_Das(examen.verification));
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // Warnings, then the question: No is false, Yes is true.
  for (Answer reponse : {Answer::No, Answer::Yes}) {
    s.ui.clear();
    // The answers are queued in box order: Ok for the warning of the line without a trade, then
    // the reply to the question.
    s.ui.answer(Answer::Ok);
    s.ui.answer(reponse);
    EXPECT_EQ(das::Verif_Das(verifier({nationalSansFonction(), national()})), reponse == Answer::Yes);
    ASSERT_EQ(s.ui.messages.size(), 2);
    EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);
    EXPECT_EQ(s.ui.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
    EXPECT_EQ(s.ui.messages[1].text, das::kQuestionSansFonction);
    EXPECT_EQ(s.ui.messages[1].text,
              QStringLiteral("Votre DAS présente un nombre important de salariés sans fonction, votre DAS peut être "
                             "rejeté par la Velmorant!, voulez vous tout de même générer ce fichier ?"));
    EXPECT_EQ(s.ui.messages[1].buttons, Buttons::YesNo);
    EXPECT_EQ(s.ui.messages[1].icon, Icon::Question);
    // The question box has 2 as its default button.
    EXPECT_EQ(s.ui.messages[1].defaultButton, 2);
  }

  // A blocking rule: its box with the rule's title, false.
  s.ui.clear();
  // A foreign employee with no nationality: its blocking box carries the rule's own title and
  // Verif_Das returns false.
  Ligne nat = etranger();
  nat.salarie["IdNat"] = Null;
  EXPECT_FALSE(das::Verif_Das(verifier({nat})));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("Controle nationalité"));
  EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);

  // A failure: the common error box (no icon), false.
  s.ui.clear();
  // 200 in nbj_travail makes the walk fail, so a single common error box is shown, without icon
  // and under the usual title, and Verif_Das returns false.
  Ligne long_ = national();
  long_.ligne["nbj_travail"] = 200;
  EXPECT_FALSE(das::Verif_Das(verifier({long_})));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].icon, Icon::None);
  EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
}

}  // namespace
