// Character, phone and e-mail checks, and filling to fixed widths.
#include <gtest/gtest.h>

#include "common/text_checks.h"
#include "platform/vb_error.h"
#include "support/scripted_ui.h"

namespace {

using testing_support::ScopedUi;

// Title every warning box in these tests must carry; the phone and e-mail tests compare it
// exactly.
const QString kTitre = QStringLiteral("DECLARATIONS VELMORANT");

// Empty text passes. A letter or a minus sign fails, so a negative amount such as "-5" is refused.
// Point and comma are both accepted.
TEST(Verif_Montant, DigitsPointBlankAndCommaOnly) {
  const struct {
    const char* texte;
    bool attendu;
  } cas[] = {{"1 250,50", true}, {"1250.50", true}, {"", true}, {"1250DA", false}, {"-5", false}};
  // Each failing row prints its own text, since one test runs every row.
  for (const auto& c : cas) EXPECT_EQ(Verif_Montant(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}

// Apostrophes, hyphens, blanks and accented letters pass, and so does empty text; any digit, point
// or comma fails.
TEST(Verif_SansChiffre, NoDigitPointOrComma) {
  const struct {
    const char* texte;
    bool attendu;
  } cas[] = {{"abc def", true}, {"", true}, {"O'NEIL-É", true}, {"abc2", false}, {"a.b", false}, {"a,b", false}};
  for (const auto& c : cas) EXPECT_EQ(Verif_SansChiffre(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}

// A NUL (pasted into a box) is refused by both character checks.
TEST(Verif_SansChiffre, RefusesANul) {
  // The string is built by concatenation so the NUL is a character inside the QString rather than
  // the end of a C string literal.
  const QString nul = QStringLiteral("AB") + QChar(0) + QStringLiteral("C");
  EXPECT_FALSE(Verif_SansChiffre(nul));
  EXPECT_FALSE(Verif_Montant(QStringLiteral("12") + QChar(0)));
}

// The warning each phone rule shows; 0 means none.
const char* const kReglesTelephone[] = {
    nullptr,
    "Vous devez compléter le numéro de télephone SVP, ne laissez pas de caractère '_'   !",
    "le pemier chiffre doit impérativement commencer par zéro !",
    "le deuxième chiffre doit impérativement etre égal à zéro pour les lignes fixe ",
    "le deuxième chiffre ne doit pas etre égal à zéro pour les lignes mobile ",
};

// The rows fix the order of the rules. The '_' rule comes first: "1_________" warns about '_', not
// the leading digit. Empty text passes that rule and fails the leading-zero rule. Length is never
// checked, so "066" passes. A second digit from 1 to 4 breaks rule 3. A second digit 0 followed by
// a third digit such as 5 breaks rule 4.
TEST(Verif_Telephone, WarnsWithTheFirstBrokenRule) {
  const struct {
    const char* nom;
    const char* telephone;
    int regle;
  } cas[] = {
      {"mobile", "0660112233", 0},
      {"fixed line", "0021445566", 0},
      {"length not tested", "066", 0},
      {"unfinished box", "06601122__", 1},
      {"prompt before any digit rule", "1_________", 1},
      {"not beginning with 0", "1660112233", 2},
      {"empty", "", 2},
      {"second digit 1 to 4", "0123456789", 3},
      {"second digit 4", "0460112233", 3},
      {"fixed line with a mobile third digit", "0056112233", 4},
  };
  for (const auto& c : cas) {
    // A fresh ScopedUi per row keeps earlier rows' boxes out of this row's count.
    ScopedUi s;
    EXPECT_EQ(Verif_Telephone(QString::fromUtf8(c.telephone)), c.regle == 0) << c.nom;
    if (c.regle == 0) {
      EXPECT_TRUE(s.ui.messages.isEmpty()) << c.nom;
      continue;
    }
    // Exactly one box is expected, because only the first broken rule warns. The ASSERT ends the
    // whole test, not just this row, so first() is never reached on an empty list.
    ASSERT_EQ(s.ui.messages.size(), 1) << c.nom;
    const auto& m = s.ui.messages.first();
    // regle indexes kReglesTelephone directly, so the table's order must match the rule numbers
    // used in the rows.
    EXPECT_EQ(m.text, QString::fromUtf8(kReglesTelephone[c.regle])) << c.nom;
    EXPECT_EQ(m.title, kTitre);
    EXPECT_EQ(m.icon, platform::Icon::Warning);
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
  }
}

// Telephone_Valide refuses anything but exactly ten characters and has no '_' rule, so
// "06601122__" is valid here while Verif_Telephone warns about it.
TEST(Telephone_Valide, SameRulesWithExactLengthAndNoMessage) {
  const struct {
    const char* telephone;
    bool attendu;
  } cas[] = {
      {"0660112233", true},  {"0021445566", true},   {"06601122__", true},  // no "_" rule
      {"066011223", false},  {"06601122334", false}, {"1660112233", false},
      {"0123456789", false}, {"0056112233", false},  {"", false},
  };
  // One ScopedUi serves all rows, so the final check proves that none of the nine calls showed a
  // box.
  ScopedUi s;
  for (const auto& c : cas) EXPECT_EQ(Telephone_Valide(QString::fromUtf8(c.telephone)), c.attendu) << c.telephone;
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST(PhoneChecks, ANonDigitSecondOrThirdCharacterIsAConversionError) {
  ScopedUi s;
  // Both characters are read before any rule: the third one for a mobile
  // number too, and even when the second digit alone breaks a rule.
  for (const char* telephone : {"0A12345678", "06X1234567", "00 1234567", "01X3456789"}) {
    // "0A…" has a letter second, "06X…" a letter third on a mobile number, "00 …" a blank third on
    // a fixed line, and "01X…" a second digit that alone breaks rule 3. All four throw instead of
    // warning.
    const QString t = QString::fromUtf8(telephone);
    // Both functions share one signature, so a single loop runs each number through each of them.
    for (auto verifier : {&Verif_Telephone, &Telephone_Valide}) {
      try {
        verifier(t);
        // Reached only when no exception left the call; ADD_FAILURE records it and lets the loop
        // go on.
        ADD_FAILURE() << telephone << " did not fail";
      } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::err::TypeMismatch) << telephone;
      }
    }
  }
  // The conversion error is thrown before any warning box is shown.
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

// Compared character for character against the boxes Verif_Email shows.
const QString kSansArobase = QStringLiteral("EMail incorrecte, manque du caractère '@' !!");
const QString kSansPoint = QStringLiteral("Adresse Mail incorrecte , manque du caractère '.' !!");

// The rows show that a point must lie within the last four characters: ".com" and ".c" pass, while
// ".info" and "a.b@cdefg" fail. Empty text, which lacks both characters, gets the point warning
// rather than the '@' one.
TEST(Verif_Email, WarnsOnceForTheFirstBrokenRule) {
  const struct {
    const char* nom;
    const char* email;
    const QString* message;  // nullptr: valid
  } cas[] = {
      {"valid", "nom@site.com", nullptr},
      {"one character after the point", "a@b.c", nullptr},
      {"no @ although a point", "nom.site.com", &kSansArobase},
      {"@ without a point", "nom@site", &kSansPoint},
      {"four characters after the last point", "nom@site.info", &kSansPoint},
      {"point only before the last four", "a.b@cdefg", &kSansPoint},
      {"empty", "", &kSansPoint},
  };
  for (const auto& c : cas) {
    ScopedUi s;
    EXPECT_EQ(Verif_Email(QString::fromUtf8(c.email)), c.message == nullptr) << c.nom;
    if (!c.message) {
      EXPECT_TRUE(s.ui.messages.isEmpty()) << c.nom;
      continue;
    }
    ASSERT_EQ(s.ui.messages.size(), 1) << c.nom;
    EXPECT_EQ(s.ui.messages.first().text, *c.message) << c.nom;
    EXPECT_EQ(s.ui.messages.first().title, kTitre);
    EXPECT_EQ(s.ui.messages.first().icon, platform::Icon::Warning);
    EXPECT_EQ(s.ui.messages.first().buttons, platform::Buttons::Ok);
  }
}

// The same addresses give the same verdicts with no box; empty text is invalid here too.
TEST(Email_Valide, SameRulesSilently) {
  const struct {
    const char* email;
    bool attendu;
  } cas[] = {{"nom@site.com", true},  {"a@b.c", true},     {"", false},
             {"nom.site.com", false}, {"nom@site", false}, {"nom@site.info", false}};
  ScopedUi s;
  for (const auto& c : cas) EXPECT_EQ(Email_Valide(QString::fromUtf8(c.email)), c.attendu) << c.email;
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

// Only text of five to nine characters is filled with blanks to ten; "12345" gives "12345" plus
// five blanks. Shorter, longer, exactly ten and empty text come back unchanged.
TEST(Completer_Espaces, FiveToNineCharactersFilledToTenInPlace) {
  const struct {
    const char* texte;
    const char* attendu;
  } cas[] = {
      {"12345", "12345     "},
      {"123456789", "123456789 "},
      {"1234", "1234"},
      {"1234567890", "1234567890"},
      {"", ""},
      {"12345678901", "12345678901"},
  };
  for (const auto& c : cas) {
    QString texte = QString::fromUtf8(c.texte);
    EXPECT_EQ(Completer_Espaces(texte), QString::fromUtf8(c.attendu)) << c.texte;
    EXPECT_EQ(texte, QString::fromUtf8(c.attendu)) << c.texte;  // rewritten only when filled
  }
}

// One row type serves several filling functions called through the same pointer type; largeur is
// passed even to the functions that ignore it.
struct CasRemplissage {
  const char* nom;
  QString (*remplir)(const QString&, int);
  const char* texte;
  int largeur;
  const char* attendu;
};

// Adapts Completer_Zeros3, which takes no width, to the pointer type by dropping the int.
QString zeros3(const QString& t, int) { return Completer_Zeros3(t); }

TEST(FixedWidthFilling, ByLengthWithTheirFillingCharacter) {
  // Completer_Zeros pads with '0' to the width and leaves longer text alone. Completer_Zeros3
  // fills one or two characters to three, and gives empty text for empty input or four characters.
  // Completer_Zeros15 and Completer_Tirets ignore the width: the first fills 0 to 14 characters
  // with '0' to 15, the second fills 8 to 17 characters with '_' to 18. Both return empty text
  // outside those ranges.
  const CasRemplissage cas[] = {
      {"zeros: one in front", &Completer_Zeros, "660112233", 10, "0660112233"},
      {"zeros: already long enough", &Completer_Zeros, "660112233", 5, "660112233"},
      {"zeros: empty", &Completer_Zeros, "", 3, "000"},
      {"zeros3: 1 character", &zeros3, "4", 3, "004"},
      {"zeros3: 2 characters", &zeros3, "12", 3, "012"},
      {"zeros3: 3 characters", &zeros3, "123", 3, "123"},
      {"zeros3: 4 characters", &zeros3, "1234", 3, ""},
      {"zeros3: empty", &zeros3, "", 3, ""},
      {"zeros15: empty", &Completer_Zeros15, "", 15, "000000000000000"},
      {"zeros15: 3 characters", &Completer_Zeros15, "123", 15, "000000000000123"},
      {"zeros15: 14 characters", &Completer_Zeros15, "12345678901234", 15, "012345678901234"},
      {"zeros15: width not used", &Completer_Zeros15, "123", 5, "000000000000123"},
      {"zeros15: 15 characters", &Completer_Zeros15, "123456789012345", 15, ""},
      {"zeros15: 16 characters", &Completer_Zeros15, "1234567890123456", 15, ""},
      {"tirets: 8 characters", &Completer_Tirets, "12345678", 18, "12345678__________"},
      {"tirets: 17 characters", &Completer_Tirets, "12345678901234567", 18, "12345678901234567_"},
      {"tirets: width not used", &Completer_Tirets, "12345678", 10, "12345678__________"},
      {"tirets: 7 characters", &Completer_Tirets, "1234567", 18, ""},
      {"tirets: 18 characters", &Completer_Tirets, "123456789012345678", 18, ""},
  };
  for (const auto& c : cas) {
    const QString texte = QString::fromUtf8(c.texte);
    // A copy is passed and compared afterwards, because unlike Completer_Espaces these functions
    // must leave their argument as it was.
    QString argument = texte;
    EXPECT_EQ(c.remplir(argument, c.largeur), QString::fromUtf8(c.attendu)) << c.nom;
    EXPECT_EQ(argument, texte) << c.nom;
  }
}

// Any run of apostrophes, whether one or forty, becomes exactly two, so an already doubled pair
// stays. Text without apostrophes and a null QString pass unchanged, and the result is also
// written back into the argument.
TEST(Double_Apostrophes, EveryRunBecomesOneDoubledApostropheInPlace) {
  const struct {
    QString texte;
    QString attendu;
  } cas[] = {
      {QStringLiteral("   "), QStringLiteral("   ")},         {QString(), QString()},
      {QStringLiteral("maçon"), QStringLiteral("maçon")},     {QStringLiteral("d'eau"), QStringLiteral("d''eau")},
      {QStringLiteral("''"), QStringLiteral("''")},           {QStringLiteral("l'''homme"), QStringLiteral("l''homme")},
      {QStringLiteral("a''b'c"), QStringLiteral("a''b''c")},  {QStringLiteral(" ' "), QStringLiteral(" '' ")},
      {QString(40, QLatin1Char('\'')), QStringLiteral("''")},
  };
  for (const auto& c : cas) {
    QString texte = c.texte;
    // toStdString lets gtest print the text that failed.
    EXPECT_EQ(Double_Apostrophes(texte), c.attendu) << c.texte.toStdString();
    EXPECT_EQ(texte, c.attendu) << c.texte.toStdString();
  }
}

}  // namespace
