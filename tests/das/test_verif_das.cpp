// The pre-export checks over the joined lines: one row per rule, the
// warnings that let the walk go on, the end-of-walk question, the failures
// that end in the common error box, and what the boxes show.
#include <gtest/gtest.h>

#include <functional>

#include "das/verif_das.h"
#include "support/scripted_ui.h"

namespace {

using das::LigneJointe;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

// A national employee passing every rule: born 1975, birth certificate
// 01234, a valid postal account and no bank account.
LigneJointe national() {
  LigneJointe l;
  l.num_salarie = QStringLiteral("751234567828");
  l.cpt_z = 1;
  l.nom = QStringLiteral("BENALI");
  l.prenom = QStringLiteral("KARIM");
  l.sf = QStringLiteral("M");
  l.date_naiss = QStringLiteral("1975-03-12");
  l.adresse = QStringLiteral("12 RUE DES FRERES ALGER");
  l.presume = QStringLiteral("N");
  l.etranger = QStringLiteral("N");
  l.num_cpt_ccp = QStringLiteral("123456768");
  l.num_cpt_banc = QStringLiteral("");
  l.IdNat = QStringLiteral("004");
  l.NumActeNaiss = QStringLiteral("01234");
  l.PrenomPere = QStringLiteral("AHMED");
  l.NomMere = QStringLiteral("HADDAD");
  l.PrenomMere = QStringLiteral("FATIMA");
  l.IdFonction = QStringLiteral("0101");
  l.sal_annuel = 120000.5;
  l.nbj_travail = 12;
  l.type_dure = QStringLiteral("M");
  l.Confirme = QStringLiteral("N");
  l.MotifDuree = QStringLiteral("");
  return l;
}

// A foreign employee passing every rule: nationality 150, no account.
LigneJointe etranger() {
  LigneJointe l = national();
  l.num_salarie = QStringLiteral("809876543215");
  l.nom = QStringLiteral("SMITH");
  l.prenom = QStringLiteral("JOHN");
  l.date_naiss = QStringLiteral("1980-05-01");
  l.etranger = QStringLiteral("O");
  l.IdNat = QStringLiteral("150");
  l.NumActeNaiss = QStringLiteral("00000");
  l.num_cpt_ccp = QStringLiteral("");
  l.num_cpt_banc = QStringLiteral("00000000000000000000");
  return l;
}

const QString kRib = QStringLiteral("00100123456789012333");  // a valid bank account

QString a(const char* prefixe, const LigneJointe& l, const char* regle) {
  return QString::fromUtf8(prefixe) + l.num_salarie.toString() + QStringLiteral("  de l'employé  ") + l.nom.toString() +
         QStringLiteral("    ") + l.prenom.toString() + QString::fromUtf8(regle);
}
QString b(const LigneJointe& l, const char* regle) {
  return QStringLiteral("L'employé avec le N° SS : ") + l.num_salarie.toString() + QStringLiteral(" nom : ") +
         l.nom.toString() + QStringLiteral(" prénom : ") + l.prenom.toString() + QString::fromUtf8(regle);
}
QString c(const char* regle, const LigneJointe& l) {
  return QString::fromUtf8(regle) + l.num_salarie.toString() + QStringLiteral("   ") + l.nom.toString() +
         QStringLiteral("    ") + l.prenom.toString();
}

const char* const kSsNaissance = " N° SS ou date de naissance non valide ";
const char* const kSansCompteValide = " sans numéro de compte valide ! ";

struct CasRegle {
  const char* nom;
  std::function<LigneJointe()> ligne;
  int regle;  // 0: the line passes every rule
  std::function<QString(const LigneJointe&)> texte;
  const char* titre = "DECLARATIONS VELMORANT";
};

template <class F>
std::function<LigneJointe()> avec(LigneJointe (*base)(), F changer) {
  return [base, changer] {
    LigneJointe l = base();
    changer(l);
    return l;
  };
}

const CasRegle kCas[] = {
    {"1 numéro nul, quoi qu'il y ait d'autre",
     avec(national,
          [](LigneJointe& l) {
            l.num_salarie = QStringLiteral("000000000000");
            l.adresse = QStringLiteral("X");
          }),
     1, [](const LigneJointe& l) { return a(" Numéro SS : ", l, " n'est pas valide, veuillez le renseigner SVP "); }},
    {"1 numéro nul entouré de blancs", avec(national, [](LigneJointe& l) { l.num_salarie = QStringLiteral(" 000000000000 "); }),
     1, [](const LigneJointe& l) { return a(" Numéro SS : ", l, " n'est pas valide, veuillez le renseigner SVP "); }},
    {"2 onze caractères", avec(national, [](LigneJointe& l) { l.num_salarie = QStringLiteral("75123456782"); }), 2,
     [](const LigneJointe& l) { return a("Numéro SS : ", l, " pas valide moins de 12 caractères"); }},
    {"3 né en 1976, numéro en 75", avec(national, [](LigneJointe& l) { l.date_naiss = QStringLiteral("1976-03-12"); }), 3,
     [](const LigneJointe& l) { return a("Numéro SS : ", l, kSsNaissance); }},
    {"3 date de naissance absente", avec(national, [](LigneJointe& l) { l.date_naiss = {}; }), 3,
     [](const LigneJointe& l) { return a("Numéro SS : ", l, kSsNaissance); }},
    {"4 mauvaise clé", avec(national, [](LigneJointe& l) { l.num_salarie = QStringLiteral("751234567829"); }), 4,
     [](const LigneJointe& l) { return a("Numéro SS : ", l, kSsNaissance); }},
    {"5 acte de naissance différent", avec(national, [](LigneJointe& l) { l.NumActeNaiss = QStringLiteral("09999"); }), 5,
     [](const LigneJointe& l) { return a("Numéro SS : ", l, " N° SS ou N° acte naissance non valide "); }},
    {"5 acte absent: passe", avec(national, [](LigneJointe& l) { l.NumActeNaiss = {}; }), 0, nullptr},
    {"5 étranger: non examiné", avec(etranger, [](LigneJointe& l) { l.NumActeNaiss = QStringLiteral("09999"); }), 0,
     nullptr},
    {"6 deux comptes présents et blancs",
     avec(national,
          [](LigneJointe& l) {
            l.num_cpt_ccp = QStringLiteral("   ");
            l.num_cpt_banc = QStringLiteral("");
          }),
     6, [](const LigneJointe& l) { return b(l, " sans numéro de compte ! "); }},
    {"7 deux comptes absents",
     avec(national,
          [](LigneJointe& l) {
            l.num_cpt_ccp = {};
            l.num_cpt_banc = {};
          }),
     7, [](const LigneJointe& l) { return b(l, kSansCompteValide); }},
    {"7 compte postal faux seul", avec(national, [](LigneJointe& l) { l.num_cpt_ccp = QStringLiteral("123456769"); }), 7,
     [](const LigneJointe& l) { return b(l, kSansCompteValide); }},
    {"7 compte de zéros", avec(national, [](LigneJointe& l) { l.num_cpt_ccp = QStringLiteral("00000000000000000000"); }),
     7, [](const LigneJointe& l) { return b(l, kSansCompteValide); }},
    {"7 postal faux, bancaire bon: passe",
     avec(national,
          [](LigneJointe& l) {
            l.num_cpt_ccp = QStringLiteral("123456769");
            l.num_cpt_banc = kRib;
          }),
     0, nullptr},
    {"8 nationalité absente", avec(etranger, [](LigneJointe& l) { l.IdNat = {}; }), 8,
     [](const LigneJointe& l) { return c("Code nationalité non spécifié  pour le salarié :   ", l); },
     "Controle nationalité"},
    {"8 nationalité vide", avec(etranger, [](LigneJointe& l) { l.IdNat = QStringLiteral(""); }), 8,
     [](const LigneJointe& l) { return c("Code nationalité non spécifié  pour le salarié :   ", l); },
     "Controle nationalité"},
    {"8 étranger absent compte comme étranger", avec(national, [](LigneJointe& l) {
       l.etranger = {};
       l.IdNat = {};
     }),
     8, [](const LigneJointe& l) { return c("Code nationalité non spécifié  pour le salarié :   ", l); },
     "Controle nationalité"},
    {"9 code national", avec(etranger, [](LigneJointe& l) { l.IdNat = QStringLiteral("004"); }), 9,
     [](const LigneJointe& l) { return c("Code nationalité incorrect pour le salarié N°  :  ", l); }},
    {"9 code 247", avec(etranger, [](LigneJointe& l) { l.IdNat = QStringLiteral("247"); }), 9,
     [](const LigneJointe& l) { return c("Code nationalité incorrect pour le salarié N°  :  ", l); }},
    {"9 code 000", avec(etranger, [](LigneJointe& l) { l.IdNat = QStringLiteral("000"); }), 9,
     [](const LigneJointe& l) { return c("Code nationalité incorrect pour le salarié N°  :  ", l); }},
    {"9 code 246: passe", avec(etranger, [](LigneJointe& l) { l.IdNat = QStringLiteral("246"); }), 0, nullptr},
    {"11 adresse de 14 caractères", avec(national, [](LigneJointe& l) { l.adresse = QStringLiteral("  12 RUE D ALGER  "); }),
     11, [](const LigneJointe& l) { return b(l, " adresse incorrecte ! "); }},
    {"11 adresse de 15 caractères: passe",
     avec(national, [](LigneJointe& l) { l.adresse = QStringLiteral(" 12 RUE DE ALGER "); }), 0, nullptr},
    {"11 adresse absente: passe", avec(national, [](LigneJointe& l) { l.adresse = {}; }), 0, nullptr},
    {"13 prénom du père absent", avec(national, [](LigneJointe& l) { l.PrenomPere = {}; }), 13,
     [](const LigneJointe& l) { return b(l, " prénom du père ou nom et prénom de la mère incorrecte ! "); }},
    {"13 nom de la mère blanc", avec(national, [](LigneJointe& l) { l.NomMere = QStringLiteral("  "); }), 13,
     [](const LigneJointe& l) { return b(l, " prénom du père ou nom et prénom de la mère incorrecte ! "); }},
    {"14 mère au même nom et prénom, après rognage",
     avec(national, [](LigneJointe& l) { l.PrenomMere = QStringLiteral(" HADDAD "); }), 14,
     [](const LigneJointe& l) { return b(l, " nom et prénom de la mère incorrecte ! "); }},
    {"15 présumé hors 1er janvier", avec(national, [](LigneJointe& l) { l.presume = QStringLiteral("O"); }), 15,
     [](const LigneJointe& l) {
       return b(l, " pas de concordance entre le mention présumé avec la date de naissance");
     }},
    {"15 présumé au 1er janvier: passe",
     avec(national,
          [](LigneJointe& l) {
            l.presume = QStringLiteral("O");
            l.date_naiss = QStringLiteral("1975-01-01");
          }),
     0, nullptr},
    {"16 salaire sans durée ni motif",
     avec(national,
          [](LigneJointe& l) {
            l.nbj_travail = 0;
            l.sal_annuel = 1000.0;
          }),
     16, [](const LigneJointe& l) {
       return b(l, " possède un salaire déclaré sans durée travaillée, vous devez valider cette information");
     }},
    {"16 avec le motif Prime: passe",
     avec(national,
          [](LigneJointe& l) {
            l.nbj_travail = 0;
            l.MotifDuree = QStringLiteral("Prime");
          }),
     0, nullptr},
    {"16 motif absent: passe",
     avec(national,
          [](LigneJointe& l) {
            l.nbj_travail = 0;
            l.MotifDuree = {};
          }),
     0, nullptr},
    {"17 25000 pour 14 jours non confirmé",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 25000.0;
            l.nbj_travail = 14;
            l.type_dure = QStringLiteral("J");
          }),
     17, [](const LigneJointe& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
    // Imported and transferred lines have no confirmation: the file writes "N".
    {"17 confirmation absente",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 25000.0;
            l.nbj_travail = 14;
            l.type_dure = QStringLiteral("J");
            l.Confirme = QVariant();
          }),
     17, [](const LigneJointe& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
    {"17 confirmé: passe",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 25000.0;
            l.nbj_travail = 14;
            l.type_dure = QStringLiteral("J");
            l.Confirme = QStringLiteral("O");
          }),
     0, nullptr},
    {"17 15 jours: passe",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 25000.0;
            l.nbj_travail = 15;
            l.type_dure = QStringLiteral("J");
          }),
     0, nullptr},
    {"17 2 mois: passe",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 25000.0;
            l.nbj_travail = 2;
          }),
     0, nullptr},
    {"17 119 heures",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 20000.0;
            l.nbj_travail = 119;
            l.type_dure = QStringLiteral("H");
          }),
     17, [](const LigneJointe& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
    {"17 unité inconnue: zéro heure",
     avec(national,
          [](LigneJointe& l) {
            l.sal_annuel = 20000.0;
            l.nbj_travail = 400;
            l.type_dure = QStringLiteral("X");
          }),
     17, [](const LigneJointe& l) {
       return b(l,
                " possède un salaire de plus de 20000 avec durée travaillée moins de 15j, votre confirmation est exigé !");
     }},
};

TEST(VerifDas, EachRuleStopsWithItsBoxOrLetsTheLinePass) {
  for (const CasRegle& cas : kCas) {
    const LigneJointe l = cas.ligne();
    const das::ResultatVerifDas r = das::evaluerDas({l}, 1);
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

TEST(VerifDas, WarningsLetTheWalkGoOn) {
  // Rule 10: a foreign employee whose only filled-in account is wrong, then
  // rule 12 on the same line; the walk reaches the next line's blocking rule.
  LigneJointe l = etranger();
  l.num_cpt_ccp = QStringLiteral("123456769");
  l.IdFonction = {};
  LigneJointe suivant = national();
  suivant.IdFonction = QStringLiteral(" 0000 ");
  LigneJointe bloquant = national();
  bloquant.adresse = QStringLiteral("RUE");
  LigneJointe jamaisVu = national();
  jamaisVu.num_salarie = QStringLiteral("000000000000");
  const das::ResultatVerifDas r = das::evaluerDas({l, suivant, bloquant, jamaisVu}, 4);
  ASSERT_EQ(r.constats.size(), 4u);
  EXPECT_EQ(r.constats[0].texte, b(l, kSansCompteValide));
  EXPECT_FALSE(r.constats[0].bloquant);
  EXPECT_EQ(r.constats[1].texte, b(l, " absence de profession  ! "));
  EXPECT_EQ(r.constats[2].texte, b(suivant, " profession incorrecte ! "));
  EXPECT_EQ(r.constats[3].regle, 11);
  EXPECT_TRUE(r.bloque);
  EXPECT_EQ(r.sansFonction, 2);

  // A foreign employee without any account passes rule 10 silently.
  EXPECT_TRUE(das::evaluerDas({etranger()}, 1).constats.empty());
}

TEST(VerifDas, TheShareOfLinesWithoutATradeAsksAbove30Percent) {
  const struct {
    const char* nom;
    int lignes;
    int sansFonction;
    long long nombre;
    bool question;
  } cas[] = {{"aucune ligne", 0, 0, 0, false},     {"3 sur 10", 10, 3, 10, false}, {"4 sur 10", 10, 4, 10, true},
             {"328 sur 328", 328, 328, 328, true}, {"compte nul", 2, 2, 0, false}, {"1 sur 3", 3, 1, 3, true}};
  for (const auto& c : cas) {
    std::vector<LigneJointe> lignes;
    for (int i = 0; i < c.lignes; ++i) {
      LigneJointe l = national();
      if (i < c.sansFonction) l.IdFonction = QStringLiteral("0000");
      lignes.push_back(l);
    }
    const das::ResultatVerifDas r = das::evaluerDas(lignes, c.nombre);
    EXPECT_FALSE(r.bloque) << c.nom;
    EXPECT_EQ(r.sansFonction, c.sansFonction) << c.nom;
    EXPECT_EQ(int(r.constats.size()), c.sansFonction) << c.nom;
    EXPECT_EQ(r.question, c.question) << c.nom;
  }
}

TEST(VerifDas, UnexpectedFailuresEndTheWalk) {
  const struct {
    const char* nom;
    std::function<void(LigneJointe&)> changer;
    const char* erreur;
  } cas[] = {
      {"heures hors de 16 bits", [](LigneJointe& l) { l.nbj_travail = 157; }, "Dépassement de capacité"},
      {"lettre dans le numéro", [](LigneJointe& l) { l.num_salarie = QStringLiteral("75A234567828"); },
       "Incompatibilité de type"},
  };
  for (const auto& c : cas) {
    LigneJointe l = national();
    c.changer(l);
    LigneJointe bloquant = national();
    bloquant.num_salarie = QStringLiteral("000000000000");
    const das::ResultatVerifDas r = das::evaluerDas({l, bloquant}, 2);
    EXPECT_TRUE(r.erreur.startsWith(QString::fromUtf8(c.erreur))) << c.nom << r.erreur.toStdString();
    EXPECT_TRUE(r.constats.empty()) << c.nom;
    EXPECT_FALSE(r.question) << c.nom;
  }
}

TEST(VerifDas, TheBoxesAndTheAnswer) {
  testing_support::ScopedUi s;
  // No line: true, no box.
  EXPECT_TRUE(das::Verif_Das({}, 0));
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // Lines without their employee are not examined.
  LigneJointe orphelin;
  orphelin.salariePresent = false;
  orphelin.num_salarie = QStringLiteral("000000000000");
  EXPECT_TRUE(das::Verif_Das({orphelin}, 1));
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // Warnings, then the question: No is false, Yes is true.
  LigneJointe sans = national();
  sans.IdFonction = QStringLiteral("0000");
  for (Answer reponse : {Answer::No, Answer::Yes}) {
    s.ui.clear();
    s.ui.answer(Answer::Ok);
    s.ui.answer(reponse);
    EXPECT_EQ(das::Verif_Das({sans, national()}, 2), reponse == Answer::Yes);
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
    EXPECT_EQ(s.ui.messages[1].defaultButton, 2);
  }

  // A blocking rule: its box with the rule's title, false.
  s.ui.clear();
  LigneJointe nat = etranger();
  nat.IdNat = {};
  EXPECT_FALSE(das::Verif_Das({nat}, 1));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("Controle nationalité"));
  EXPECT_EQ(s.ui.messages[0].icon, Icon::Warning);

  // A failure: the common error box (no icon), false.
  s.ui.clear();
  LigneJointe long_ = national();
  long_.nbj_travail = 200;
  EXPECT_FALSE(das::Verif_Das({long_}, 1));
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].icon, Icon::None);
  EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
}

}  // namespace
