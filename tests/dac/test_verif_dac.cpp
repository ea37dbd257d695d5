// The pre-export checks: each rule on a line, the two rates at their
// thresholds, the four duplicate-account scans, and the checks read from the
// database.
#include <gtest/gtest.h>

#include "dac/verif_dac.h"
#include "platform/vb_values.h"
#include "support/started_app.h"
#include "tests/dac/dac_rows.h"

using namespace dac;
using platform::Icon;
namespace vb = platform::vb;
namespace rows = dac_rows;

namespace {

using dac_rows::Separateur;

// A national line that passes every rule, with a valid bank account.
LigneVerif valide(const QString& num = QStringLiteral("851234000111"), const QString& nom = QStringLiteral("BENALI"),
                  const QString& banque = rows::kRib1) {
  // The number, birth date and birth certificate number are set to agree with one another; the
  // cases below show that moving the year to 1986 or the certificate to 01235 breaks that
  // agreement.
  LigneVerif l;
  l.NumSalarie = num;
  l.Type_ES = QStringLiteral("E");
  l.nom = nom;
  l.prenom = QStringLiteral("AHMED");
  l.date_naiss = QDate(1985, 6, 15);
  // "N" keeps the line under the national rules; the foreign test below shows that both an empty
  // value and "O" skip them.
  l.etranger = QStringLiteral("N");
  l.NumActeNaiss = QStringLiteral("01234");
  l.PrenomPere = QStringLiteral("MOHAMED");
  l.NomMere = QStringLiteral("KACI");
  l.PrenomMere = QStringLiteral("FATMA");
  l.profes = QStringLiteral("MACON");
  l.adresse = QStringLiteral("12 RUE DES FLEURS");
  l.CommuneNaiss = QStringLiteral("0101");
  l.NIN = QStringLiteral("123456789012345678");
  // With the postal account empty, the bank account is the line's only account for the account
  // rate and the duplicate scans.
  l.num_cpt_ccp = QStringLiteral("");
  l.num_cpt_banc = banque;
  // "004" sits in the accepted range: the cases below refuse 000, 247 and a code without digits,
  // and accept 246.
  l.IdNat = QStringLiteral("004");
  return l;
}

// Only 0101 counts as a known commune, so 9999 and a missing code are both refused under the
// commune rule.
bool communeConnue(const QString& code) { return code == QLatin1String("0101"); }

// Every in-memory check in this file goes through here, so all of them share the same commune
// lookup.
ResultatVerif verifier(const QList<LigneVerif>& lignes) { return verifierLignes(lignes, communeConnue); }

// Keeping only the texts lets the expected results compare as plain string lists, ignoring icons
// and titles.
QStringList textes(const ResultatVerif& r) {
  QStringList out;
  for (const auto& m : r.messages) out << m.texte;
  return out;
}

// Prefix of every social-security message, with the padding between name and first name exactly as
// the checker writes it.
const QString kSs = QStringLiteral("le numéro de sécurité sociale de l'employé BENALI   AHMED  ");
QString invalide(const QString& debut,
                 const QString& fin = QStringLiteral("   est non valide, veuillez rectifier SVP !")) {
  // The default ending fits the missing-value rules; the profession and address length rules pass
  // their own ending that gives the minimum length.
  return debut + QStringLiteral("de l'employé  numéro :  851234000111") + fin;
}

TEST(VerifDac, EachRuleOnANationalLine) {
  // An empty message means the line must be accepted with no message at all; titre stays empty
  // except in the two nationality-missing cases.
  const struct {
    const char* nom;
    std::function<void(LigneVerif&)> changer;
    QString message;
    QString titre = QString();
  } cas[] = {
      {"number of zeros", [](LigneVerif& l) { l.NumSalarie = QStringLiteral("000000000012"); },
       kSs + QStringLiteral("est obligatoire !")},
      {"short number", [](LigneVerif& l) { l.NumSalarie = QStringLiteral("8512340001  "); },
       kSs + QStringLiteral("est non valide !")},
      {"number against the birth year", [](LigneVerif& l) { l.date_naiss = QDate(1986, 6, 15); },
       kSs + QStringLiteral("ne concorde pas avec sa date de naissance  !")},
      {"no birth certificate", [](LigneVerif& l) { l.NumActeNaiss = QVariant(); },
       QStringLiteral("le numéro de l'acte de naissance de l'employé BENALI   AHMED  est obligatoire  !")},
      {"birth certificate against the number", [](LigneVerif& l) { l.NumActeNaiss = QStringLiteral("01235"); },
       kSs + QStringLiteral("ou le numéro de l'acte de naissance est non valide  !")},
      {"blank name", [](LigneVerif& l) { l.nom = QStringLiteral("   "); }, invalide(QStringLiteral("Le Nom "))},
      {"no first name", [](LigneVerif& l) { l.prenom = QVariant(); }, invalide(QStringLiteral("Le prenom "))},
      {"blank first name", [](LigneVerif& l) { l.prenom = QStringLiteral(" "); },
       invalide(QStringLiteral("Le Prenom "))},
      {"no father's first name", [](LigneVerif& l) { l.PrenomPere = QVariant(); },
       invalide(QStringLiteral("Le prenom du pére "))},
      {"blank mother's name", [](LigneVerif& l) { l.NomMere = QStringLiteral(""); },
       invalide(QStringLiteral("Le Nom de la mére "))},
      {"no mother's first name", [](LigneVerif& l) { l.PrenomMere = QVariant(); },
       invalide(QStringLiteral("Le prenom de la Mére "))},
      {"no profession", [](LigneVerif& l) { l.profes = QVariant(); }, invalide(QStringLiteral("La profession "))},
      {"profession of 4", [](LigneVerif& l) { l.profes = QStringLiteral(" MACO "); },
       invalide(QStringLiteral("La profession "),
                QStringLiteral("   est non valide (Moins de 5 caractères ! ) , veuillez rectifier SVP !"))},
      {"no address", [](LigneVerif& l) { l.adresse = QVariant(); }, invalide(QStringLiteral("L'adresse "))},
      {"address of 14", [](LigneVerif& l) { l.adresse = QStringLiteral("  12 RUE DES FLE  "); },
       invalide(QStringLiteral("L'adresse "),
                QStringLiteral("   est non valide (Moins de 15 caractères ! ) , veuillez rectifier SVP !"))},
      {"no birth date", [](LigneVerif& l) { l.date_naiss = QVariant(); },
       invalide(QStringLiteral("La date de naissance "))},
      {"unknown commune", [](LigneVerif& l) { l.CommuneNaiss = QStringLiteral("9999"); },
       QStringLiteral("Le champ commune de naissance est obligatoire !")},
      {"no commune", [](LigneVerif& l) { l.CommuneNaiss = QVariant(); },
       QStringLiteral("Le champ commune de naissance est obligatoire !")},
      {"no nationality", [](LigneVerif& l) { l.IdNat = QVariant(); },
       QStringLiteral("Code nationalité non spécifié  pour l'employé :   851234000111   BENALI    AHMED"),
       QStringLiteral("Controle nationalité")},
      {"empty nationality", [](LigneVerif& l) { l.IdNat = QStringLiteral(""); },
       QStringLiteral("Code nationalité non spécifié  pour l'employé :   851234000111   BENALI    AHMED"),
       QStringLiteral("Controle nationalité")},
      {"nationality 000", [](LigneVerif& l) { l.IdNat = QStringLiteral("000"); },
       QStringLiteral("Code nationalité incorrect pour le salarié N°  :  851234000111   BENALI    AHMED")},
      {"nationality 247", [](LigneVerif& l) { l.IdNat = QStringLiteral("247"); },
       QStringLiteral("Code nationalité incorrect pour le salarié N°  :  851234000111   BENALI    AHMED")},
      {"nationality without digits", [](LigneVerif& l) { l.IdNat = QStringLiteral("DZ"); },
       QStringLiteral("Code nationalité incorrect pour le salarié N°  :  851234000111   BENALI    AHMED")},
      {"nationality 246", [](LigneVerif& l) { l.IdNat = QStringLiteral("246"); }, QString()},
      {"profession of 5, address of 15",
       [](LigneVerif& l) {
         // Trimmed, " MACON " has 5 characters and " 12 RUE DES FLEU " has 15, the smallest
         // lengths accepted; the failing cases above pad 4 and 14 characters the same way, so the
         // spaces are not counted.
         l.profes = QStringLiteral(" MACON ");
         l.adresse = QStringLiteral(" 12 RUE DES FLEU ");
       },
       QString()},
  };
  // Each case starts from a fresh valid line, so exactly one rule is broken at a time.
  for (const auto& c : cas) {
    LigneVerif l = valide();
    c.changer(l);
    const ResultatVerif r = verifier({l});
    // A line is accepted exactly when the case expects no message.
    EXPECT_EQ(r.accepte, c.message.isEmpty()) << c.nom;
    if (c.message.isEmpty()) {
      EXPECT_TRUE(r.messages.isEmpty()) << c.nom;
      continue;
    }
    // ASSERT stops the case before the index below is read on an empty list; one message is
    // expected because the checker reports only the first fault.
    ASSERT_EQ(r.messages.size(), 1) << c.nom;
    EXPECT_EQ(r.messages[0].texte, c.message) << c.nom;
    // Every rule on a single line warns; the account rate and the duplicate scans use the Critical
    // icon instead.
    EXPECT_EQ(r.messages[0].icone, Icon::Warning) << c.nom;
    EXPECT_EQ(r.messages[0].titre, c.titre) << c.nom;
  }
}

TEST(VerifDac, ForeignLinesSkipTheNationalRules) {
  LigneVerif l = valide();
  l.etranger = QStringLiteral("");  // empty counts as foreign
  // These three values would break the national rules, and the all-zero bank account would leave
  // the line without an account, yet the foreign line is still accepted.
  l.NumActeNaiss = QVariant();
  l.CommuneNaiss = QVariant();
  l.IdNat = QVariant();
  l.num_cpt_banc = QStringLiteral("00000000000000000000");
  EXPECT_TRUE(verifier({l}).accepte);
  l.etranger = QStringLiteral("O");
  EXPECT_TRUE(verifier({l}).accepte);
  // The common rules still hold.
  l.profes = QStringLiteral("ABC");
  // Three characters fall under the five-character minimum for a profession, which applies to
  // foreign lines too.
  EXPECT_FALSE(verifier({l}).accepte);
}

TEST(VerifDac, NoLineAndOnlyTheFirstFault) {
  // An empty list is refused with a message of its own rather than accepted as having nothing
  // wrong.
  const ResultatVerif vide = verifier({});
  EXPECT_FALSE(vide.accepte);
  EXPECT_EQ(textes(vide), QStringList{QStringLiteral("Pas de DAC nominative a exporté, veuillez reverifier SVP !")});

  // Line a breaks two rules and line b another; only a's missing first name is reported, so
  // checking stops at the first faulty rule of the first faulty line.
  LigneVerif a = valide(QStringLiteral("851234000111"));
  a.prenom = QVariant();
  a.adresse = QVariant();
  LigneVerif b = valide(QStringLiteral("851234000222"));
  b.nom = QVariant();
  const ResultatVerif r = verifier({valide(QStringLiteral("851234000333")), a, b});
  EXPECT_EQ(textes(r), QStringList{invalide(QStringLiteral("Le prenom "))});
}

TEST(VerifDac, AccountRateAtNinetyPercent) {
  // The expected rate below is written with a point; the NIN test, under a comma, expects 70,00.
  Separateur point(QLatin1Char('.'));
  auto lignes = [](int valides, int total) {
    QList<LigneVerif> out;
    for (int i = 0; i < total; ++i) {
      // Different persons, each with an account of their own or none.
      LigneVerif l = valide(QStringLiteral("85123400%1").arg(i, 4, 10, QLatin1Char('0')),
                            QStringLiteral("NOM%1").arg(i), QString());
      if (i < valides) {
        // 00100 followed by the index + 1 on 13 digits gives 18 digits, for example
        // 001000000000000001 for i = 0.
        const QString compte = QStringLiteral("00100%1").arg(i + 1, 13, 10, QLatin1Char('0'));
        // The digits after the first three, times 100, modulo 97: for i = 0 this is 100 % 97 = 3.
        const qint64 reste = (compte.mid(3).toLongLong() * 100) % 97;
        // The two appended digits make the 17 digits after the first three divisible by 97: for i
        // = 0 the key is 94, and 194 = 2 × 97.
        l.num_cpt_banc = compte + QStringLiteral("%1").arg((97 - reste) % 97, 2, 10, QLatin1Char('0'));
      } else {
        // Twenty zeros and an empty postal account leave the line with no account.
        l.num_cpt_banc = QStringLiteral("00000000000000000000");
        l.num_cpt_ccp = QStringLiteral("");
      }
      out << l;
    }
    return out;
  };
  // 9 of 10 lines with an account is 90 %, which is enough.
  EXPECT_TRUE(verifier(lignes(9, 10)).accepte);
  // 8 of 9 is 88.89 %, just under the threshold, and refused with the single Critical message
  // below.
  const ResultatVerif r = verifier(lignes(8, 9));
  EXPECT_FALSE(r.accepte);
  ASSERT_EQ(r.messages.size(), 1);
  EXPECT_EQ(r.messages[0].texte,
            QStringLiteral("Votre fichier risque d'être retourné pour cause de taux de salarié avec "
                           "N° Compte  insuffisant : 88.89   %"));
  EXPECT_EQ(r.messages[0].icone, Icon::Critical);
  // A valid postal account counts as well (RIP of 20 digits beginning 007).
  QList<LigneVerif> ccp = lignes(0, 1);
  // The surrounding spaces do not stop the RIP from counting, so 1 of 1 line has an account.
  ccp[0].num_cpt_ccp = QStringLiteral(" 00799999000000000012 ");
  // On failure the streamed text shows which messages the checker gave.
  EXPECT_TRUE(verifier(ccp).accepte) << textes(verifier(ccp)).join(QLatin1Char('|')).toStdString();
  // Foreign lines do not count.
  QList<LigneVerif> etrangers = lignes(0, 3);
  // Three foreign lines without accounts are accepted, since none of them enters the rate.
  for (auto& l : etrangers) l.etranger = QStringLiteral("O");
  EXPECT_TRUE(verifier(etrangers).accepte);
}

TEST(VerifDac, UnfinishedNinNoticeAtSeventyPercent) {
  Separateur virgule(QLatin1Char(','));
  // The first incomplets lines get a NIN with only ten digits filled in, the first entrees lines
  // are entries (E) and the remaining sorties lines are leavers (S).
  auto lignes = [](int incomplets, int entrees, int sorties = 0) {
    QList<LigneVerif> out;
    for (int i = 0; i < entrees + sorties; ++i) {
      LigneVerif l = valide(QStringLiteral("85123400%1").arg(i, 4, 10, QLatin1Char('0')),
                            QStringLiteral("NOM%1").arg(i), rows::kRib1);
      // Alternating two valid accounts keeps the account rate at 100 %, so only the NIN notice can
      // appear.
      l.num_cpt_banc = i % 2 ? rows::kRib1 : rows::kRib2;
      l.nom = QStringLiteral("MEME");  // one person: shared accounts pass
      // Underscores fill the last eight positions, which marks the NIN as unfinished.
      if (i < incomplets) l.NIN = QStringLiteral("1234567890________");
      if (i >= entrees) l.Type_ES = QStringLiteral("S");
      out << l;
    }
    return out;
  };
  const QString avis = QStringLiteral(
      "Votre fichier présente un taux élevé de non renseignement du NIN  et supérieur à 30%   : 70,00   %");
  // 7 of 10 entries unfinished is 70 %, the lowest rate that brings the notice; it is only an
  // Information message, so the file is still accepted.
  const ResultatVerif septante = verifier(lignes(7, 10));
  EXPECT_TRUE(septante.accepte);
  ASSERT_EQ(septante.messages.size(), 1);
  EXPECT_EQ(septante.messages[0].texte, avis);
  EXPECT_EQ(septante.messages[0].icone, Icon::Information);
  EXPECT_TRUE(verifier(lignes(2, 3)).messages.isEmpty());  // 66.67 %
  // Leavers and numbers without value never count as unfinished.
  QList<LigneVerif> sans = lignes(0, 2);
  // A NIN with no value at all is not counted as unfinished, so 0 of 2 gives no notice.
  sans[0].NIN = QVariant();
  EXPECT_TRUE(verifier(sans).messages.isEmpty());
  QList<LigneVerif> sortants = lignes(0, 1, 3);
  // The three leavers carry fully blank NINs, but the rate is taken over entries only.
  for (int i = 1; i < sortants.size(); ++i) sortants[i].NIN = QStringLiteral("__________________");
  EXPECT_TRUE(verifier(sortants).messages.isEmpty());  // 0 of 1 "E" line
}

TEST(VerifDac, DuplicateAccountScans) {
  // Common ending of every duplicate-account refusal; each case below expects the account label
  // and value before it.
  const QString double_ = QStringLiteral("  , affecté en double, veuillez réctifier dans la table salarié SVP");
  auto deux = [](std::function<void(LigneVerif&, LigneVerif&)> f) {
    LigneVerif a = valide(QStringLiteral("851234000111"), QStringLiteral("BENALI"));
    // The two lines differ in number, name and bank account, so without changes they are two
    // persons with separate accounts.
    LigneVerif b = valide(QStringLiteral("851234000222"), QStringLiteral("AMRANI"), rows::kRib2);
    f(a, b);
    return verifier({a, b});
  };
  const struct {
    const char* nom;
    std::function<void(LigneVerif&, LigneVerif&)> f;
    QString refus;
  } cas[] = {
      {"same postal account, two persons",
       [](LigneVerif& a, LigneVerif& b) { a.num_cpt_ccp = b.num_cpt_ccp = QStringLiteral("1234567"); },
       QStringLiteral("Numéro de compte CCP : 1234567") + double_},
      {"postal accounts of twenty zeros are not skipped",
       [](LigneVerif& a, LigneVerif& b) { a.num_cpt_ccp = b.num_cpt_ccp = QStringLiteral("00000000000000000000"); },
       QStringLiteral("Numéro de compte CCP : 00000000000000000000") + double_},
      {"bank accounts of twenty zeros are skipped",
       [](LigneVerif& a, LigneVerif& b) {
         // Both lines are made foreign so that their all-zero accounts do not fail the account
         // rate before the scan is reached.
         a.etranger = b.etranger = QStringLiteral("O");
         a.num_cpt_banc = b.num_cpt_banc = QStringLiteral("00000000000000000000");
       },
       QString()},
      {"same bank account, two persons",
       [](LigneVerif& a, LigneVerif& b) { a.num_cpt_banc = b.num_cpt_banc = rows::kRib3; },
       QStringLiteral("Numéro de compte bancaire : ") + rows::kRib3 + double_},
      {"bank accounts equal but for the bank code",
       [](LigneVerif& a, LigneVerif& b) {
         // The accounts differ only in their first three digits, and the refusal shows the
         // remaining 17, so the bank code does not count in the comparison.
         a.num_cpt_banc = QStringLiteral("00100001000000000144");
         b.num_cpt_banc = QStringLiteral("00200001000000000144");
       },
       QStringLiteral("Numéro de compte bancaire : 00001000000000144") + double_},
      {"RIP accounts equal in their last 17",
       [](LigneVerif& a, LigneVerif& b) {
         // These RIP accounts also differ only in their first three digits, and the refusal names
         // the 17 digits they share.
         a.num_cpt_ccp = QStringLiteral("00799999000000000012");
         b.num_cpt_ccp = QStringLiteral("00899999000000000012");
       },
       QStringLiteral("Numéro de compte CCP - RIP : 99999000000000012") + double_},
      {"one person on two lines",
       [](LigneVerif& a, LigneVerif& b) {
         // Only the name told the two persons of deux apart, so matching it makes one person for
         // the scan even though the numbers still differ.
         b.nom = a.nom;
         a.num_cpt_banc = b.num_cpt_banc = rows::kRib3;
       },
       QString()},
  };
  for (const auto& c : cas) {
    const ResultatVerif r = deux(c.f);
    EXPECT_EQ(r.accepte, c.refus.isEmpty()) << c.nom;
    // A refused case yields exactly the one refusal, no other message.
    EXPECT_EQ(textes(r), c.refus.isEmpty() ? QStringList() : QStringList{c.refus}) << c.nom;
    if (!c.refus.isEmpty()) {
      EXPECT_EQ(r.messages.last().icone, Icon::Critical) << c.nom;
    }
  }

  // Every row of a run is compared with the run's first: a third person
  // after two lines of the same person is refused.
  LigneVerif a = valide(QStringLiteral("851234000111"), QStringLiteral("BENALI"), rows::kRib3);
  // b is a copy of a, so the first two lines are one person and c is the third line sharing kRib3.
  LigneVerif b = a;
  LigneVerif c = valide(QStringLiteral("851234000333"), QStringLiteral("ZIANI"), rows::kRib3);
  EXPECT_FALSE(verifier({a, b, c}).accepte);
}

// The scans sort the lines by a fingerprint of their account; lines whose
// fingerprints agree are decided on their exact values. Every case is run
// with the usual fingerprint and with one under which every value collides:
// the verdicts are the same.
TEST(VerifDac, DuplicatesAreDecidedOnTheExactValuesWhateverTheFingerprints) {
  const QString double_ = QStringLiteral("  , affecté en double, veuillez réctifier dans la table salarié SVP");
  // Builds a valid line with its own number, name and bank account for the cases below.
  const auto ligne = [](const char* num, const char* nom, const QString& banque) {
    return valide(QString::fromLatin1(num), QString::fromLatin1(nom), banque);
  };
  LigneVerif neLeLendemain = ligne("851234000222", "BENALI", rows::kRib3);
  // Same name and account as the first case line, but a birth date a day later makes this a
  // different person.
  neLeLendemain.date_naiss = QDate(1985, 6, 16);
  const struct {
    const char* nom;
    QList<LigneVerif> lignes;
    QString refus;
  } cas[] = {
      {"one account, two names a character apart",
       {ligne("851234000111", "BENALI", rows::kRib3), ligne("851234000222", "BENALY", rows::kRib3)},
       QStringLiteral("Numéro de compte bancaire : ") + rows::kRib3 + double_},
      {"one account, two birth dates a day apart",
       {ligne("851234000111", "BENALI", rows::kRib3), neLeLendemain},
       QStringLiteral("Numéro de compte bancaire : ") + rows::kRib3 + double_},
      {"one person on two lines",
       {ligne("851234000111", "BENALI", rows::kRib3), ligne("851234000111", "BENALI", rows::kRib3)},
       QString()},
      {"three accounts of three persons",
       {ligne("851234000111", "BENALI", rows::kRib1), ligne("851234000222", "AMRANI", rows::kRib2),
        ligne("851234000333", "ZIANI", rows::kRib3)},
       QString()},
      {"one person on two lines, then an account of two persons",
       {ligne("851234000111", "BENALI", rows::kRib1), ligne("851234000111", "BENALI", rows::kRib1),
        ligne("851234000222", "AMRANI", rows::kRib2), ligne("851234000333", "ZIANI", rows::kRib3),
        ligne("851234000444", "AMRANY", rows::kRib2)},
       QStringLiteral("Numéro de compte bancaire : ") + rows::kRib2 + double_},
  };
  // An empty fingerprint keeps the usual one; the other gives 42 for every value, so every line
  // lands in one group and only the exact values can separate them.
  const struct {
    const char* nom;
    ParcoursDac::Empreinte empreinte;
  } empreintes[] = {{"usual fingerprint", {}}, {"every value colliding", [](const QString&) { return quint64(42); }}};
  for (const auto& e : empreintes) {
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(e.nom) + ", " + c.nom);
      // Each line is handed to examiner with its index, and fin asks for lines back by those
      // indexes through the callback, so ids are positions in c.lignes.
      ParcoursDac parcours(communeConnue, e.empreinte);
      for (qsizetype i = 0; i < c.lignes.size(); ++i) parcours.examiner(c.lignes[i], i);
      // The callback returns the lines of the requested ids in the order they were asked.
      const ResultatVerif r = parcours.fin([&c](const QVector<qint64>& ids) {
        QList<LigneVerif> out;
        for (qint64 id : ids) out << c.lignes[id];
        return out;
      });
      EXPECT_EQ(r.accepte, c.refus.isEmpty());
      EXPECT_EQ(textes(r), c.refus.isEmpty() ? QStringList() : QStringList{c.refus});
    }
  }
}

// Many lines of one fingerprint are read again a few at a time, never all
// at once.
TEST(VerifDac, LinesOfOneFingerprintAreReadAgainAFewAtATime) {
  QList<LigneVerif> lignes;
  // 3000 copies of one person all share kRib3.
  for (int i = 0; i < 3000; ++i)
    lignes << valide(QStringLiteral("851234000111"), QStringLiteral("BENALI"), rows::kRib3);
  // One more person, a character away in the name, shares the same account and must be found.
  lignes << valide(QStringLiteral("851234000222"), QStringLiteral("BENALY"), rows::kRib3);
  // With a constant fingerprint all 3001 lines share one group, the worst case for re-reading.
  ParcoursDac parcours(communeConnue, [](const QString&) { return quint64(7); });
  for (qsizetype i = 0; i < lignes.size(); ++i) parcours.examiner(lignes[i], i);
  qsizetype plusGrandLot = 0;
  // Records the largest number of ids asked for in a single call.
  const ResultatVerif r = parcours.fin([&](const QVector<qint64>& ids) {
    plusGrandLot = std::max(plusGrandLot, ids.size());
    QList<LigneVerif> out;
    for (qint64 id : ids) out << lignes[id];
    return out;
  });
  EXPECT_FALSE(r.accepte);  // the last line's person differs from the first's
  EXPECT_GT(plusGrandLot, 0);
  // Even with 3001 lines in one group, no call may ask for more than 300.
  EXPECT_LE(plusGrandLot, 300);
}

TEST(VerifDac, NoticeThenSharedAccount) {
  Separateur virgule(QLatin1Char(','));
  LigneVerif a = valide(QStringLiteral("851234000111"), QStringLiteral("BENALI"), rows::kRib3);
  LigneVerif b = valide(QStringLiteral("851234000222"), QStringLiteral("AMRANI"), rows::kRib3);
  // Both NINs are unfinished, 2 of 2 entries, which brings the notice; both lines also share kRib3
  // as two persons.
  a.NIN = b.NIN = QStringLiteral("12345_____________");
  const ResultatVerif r = verifier({a, b});
  EXPECT_FALSE(r.accepte);
  // The notice comes first and does not stop the duplicate scan, whose refusal follows it.
  ASSERT_EQ(r.messages.size(), 2);
  EXPECT_EQ(r.messages[0].icone, Icon::Information);
  EXPECT_TRUE(r.messages[1].texte.startsWith(QStringLiteral("Numéro de compte bancaire : ")));
}

TEST(VerifDac, ReadsTheLinesWithTheirEmployees) {
  // StartedApp provides the database connection and records the messages shown to the user.
  testing_support::StartedApp app;
  platform::Connection& cnx = app.cnx();
  rows::Salarie s;
  // The default employee row is the person the lines below belong to.
  rows::ajouterSalarie(cnx, s);
  rows::Ligne l;
  l.employeur = QStringLiteral("12345678");
  rows::ajouterLigne(cnx, l);
  // A line whose employee is gone is left out; lines of other declarations too.
  rows::Ligne orpheline = l;
  // No employee has this number, so the join leaves this line out.
  orpheline.num = QStringLiteral("990000000000");
  rows::ajouterLigne(cnx, orpheline);
  rows::Ligne autre = l;
  // The read below passes 1 as its last argument, and this line differs from l only by its type 2.
  autre.type = 2;
  rows::ajouterLigne(cnx, autre);

  // Of the three lines written, only the one with an employee and the requested type is read back.
  const QList<LigneVerif> lues = lireLignesVerif(cnx, QStringLiteral("12345678"), QStringLiteral("2024T1"), 1);
  ASSERT_EQ(lues.size(), 1);
  EXPECT_EQ(lues[0].NumSalarie, s.num);
  // The birth date comes from the employee row as a QDate wrapped in a QVariant.
  EXPECT_EQ(lues[0].date_naiss, QVariant(QDate(1985, 6, 15)));
  // The whole check on the read line passes and shows nothing to the user.
  EXPECT_TRUE(Verif_Dac(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1));
  EXPECT_TRUE(app.ui().messages.isEmpty());

  // The commune is looked up in the Commune table, the title is the rule's.
  cnx.execute(QStringLiteral("update salarie set CommuneNaiss = '9999'"));
  EXPECT_FALSE(Verif_Dac(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1));
  ASSERT_EQ(app.ui().messages.size(), 1);
  EXPECT_EQ(app.ui().messages[0].text, QStringLiteral("Le champ commune de naissance est obligatoire !"));
  // The commune rule has no title of its own, so the message carries this general one.
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("DECLARATIONS VELMORANT"));
  cnx.execute(QStringLiteral("update salarie set CommuneNaiss = '0101', IdNat = ''"));
  // Clearing the recorded messages lets the next count start again from zero.
  app.ui().clear();
  EXPECT_FALSE(Verif_Dac(QStringLiteral("12345678"), QStringLiteral("2024T1"), 1));
  ASSERT_EQ(app.ui().messages.size(), 1);
  // The nationality rule brings its own title instead of the general one.
  EXPECT_EQ(app.ui().messages[0].title, QStringLiteral("Controle nationalité"));
  app.ui().clear();
  // With 3 as the last argument no line is read, so the empty-list message is shown.
  EXPECT_FALSE(Verif_Dac(QStringLiteral("12345678"), QStringLiteral("2024T1"), 3));
  EXPECT_EQ(app.ui().texts(),
            QStringList{QStringLiteral("Pas de DAC nominative a exporté, veuillez reverifier SVP !")});
}

}  // namespace
