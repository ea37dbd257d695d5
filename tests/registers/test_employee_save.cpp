// Saving a new and a changed employee: the account rules, the row written,
// and the lines that follow a change of number (all or nothing).
#include <gtest/gtest.h>

#include "common/text_checks.h"
#include "employee_fixture.h"
#include "platform/database.h"
#include "platform/vb_values.h"
#include "registers/employee_save.h"
#include "support/scripted_ui.h"
#include "support/started_app.h"
#include "support/temp_install.h"

namespace {

using namespace employee_fixture;
using platform::Answer;
using platform::Icon;

// Each test gets a fresh temporary install whose database has every table created, a connection on
// it, and rs_sal open on the whole salarie table. The members are built in declaration order, so
// the install exists before the constructor body reads its path. They are destroyed in reverse
// order, so the recordset and connection go before the install does.
class EmployeeSave : public ::testing::Test {
 protected:
  // The tables must exist before the connection and recordset open, because rs_sal is opened
  // straight onto salarie.
  EmployeeSave() {
    testing_support::createAllTables(install.dbPath());
    cnx.open(install.dbPath());
    rs_sal.open(QStringLiteral("salarie"), cnx);
  }
  // Reads one column of the row that matches both the number and the counter, as text. The column
  // name is formatted into the SQL, while the number and counter are bound. The counter defaults
  // to 1, the counter most tests store under.
  QString valeur(const QString& colonne, const QString& numero, int cpt = 1) {
    return platform::vb::textOr(cnx.scalar(
        QStringLiteral("select %1 from salarie where Num_Salarie = ? and cpt_z = ?").arg(colonne), {numero, cpt}));
  }
  // Runs a count query and returns it as an int; the parameters default to none.
  int compte(const QString& sql, const QVariantList& p = {}) { return cnx.scalar(sql, p).toInt(); }
  // An employee already stored, to be changed or to hold an account.
  void stocker(const QString& numero, int cpt, const QString& nom, const QString& prenom, const QString& ccp = {},
               const QString& banc = kSansCompteBancaire) {
    // Writes only the identity and account columns. The postal account defaults to empty and the
    // bank account to the no-bank-account placeholder, so a stored row passes as having no account
    // unless one is given.
    cnx.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, prenom, num_cpt_ccp, num_cpt_banc) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {numero, cpt, nom, prenom, ccp, banc});
  }
  // rs_sal on the employee's row, as the list leaves it before the modification window.
  void surLaLigne(const QString& numero, int cpt) {
    // Reopens rs_sal on a query for the single row, not on the table. The save functions are
    // expected to reopen it on the whole table after a save. ASSERT_FALSE in a void helper only
    // leaves the helper, so the calling test goes on.
    rs_sal.open(QStringLiteral("select * from salarie where Num_Salarie = ? and cpt_z = ?"), cnx, {numero, cpt});
    ASSERT_FALSE(rs_sal.empty());
    // The modification window holds the row it shows.
    tenue.hold(rs_sal);
  }

  testing_support::ScopedUi s;
  testing_support::TempInstall install;
  platform::Connection cnx;
  platform::Recordset rs_sal;
  platform::HeldRow tenue;
};

// ------------------------------------------------------------- new employee

TEST_F(EmployeeSave, NewEmployeeRowAsTheWindowWritesIt) {
  // The fields not set here, such as birth date, place, nationality, trade and identity card, come
  // from the national() fixture. They are checked below in their stored form.
  EmployeeInput e = national();
  e.nom = QStringLiteral("benali");
  e.adresse = QStringLiteral("12 rue des fleurs\nalger");
  // An empty family status is stored as "C" and written back into e, so the save takes e by
  // reference and fills the window's fields.
  e.sf.clear();
  // Sex code 1 is stored as "F".
  e.sexe = 1;
  e.email = QStringLiteral("a@b.dz");
  // The address's line break becomes a space and the text is uppercased, as the stored "12 RUE DES
  // FLEURS ALGER" shows.
  const ResultatEnregistrement r = enregistrerNouveauSalarie(e, cnx, rs_sal);
  // On failure, the message boxes shown are printed, joined by '|', to tell which rule refused the
  // save.
  ASSERT_TRUE(r.enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  // The stored number is the social security number followed by its key.
  const QString num = e.numSS + e.cle;
  EXPECT_EQ(valeur(QStringLiteral("nom"), num), QStringLiteral("BENALI"));
  EXPECT_EQ(valeur(QStringLiteral("sf"), num), QStringLiteral("C"));
  EXPECT_EQ(e.sf, QStringLiteral("C"));  // the window shows it
  EXPECT_EQ(valeur(QStringLiteral("adresse"), num), QStringLiteral("12 RUE DES FLEURS ALGER"));
  EXPECT_EQ(valeur(QStringLiteral("date_naiss"), num), QStringLiteral("1985-06-15"));
  EXPECT_EQ(valeur(QStringLiteral("lieu_naiss"), num), QStringLiteral("   ALGER CENTRE"));
  EXPECT_EQ(valeur(QStringLiteral("CommuneNaiss"), num), QStringLiteral("1601"));
  EXPECT_EQ(valeur(QStringLiteral("IdNat"), num), QStringLiteral("004"));
  EXPECT_EQ(valeur(QStringLiteral("IdFonction"), num), QStringLiteral("0002"));
  // The profession column is filled from the chosen trade's label, not from its code.
  EXPECT_EQ(valeur(QStringLiteral("profes"), num), QStringLiteral("MACON"));  // the trade's label
  EXPECT_EQ(valeur(QStringLiteral("CinNumber"), num), QStringLiteral("000000000000123"));
  EXPECT_EQ(valeur(QStringLiteral("SEXE"), num), QStringLiteral("F"));
  EXPECT_EQ(valeur(QStringLiteral("etranger"), num) + valeur(QStringLiteral("presume"), num), QStringLiteral("NN"));
  EXPECT_EQ(valeur(QStringLiteral("num_cpt_banc"), num), ribValide());
  EXPECT_EQ(valeur(QStringLiteral("num_cpt_ccp"), num), QString());
  EXPECT_EQ(valeur(QStringLiteral("banque"), num), QString());
  // A valid bank account with an empty postal box raises no box at all.
  EXPECT_TRUE(s.ui.messages.isEmpty());
  // rs_sal is on the whole table, freshly read.
  EXPECT_EQ(rs_sal.source(), QStringLiteral("salarie"));
  // One row, because the fixture starts with an empty salarie table.
  EXPECT_EQ(rs_sal.recordCount(), 1);
}

// The etranger() fixture gives nationality "012". For that employee, the place and commune of
// birth are written empty whatever the fixture holds.
TEST_F(EmployeeSave, ForeignerHasNoPlaceOfBirthAndAnEmptyIdentityCardIsZeros) {
  EmployeeInput e = etranger();
  e.cin.clear();
  ASSERT_TRUE(enregistrerNouveauSalarie(e, cnx, rs_sal).enregistre);
  const QString num = e.numSS + e.cle;
  EXPECT_EQ(valeur(QStringLiteral("lieu_naiss"), num), QString());
  EXPECT_EQ(valeur(QStringLiteral("CommuneNaiss"), num), QString());
  EXPECT_EQ(valeur(QStringLiteral("IdNat"), num), QStringLiteral("012"));
  // An empty identity card is padded to fifteen zeros, the width of a stored number such as
  // "000000000000123".
  EXPECT_EQ(valeur(QStringLiteral("CinNumber"), num), QString(15, QLatin1Char('0')));
}

// The duplicate check looks at the number alone. A row under counter 7 blocks a new employee that
// would get another counter.
TEST_F(EmployeeSave, ANumberAlreadyHeldUnderAnyCounterIsRefusedAndNothingMoves) {
  EmployeeInput e = national();
  stocker(e.numSS + e.cle, 7, QStringLiteral("X"), QStringLiteral("Y"));
  // rs_sal is set on a select so the test can see that a refused save leaves it where it was.
  rs_sal.open(QStringLiteral("select * from salarie where nom like ?"), cnx, {QStringLiteral("X%")});
  EXPECT_FALSE(enregistrerNouveauSalarie(e, cnx, rs_sal).enregistre);
  EXPECT_EQ(s.ui.texts(), QStringList{QStringLiteral("Ce Numéro de Salarié Existe Déja!")});
  EXPECT_TRUE(rs_sal.source().startsWith(QStringLiteral("select")));  // not reopened
  // Still only the row stored above: the refused employee was not written.
  EXPECT_EQ(compte(QStringLiteral("select count(*) from salarie")), 1);
}

// One account case for a new employee. It lists the input boxes, the answers queued for questions,
// whether the row is saved, the boxes shown, the widget given focus on refusal, and what the two
// boxes hold afterwards.
struct CasCompte {
  const char* nom;
  bool etranger;
  QString ccp;
  QString banque;
  QList<Answer> reponses;
  bool enregistre;
  QStringList boites;
  QString focus;
  QString ccpApres;     // the postal box after the save
  QString banqueApres;  // the bank box after the save
};

TEST_F(EmployeeSave, AccountRulesOnEntry) {
  // The bank box's placeholder for no bank account, used both as input and as the expected value
  // after a save.
  const QString zeros = kSansCompteBancaire;
  const QString sansCompte =
      QStringLiteral("Etes vous sur que ce salarié ne possède pas de numéros de compte CCP ou bancaire ?");
  const QString ccpIncorrect = QStringLiteral("Numéro de compte CCP incorrect !\r\nVerifiez le numéro ccp!");
  const QString ccp = ccpValide();
  QString ribFaux = ribValide();
  // Moves the character at index 19 of the valid bank account to the next digit, wrapping 9 to 0,
  // so the account keeps its length and form but fails its remainder check.
  ribFaux[19] = ribFaux[19] == QLatin1Char('9') ? QLatin1Char('0') : QChar(ribFaux[19].unicode() + 1);
  // A postal RIP account built from a fixed 18-digit base with its modulo-97 remainder, typed into
  // the bank box to trigger the wrong-box message.
  const QString ripBanque = compteModulo97(QStringLiteral("007123456789012345"));
  QString ripFaux = ripValide();
  ripFaux[19] = ripFaux[19] == QLatin1Char('9') ? QLatin1Char('0') : QChar(ripFaux[19].unicode() + 1);
  QString ccpFaux = ccp;
  // Changes the postal account's last digit the same way, so only its key is wrong.
  ccpFaux[ccpFaux.size() - 1] =
      ccpFaux.back() == QLatin1Char('9') ? QLatin1Char('0') : QChar(ccpFaux.back().unicode() + 1);

  // In the "No" case, the bank box is empty on input, yet it ends up holding the placeholder even
  // though the save is refused. In the "Yes" case, an input of underscores only is read as no
  // account. A foreigner with no account is told so and saved without a question. The separator
  // and leading-zero cases rewrite e.ccp and say so in a box. Every refusal names the box to
  // focus: num_cpt_bancedit for the bank account, num_cpt_ccpedit for the postal one.
  const CasCompte cas[] = {
      {"postal empty, bank valid", false, {}, ribValide(), {}, true, {}, {}, {}, ribValide()},
      {"no account, national, Yes",
       false,
       {},
       QStringLiteral("____________________"),
       {Answer::Yes},
       true,
       {sansCompte},
       {},
       {},
       zeros},
      {"no account, national, No: the bank box shows the placeholder",
       false,
       {},
       {},
       {Answer::No},
       false,
       {sansCompte},
       {},
       {},
       zeros},
      {"no account, foreigner",
       true,
       {},
       zeros,
       {},
       true,
       {QStringLiteral("Ce salarié ne possède pas de numéros de compte CCP ou bancaire")},
       {},
       {},
       zeros},
      {"bank account unfinished",
       false,
       {},
       QStringLiteral("1234567890__________"),
       {},
       false,
       {QStringLiteral("Veuillez compléter le numéro de compte bancaire SVP")},
       QStringLiteral("num_cpt_bancedit"),
       {},
       QStringLiteral("1234567890__________")},
      {"bank account remainder",
       false,
       {},
       ribFaux,
       {},
       false,
       {QStringLiteral("Votre compte bancaire est erroné !")},
       QStringLiteral("num_cpt_bancedit"),
       {},
       ribFaux},
      {"RIP in the bank box",
       false,
       {},
       ripBanque,
       {},
       false,
       {QStringLiteral("Il s'agit d'un compte RIP CCP, veuillez le saisir dans la bonne case SVP")},
       QStringLiteral("num_cpt_bancedit"),
       {},
       ripBanque},
      {"postal account with separators",
       false,
       ccp.left(3) + QStringLiteral("-") + ccp.mid(3, 2) + QStringLiteral(" .") + ccp.mid(5),
       zeros,
       {},
       true,
       {QStringLiteral("Numéro ccp modifié en: ") + ccp},
       {},
       ccp,
       zeros},
      {"postal account loses its leading zeros",
       false,
       QStringLiteral("00") + ccp,
       zeros,
       {},
       true,
       {QStringLiteral("Numéro ccp modifié en: ") + ccp},
       {},
       ccp,
       zeros},
      {"RIP keeps its zeros", false, ripValide(), zeros, {}, true, {}, {}, ripValide(), zeros},
      {"only zeros: not rewritten, too short",
       false,
       QStringLiteral("0000"),
       zeros,
       {},
       false,
       {ccpIncorrect},
       QStringLiteral("num_cpt_ccpedit"),
       QStringLiteral("0000"),
       zeros},
      {"no digit: not a number",
       false,
       QStringLiteral("abc"),
       zeros,
       {},
       false,
       {ccpIncorrect},
       QStringLiteral("num_cpt_ccpedit"),
       QStringLiteral("abc"),
       zeros},
      {"postal key wrong",
       false,
       ccpFaux,
       zeros,
       {},
       false,
       {QStringLiteral("Compte CCP Incorrecte, veuillez rectifiez SVP")},
       QStringLiteral("num_cpt_ccpedit"),
       ccpFaux,
       zeros},
      {"RIP remainder wrong",
       false,
       ripFaux,
       zeros,
       {},
       false,
       {QStringLiteral("Compte RIP CCP Incorrecte, veuillez rectifiez SVP")},
       QStringLiteral("num_cpt_ccpedit"),
       ripFaux,
       zeros},
  };
  // Gives each case its own number, first six characters of the fixture number then 1001, 1002 and
  // so on, with its key recomputed. Cases saved earlier therefore do not trip the duplicate-number
  // check for later ones.
  int n = 0;
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    EmployeeInput e = k.etranger ? etranger() : national();
    e.numSS = e.numSS.left(6) + QString::number(1000 + ++n);  // a new number each time
    e.cle = Cle_SS(e.numSS);
    e.ccp = k.ccp;
    e.banque = k.banque;
    // Clears earlier boxes so texts() holds only this case's. The queued answers are taken by the
    // questions in order; a case that asks nothing queues none.
    s.ui.clear();
    for (Answer a : k.reponses) s.ui.answer(a);
    const ResultatEnregistrement r = enregistrerNouveauSalarie(e, cnx, rs_sal);
    EXPECT_EQ(r.enregistre, k.enregistre);
    EXPECT_EQ(s.ui.texts(), k.boites);
    EXPECT_EQ(r.focus, k.focus);
    EXPECT_EQ(e.ccp, k.ccpApres);
    EXPECT_EQ(e.banque, k.banqueApres);
    // The row exists exactly when the case expects a save, so a refusal writes nothing.
    EXPECT_EQ(compte(QStringLiteral("select count(*) from salarie where Num_Salarie = ?"), {e.numSS + e.cle}),
              k.enregistre ? 1 : 0);
  }
}

// Another person holds both a valid postal and a valid bank account. Each box is checked on its
// own against the stored rows.
TEST_F(EmployeeSave, AnAccountHeldByAnotherPerson) {
  const QString ccp = ccpValide();
  stocker(QStringLiteral("700000000011"), 1, QStringLiteral("OUALI"), QStringLiteral("SAID"), ccp, ribValide());
  EmployeeInput e = national();
  e.ccp = ccp;
  e.banque = kSansCompteBancaire;
  EXPECT_FALSE(enregistrerNouveauSalarie(e, cnx, rs_sal).enregistre);
  EXPECT_EQ(s.ui.texts(),
            QStringList{QStringLiteral(
                "Ce compte CCP est affecté à un autre employé, vous ne pouvez l'affecter à cet employé !")});

  // Clears the postal box so that only the bank account is in question.
  s.ui.clear();
  e.ccp.clear();
  e.banque = ribValide();
  EXPECT_FALSE(enregistrerNouveauSalarie(e, cnx, rs_sal).enregistre);
  EXPECT_EQ(s.ui.texts(),
            QStringList{QStringLiteral(
                "Ce compte bancaire est affecté à un autre employé, vous ne pouvez l'affecter à cet employé !")});

  // The same name (in another case) with another first name: the same person.
  s.ui.clear();
  // The name now matches OUALI apart from case while the first name still differs. The owner check
  // treats that as the same person and accepts the account.
  e.nom = QStringLiteral("ouali");
  EXPECT_TRUE(enregistrerNouveauSalarie(e, cnx, rs_sal).enregistre)
      << s.ui.texts().join(QLatin1Char('|')).toStdString();
}

// --------------------------------------------------------- changed employee

class EmployeeChange : public EmployeeSave {
 protected:
  // The employee as the list opens it: stored, rs_sal on its row, the boxes
  // showing its number.
  void ouvrir(const EmployeeInput& e, int cpt = 1) {
    // Stores the employee under the trimmed number plus key, then sets rs_sal and the held row on
    // it. The former number and key are kept apart, because the tests then change e.numSS and
    // e.cle.
    const QString num = platform::vb::Trim(e.numSS) + e.cle;
    stocker(num, cpt, e.nom, e.prenom, e.ccp, e.banque);
    surLaLigne(num, cpt);
    ancien = e.numSS;
    ancienneCle = e.cle;
  }
  ResultatEnregistrement enregistrer(EmployeeInput& e) {
    // The change is judged against the former number and key held by the fixture, not against the
    // row's current values.
    return enregistrerSalarieModifie(e, ancien, ancienneCle, cnx, tenue, rs_sal);
  }
  // Adds one dependent line for a number and counter. In Detail_CI the identifier comes first,
  // taken from autres, and the number goes in N_SecSoc. Any table name other than the first two
  // writes to Ligne_Dac.
  void ligne(const char* table, const QString& numero, int cpt, const QVariantList& autres) {
    const QString t = QString::fromLatin1(table);
    if (t == QStringLiteral("ligne_das"))
      cnx.execute(QStringLiteral("insert into ligne_das (num_salarie, cpt_z, num_emp, annee, type_das) values (?, ?, "
                                 "?, ?, ?)"),
                  QVariantList{numero, cpt} + autres);
    else if (t == QStringLiteral("Detail_CI"))
      cnx.execute(QStringLiteral("insert into Detail_CI (N_Identif, N_SecSoc, Cpt_z) values (?, ?, ?)"),
                  QVariantList{autres.value(0), numero, cpt});
    else
      cnx.execute(QStringLiteral("insert into Ligne_Dac (NumSalarie, cpt_z, Periode, Type_dac, NumEmployeur) values "
                                 "(?, ?, ?, ?, ?)"),
                  QVariantList{numero, cpt} + autres);
  }
  // One line in each of the three tables, so lignes() counts 3 for a number and counter that has
  // them all.
  void lignesDe(const QString& numero, int cpt) {
    ligne("ligne_das", numero, cpt, {QStringLiteral("12345678"), 2025, 1});
    ligne("Detail_CI", numero, cpt, {QStringLiteral("123456780000000001")});
    ligne("Ligne_Dac", numero, cpt, {QStringLiteral("2025T1"), 1, QStringLiteral("12345678")});
  }
  // Counts the lines of one number and counter across the three tables. The column names differ
  // per table, as in ligne().
  int lignes(const QString& numero, int cpt) {
    return compte(QStringLiteral("select count(*) from ligne_das where num_salarie = ? and cpt_z = ?"), {numero, cpt}) +
           compte(QStringLiteral("select count(*) from Detail_CI where N_SecSoc = ? and Cpt_z = ?"), {numero, cpt}) +
           compte(QStringLiteral("select count(*) from Ligne_Dac where NumSalarie = ? and cpt_z = ?"), {numero, cpt});
  }

  QString ancien, ancienneCle;
};

TEST_F(EmployeeChange, AChangeWithoutNewNumberAsksNothingAndLeavesTheLines) {
  EmployeeInput e = national();
  // Counter 3, so the update must target the counter as well as the number.
  ouvrir(e, 3);
  const QString num = e.numSS + e.cle;
  lignesDe(num, 3);
  // Two leading blanks and 45 letters: trimmed, uppercased and cut to 40, giving 40 'A'.
  e.adresse = QStringLiteral("  ") + QString(45, QLatin1Char('a'));
  e.prenomPere = QStringLiteral(" MOHAMED ");
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(s.ui.messages.isEmpty());
  EXPECT_EQ(valeur(QStringLiteral("adresse"), num, 3), QString(40, QLatin1Char('A')));
  EXPECT_EQ(valeur(QStringLiteral("PrenomPere"), num, 3), QStringLiteral("MOHAMED"));
  // The lines stay under the unchanged number and counter.
  EXPECT_EQ(lignes(num, 3), 3);
}

TEST_F(EmployeeChange, ChangingTheNumberAndAnsweringNoPutsTheFormerOneBack) {
  EmployeeInput e = national();
  ouvrir(e);
  // A different number with the same first six characters; its key comes from Cle_SS.
  e.numSS = numeroSS(1985).left(6) + QStringLiteral("9999");
  e.cle = Cle_SS(e.numSS);
  s.ui.answer(Answer::No);
  EXPECT_FALSE(enregistrer(e).enregistre);
  EXPECT_EQ(s.ui.texts(),
            QStringList{QStringLiteral("confirmez vous le changement du numéro SS de cet employé (Oui/Non) ? ")});
  // Answering No puts the former number and key back into the window's fields, and the row stays
  // under the former number.
  EXPECT_EQ(e.numSS, ancien);
  EXPECT_EQ(e.cle, ancienneCle);
  EXPECT_EQ(compte(QStringLiteral("select count(*) from salarie where Num_Salarie = ?"), {ancien + ancienneCle}), 1);
}

TEST_F(EmployeeChange, ANewNumberHeldByAnotherEmployeeIsRefused) {
  EmployeeInput e = national();
  ouvrir(e);
  const QString autre = numeroSS(1985).left(6) + QStringLiteral("9999");
  // The new number is already stored, under counter 5. The test expects a refusal even after the
  // change is confirmed.
  stocker(autre + Cle_SS(autre), 5, QStringLiteral("X"), QStringLiteral("Y"));
  e.numSS = autre;
  e.cle = Cle_SS(autre);
  s.ui.answer(Answer::Yes);
  EXPECT_FALSE(enregistrer(e).enregistre);
  // last() because the confirmation question is shown first.
  EXPECT_EQ(s.ui.texts().last(),
            QStringLiteral("Ce numéro est déja affecté à un autre employé, modification N° SS non autorisée!"));
  EXPECT_EQ(e.numSS, ancien);
  EXPECT_EQ(e.cle, ancienneCle);
}

TEST_F(EmployeeChange, AnAcceptedNewNumberCarriesTheEmployeesLinesOnly) {
  EmployeeInput e = national();
  // Counter 2, so only lines with counter 2 belong to this employee.
  ouvrir(e, 2);
  const QString avant = e.numSS + e.cle;
  lignesDe(avant, 2);
  // Same number, counter 1: these lines must not follow the change.
  lignesDe(avant, 1);  // another employee sharing the former number
  e.numSS = numeroSS(1985).left(6) + QStringLiteral("9999");
  e.cle = Cle_SS(e.numSS);
  const QString apres = e.numSS + e.cle;
  s.ui.answer(Answer::Yes);
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(valeur(QStringLiteral("nom"), apres, 2), QStringLiteral("BENALI"));
  // All three of the employee's lines now carry the new number with counter 2; the counter-1 lines
  // are still under the former number.
  EXPECT_EQ(lignes(apres, 2), 3);
  EXPECT_EQ(lignes(avant, 2), 0);
  EXPECT_EQ(lignes(avant, 1), 3);
}

TEST_F(EmployeeChange, AnEmployeeWithoutNumberGetsOneWithoutQuestion) {
  EmployeeInput e = national();
  // A number of zeros with key "00" counts as no number, so a real one replaces it without the
  // confirmation question.
  e.numSS = QStringLiteral("0000000000");
  e.cle = QStringLiteral("00");
  ouvrir(e, 4);
  lignesDe(QStringLiteral("000000000000"), 4);
  // Counter-5 lines under the zero number belong to another employee and stay there.
  lignesDe(QStringLiteral("000000000000"), 5);
  // Resets e to the fixture, giving it a real number and key while the fixture still holds the
  // zero ones as the former values.
  e = national();
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(s.ui.messages.isEmpty());
  EXPECT_EQ(lignes(e.numSS + e.cle, 4), 3);
  EXPECT_EQ(lignes(QStringLiteral("000000000000"), 5), 3);
}

TEST_F(EmployeeChange, CorrectingTheKeyAloneCarriesTheEmployeesLinesOnly) {
  EmployeeInput e = national();
  const QString bonneCle = e.cle;
  // Of the three candidate keys at most one is the right one, so at least two wrong keys remain.
  QStringList autresCles;  // two wrong keys
  for (const char* k : {"00", "01", "02"})
    if (bonneCle != QLatin1String(k)) autresCles << QString::fromLatin1(k);
  e.cle = autresCles[0];
  ouvrir(e);
  lignesDe(e.numSS + e.cle, 1);
  // Another employee with the same 10 characters under another key and counter 1.
  const QString voisin = e.numSS + autresCles[1];
  lignesDe(voisin, 1);
  // Only the key changes. No question is asked, and only the lines of the exact former number and
  // key move.
  e.cle = bonneCle;
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(s.ui.messages.isEmpty());
  EXPECT_EQ(lignes(e.numSS + bonneCle, 1), 3);
  EXPECT_EQ(lignes(voisin, 1), 3);
}

TEST_F(EmployeeChange, AFailingLineRewriteUndoesTheWholeChange) {
  EmployeeInput e = national();
  ouvrir(e);
  const QString avant = e.numSS + e.cle;
  lignesDe(avant, 1);
  // Any update of Ligne_Dac aborts. Rewriting the lines therefore fails after salarie and the
  // other tables may already have been changed.
  cnx.execute(
      QStringLiteral("create trigger refus before update on Ligne_Dac begin select raise(abort, 'refusé'); end"));
  e.numSS = numeroSS(1985).left(6) + QStringLiteral("9999");
  e.cle = Cle_SS(e.numSS);
  e.nom = QStringLiteral("AUTRE");
  s.ui.answer(Answer::Yes);
  EXPECT_FALSE(enregistrer(e).enregistre);
  // The confirmation question, then the error box.
  ASSERT_EQ(s.ui.messages.size(), 2);
  EXPECT_EQ(s.ui.messages[1].icon, Icon::None);  // the common error box
  // The row keeps its former number and name, so the earlier writes were rolled back with the
  // failing one.
  EXPECT_EQ(valeur(QStringLiteral("nom"), avant), QStringLiteral("BENALI"));
  EXPECT_EQ(lignes(avant, 1), 3);
  // The transaction is closed after the rollback, not left open.
  EXPECT_FALSE(cnx.inTransaction());
  // rs_sal is still on the employee, with its stored values.
  EXPECT_EQ(rs_sal.field(QStringLiteral("nom")).toString(), QStringLiteral("BENALI"));
  // rs_sal is not left in edit mode, and still holds the stored values rather than the typed ones.
  EXPECT_FALSE(rs_sal.editing());
}

// Changing both names must not make the employee's own stored postal account look like another
// person's.
TEST_F(EmployeeChange, OwnAccountIsNotAnotherPersonsWhenBothNamesChange) {
  EmployeeInput e = national();
  e.ccp = ccpValide();
  ouvrir(e);
  e.nom = QStringLiteral("NOUVEAU");
  e.prenom = QStringLiteral("PRENOM");
  EXPECT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();

  // Held by someone else with other names: refused.
  stocker(QStringLiteral("700000000011"), 1, QStringLiteral("OUALI"), QStringLiteral("SAID"), {}, ribValide());
  // Sets rs_sal and the held row on the employee again, as the list does before reopening the
  // modification window.
  surLaLigne(e.numSS + e.cle, 1);
  e.banque = ribValide();
  // The bank account is stored on another employee with other names, so it is refused.
  EXPECT_FALSE(enregistrer(e).enregistre);
  EXPECT_EQ(s.ui.texts().last(),
            QStringLiteral("Ce compte bancaire est affecté à un autre employé, vous ne pouvez l'affecter à "
                           "cet employé !"));
}

// The modification window uses its own wording for the same account rules: RIB in the bank texts,
// and a leading blank in the no-account question.
TEST_F(EmployeeChange, AccountTextsOfTheModificationWindow) {
  EmployeeInput e = national();
  ouvrir(e);
  // An unfinished bank account with the mask's underscores still in it.
  e.banque = QStringLiteral("12345_______________");
  EXPECT_FALSE(enregistrer(e).enregistre);
  EXPECT_EQ(s.ui.texts().last(), QStringLiteral("Veuillez compléter le numéro de compte RIB bancaire SVP"));

  QString faux = ribValide();
  // The same last-digit change as in the entry test, so the remainder check fails.
  faux[19] = faux[19] == QLatin1Char('9') ? QLatin1Char('0') : QChar(faux[19].unicode() + 1);
  e.banque = faux;
  EXPECT_FALSE(enregistrer(e).enregistre);
  EXPECT_EQ(s.ui.texts().last(),
            QStringLiteral("Votre compte RIB bancaire est incorrecte, veuillez le corriger SVP !"));

  e.banque = kSansCompteBancaire;
  e.ccp.clear();
  // Answering No to the no-account question refuses the save.
  s.ui.answer(Answer::No);
  EXPECT_FALSE(enregistrer(e).enregistre);
  EXPECT_EQ(s.ui.texts().last(),
            QStringLiteral(" Etes vous sur que ce salarié ne possède pas de numéro de compte CCP ou bancaire ?"));

  // A postal account of zeros is stored without its tests here.
  s.ui.clear();
  e.ccp = QStringLiteral("0000");
  // The postal account "0000" is saved as typed, where a new employee is refused with it.
  EXPECT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(valeur(QStringLiteral("num_cpt_ccp"), e.numSS + e.cle), QStringLiteral("0000"));
}

// The modification tests every postal account but one of zeros only: text
// that is not digits is refused even when it reads as no number at all.
TEST_F(EmployeeChange, PostalAccountsOfTheModification) {
  // The same box text as for a new employee.
  const QString incorrect = QStringLiteral("Numéro de compte CCP incorrect !\r\nVerifiez le numéro ccp!");
  const struct {
    const char* nom;
    QString ccp;
    bool enregistre;
    QStringList boites;
  } cas[] = {
      {"letters", QStringLiteral("abc"), false, {incorrect}},
      {"signs and a letter", QStringLiteral("+-x"), false, {incorrect}},
      {"a sign before zeros", QStringLiteral("-00000"), false, {incorrect}},
      {"zeros with a blank", QStringLiteral("00 00"), false, {incorrect}},
      {"zeros only", QStringLiteral("0000"), true, {}},
      {"twenty zeros", QStringLiteral("00000000000000000000"), true, {}},
      {"a valid account", ccpValide(), true, {}},
  };
  EmployeeInput e = national();
  ouvrir(e);
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    s.ui.clear();
    // Puts the row back in the held state before each case, as the window does on opening.
    surLaLigne(e.numSS + e.cle, 1);
    // The value stored before this case, which a refusal must leave in place.
    const QString avant = valeur(QStringLiteral("num_cpt_ccp"), e.numSS + e.cle);
    e.ccp = k.ccp;
    const ResultatEnregistrement r = enregistrer(e);
    EXPECT_EQ(r.enregistre, k.enregistre);
    EXPECT_EQ(s.ui.texts(), k.boites);
    // A saved postal account is stored exactly as typed: zeros are kept and a valid one is not
    // rewritten.
    EXPECT_EQ(valeur(QStringLiteral("num_cpt_ccp"), e.numSS + e.cle), k.enregistre ? k.ccp : avant);
    // A refusal focuses the postal box; a save names no widget.
    EXPECT_EQ(r.focus, k.enregistre ? QString() : QStringLiteral("num_cpt_ccpedit"));
  }
}

// ---- The profession written with the trade

QString entree(const QString& libelle, const QString& code) { return libelle + QString(99, QLatin1Char(' ')) + code; }

// The label is the entry's text before the spaces and code. It is trimmed at both ends with inner
// spaces kept, for example "CHEF  DE CHANTIER", and cut to 50 characters. A two-digit code works
// the same.
TEST(EmployeeProfession, TheLabelOfTheTradeEntry) {
  const struct {
    QString entree;
    QString profession;
  } cas[] = {
      {entree(QStringLiteral("MACON"), QStringLiteral("0002")), QStringLiteral("MACON")},
      {entree(QStringLiteral("  CHEF  DE CHANTIER   "), QStringLiteral("0101")), QStringLiteral("CHEF  DE CHANTIER")},
      {entree(QStringLiteral("GRUTIER"), QStringLiteral("12")), QStringLiteral("GRUTIER")},  // a short code
      {entree(QString(60, QLatin1Char('A')), QStringLiteral("0003")), QString(50, QLatin1Char('A'))},
      {entree(QStringLiteral("OUVRIER D'ENTRETIEN"), QStringLiteral("0004")), QStringLiteral("OUVRIER D'ENTRETIEN")},
  };
  for (const auto& c : cas) EXPECT_EQ(professionDeFonction(c.entree), c.profession) << c.entree.toStdString();
}

// nullopt means the stored profession is left alone. A value is written only when a real trade
// (code other than "0000") is newly chosen, or when the same trade is kept but the stored
// profession is Null or blank.
TEST(EmployeeProfession, WrittenWhenATradeIsChosenUnlessItKeepsAStoredProfession) {
  const QString macon = entree(QStringLiteral("MACON"), QStringLiteral("0002"));
  const QString grutier = entree(QStringLiteral("GRUTIER"), QStringLiteral("0005"));
  const struct {
    const char* nom;
    QString fonction;
    QString code;
    QVariant ancienCode;
    QVariant ancienneProfession;
    std::optional<QString> ecrite;
  } cas[] = {
      {"new employee with a trade", macon, QStringLiteral("0002"), {}, {}, QStringLiteral("MACON")},
      {"no trade chosen", QString(), QStringLiteral("0000"), {}, {}, std::nullopt},
      {"the trade of code 0000",
       entree(QStringLiteral("SANS"), QStringLiteral("0000")),
       QStringLiteral("0000"),
       {},
       {},
       std::nullopt},
      {"no trade keeps an imported profession", QString(), QStringLiteral("0000"), QStringLiteral("0000"),
       QStringLiteral("COFFREUR BOISEUR"), std::nullopt},
      {"the same trade keeps an imported profession", macon, QStringLiteral("0002"), QStringLiteral("0002"),
       QStringLiteral("MACON QUALIFIE"), std::nullopt},
      {"another trade replaces it", grutier, QStringLiteral("0005"), QStringLiteral("0002"),
       QStringLiteral("MACON QUALIFIE"), QStringLiteral("GRUTIER")},
      {"a trade picked where an imported profession had none", grutier, QStringLiteral("0005"), QStringLiteral("0000"),
       QStringLiteral("COFFREUR BOISEUR"), QStringLiteral("GRUTIER")},
      {"the same trade without a profession gets its label", macon, QStringLiteral("0002"), QStringLiteral("0002"),
       QStringLiteral("   "), QStringLiteral("MACON")},
      {"the same trade, profession Null", macon, QStringLiteral("0002"), QStringLiteral("0002"), QVariant(),
       QStringLiteral("MACON")},
  };
  // The former code and profession are QVariants, so a Null profession is kept apart from a blank
  // one.
  for (const auto& c : cas)
    EXPECT_EQ(professionAEcrire(c.fonction, c.code, c.ancienCode, c.ancienneProfession), c.ecrite) << c.nom;
}

// Fills the profession of stored employees from their trade's label, and returns how many rows it
// wrote.
TEST_F(EmployeeSave, StoredEmployeesWithATradeAndNoProfessionGetItsLabelOnce) {
  // Empties the trade table so that only the four trades below can match.
  cnx.execute(QStringLiteral("delete from Metiers_ZUNK"));
  const struct {
    const char* code;
    QString libelle;
  } metiers[] = {{"0002", QStringLiteral("MACON ")},
                 {"0005", QStringLiteral(" GRUTIER")},
                 {"0007", QString(60, QLatin1Char('B'))},
                 {"0009", QStringLiteral("   ")}};
  // The labels carry stray blanks, one is 60 characters, and one is only blanks.
  for (const auto& m : metiers)
    cnx.execute(QStringLiteral("insert into Metiers_ZUNK (code, libelle) values (?, ?)"),
                {QString::fromLatin1(m.code), m.libelle});
  const struct {
    const char* numero;
    QVariant idFonction;
    QVariant profes;
    QString apres;
  } employes[] = {
      {"100000000001", QStringLiteral("0002"), QVariant(), QStringLiteral("MACON")},
      {"100000000002", QStringLiteral("0005"), QStringLiteral(""), QStringLiteral("GRUTIER")},
      {"100000000003", QStringLiteral("0005 "), QStringLiteral("  "), QStringLiteral("GRUTIER")},
      {"100000000004", QStringLiteral("0007"), QVariant(), QString(50, QLatin1Char('B'))},
      {"100000000005", QStringLiteral("0002"), QStringLiteral("COFFREUR"), QStringLiteral("COFFREUR")},
      {"100000000006", QStringLiteral("0000"), QVariant(), QString()},
      {"100000000007", QVariant(), QVariant(), QString()},
      {"100000000008", QStringLiteral("0404"), QVariant(), QString()},  // a trade the table does not hold
      {"100000000009", QStringLiteral("0009"), QVariant(), QString()},  // a trade without label
  };
  // Rows 1 to 4 get a label: profession Null, empty or blank, and trade code matched after
  // trimming ("0005 "), with the 60-character label cut to 50. Rows 5 to 9 keep what they hold: a
  // real profession, code "0000", no code, an unknown code, or a blank label.
  for (const auto& e : employes)
    cnx.execute(QStringLiteral("insert into salarie (Num_Salarie, cpt_z, nom, IdFonction, profes) values (?, 1, 'X', "
                               "?, ?)"),
                {QString::fromLatin1(e.numero), e.idFonction, e.profes});
  // Four rows written, and the work is committed with no transaction left open.
  EXPECT_EQ(remplirProfessions(cnx), 4);
  EXPECT_FALSE(cnx.inTransaction());
  for (const auto& e : employes)
    EXPECT_EQ(valeur(QStringLiteral("profes"), QString::fromLatin1(e.numero)), e.apres) << e.numero;
  // A second run finds nothing, since the filled rows now have a profession.
  EXPECT_EQ(remplirProfessions(cnx), 0);  // nothing left to fill
}

TEST_F(EmployeeChange, TheProfessionFollowsAnotherTradeOnly) {
  EmployeeInput e = national();
  ouvrir(e);
  const QString num = e.numSS + e.cle;
  // The stored profession differs from the trade's own label, as for an imported employee.
  cnx.execute(QStringLiteral("update salarie set IdFonction = '0002', profes = 'MACON QUALIFIE' where Num_Salarie = ?"),
              {num});
  // Reopen on the row so the window shows the updated trade and profession.
  surLaLigne(num, 1);
  // The trade shown is the stored one: the imported profession stays.
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(valeur(QStringLiteral("profes"), num), QStringLiteral("MACON QUALIFIE"));
  // Another trade: its label.
  surLaLigne(num, 1);
  // Another trade in the entry format of label, spaces, code; its code and label are both stored.
  e.fonction = entree(QStringLiteral("GRUTIER"), QStringLiteral("0005"));
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(valeur(QStringLiteral("IdFonction"), num), QStringLiteral("0005"));
  EXPECT_EQ(valeur(QStringLiteral("profes"), num), QStringLiteral("GRUTIER"));
  // No trade: the profession stays.
  surLaLigne(num, 1);
  e.fonction.clear();
  s.ui.answer(Answer::Yes);  // "la fonction n'est pas dans la liste"
  ASSERT_TRUE(enregistrer(e).enregistre) << s.ui.texts().join(QLatin1Char('|')).toStdString();
  // An empty trade is stored as "0000", and the previous profession stays.
  EXPECT_EQ(valeur(QStringLiteral("IdFonction"), num), QStringLiteral("0000"));
  EXPECT_EQ(valeur(QStringLiteral("profes"), num), QStringLiteral("GRUTIER"));
}

// Blanks, dashes and dots are removed and leading zeros dropped. The 20-digit account keeps its
// zeros, and "0-0", being only zeros, comes out empty.
TEST(EmployeePostalAccount, CleanUp) {
  EXPECT_EQ(nettoyerCcp(QStringLiteral(" 12-34.5 6")), QStringLiteral("123456"));
  EXPECT_EQ(nettoyerCcp(QStringLiteral("000123")), QStringLiteral("123"));
  EXPECT_EQ(nettoyerCcp(QStringLiteral("00799999000000001234")), QStringLiteral("00799999000000001234"));
  EXPECT_EQ(nettoyerCcp(QStringLiteral("0-0")), QString());
}

}  // namespace
