// Check keys of identifiers and the postal and bank account checks.
#include <gtest/gtest.h>

#include "common/keys.h"
#include "platform/vb_error.h"

namespace {

// Runs f and gives the number of the VbError it throws (0 when none).
template <typename F>
int erreurDe(F f) {
  try {
    f();
  } catch (const platform::VbError& e) {
    // Every VbError thrown here must also carry the type-mismatch description. Exceptions of other
    // types are not caught.
    EXPECT_EQ(e.description(), QStringLiteral("Incompatibilité de type"));
    return e.number();
  }
  return 0;
}

struct CasCleSS {
  const char* nom;
  const char* numero;
  const char* cle;
};

TEST(Cle_SS, GivesTheTwoCharacterKeyOfTheWeightedSum) {
  // The case names show that the key is 99 minus the sum, padded to two characters with a zero in
  // front. Sum 90 gives "09", and sum 104 gives -5, written "0-5". Empty text reads as sum 0,
  // which gives "99".
  const CasCleSS cas[] = {
      {"social-security number", "1234567890", "29"},
      {"employer number, 8 digits", "12345678", "47"},
      {"zeros", "0000000000", "99"},
      {"empty text", "", "99"},
      {"sum 90: a zero in front", "9999990900", "09"},
      {"sum 99", "9999999", "00"},
      {"sum 104: negative key", "9999999500", "0-5"},
      {"ten nines", "9999999999", "0-36"},
  };
  for (const auto& c : cas) {
    const QString numero = QString::fromUtf8(c.numero);
    QString copie = numero;
    EXPECT_EQ(Cle_SS(copie), QString::fromUtf8(c.cle)) << c.nom;
    // Cle_SS must leave its argument unchanged, unlike Cle_CCP below.
    EXPECT_EQ(copie, numero) << c.nom;
  }
}

TEST(Cle_SS, ANonDigitIsAConversionError) {
  // Any non-digit, such as a point, an inner blank or a minus sign, raises a type mismatch instead
  // of giving a key.
  for (const char* numero : {"12.5", "12 34", "123456789A", "-1"})
    EXPECT_EQ(erreurDe([&] { Cle_SS(QString::fromUtf8(numero)); }), platform::err::TypeMismatch) << numero;
}

struct CasCleCCP {
  const char* nom;
  const char* numero;
  const char* cle;
  const char* apres;  // the argument after the call
};

TEST(Cle_CCP, KeyOfTheFirstEightDigitsAndTheArgumentRewritten) {
  // Per the cases, Cle_CCP removes blanks and pads with zeros on the left to eight characters, and
  // it writes that back into the argument. Only the first eight digits enter the key. An empty or
  // blank-only number gives an empty key and an empty argument. A sum below 10 gives a
  // one-character key, with no padding as Cle_SS has.
  const CasCleCCP cas[] = {
      {"short number zero-filled to 8", "123", "28", "00000123"},
      {"8 digits unchanged", "12345678", "28", "12345678"},
      {"digits after the 8th not read", "1234567890", "28", "1234567890"},
      {"non-digits after the 8th not read", "12345678AB", "28", "12345678AB"},
      {"blanks removed", "1 2 3", "28", "00000123"},
      {"6 digits", "123456", "19", "00123456"},
      {"sum below 10: one character", "00000100", "6", "00000100"},
      {"empty", "", "", ""},
      {"blanks only", "   ", "", ""},
  };
  for (const auto& c : cas) {
    QString numero = QString::fromUtf8(c.numero);
    EXPECT_EQ(Cle_CCP(numero), QString::fromUtf8(c.cle)) << c.nom;
    EXPECT_EQ(numero, QString::fromUtf8(c.apres)) << c.nom;
  }
}

TEST(Cle_CCP, ANonDigitAmongTheFirstEightIsAConversionError) {
  // A non-digit among the first eight is a type mismatch. After the eighth, non-digits are
  // ignored, as shown above.
  for (const char* numero : {"12A", "1.5", "-1234567"}) {
    QString texte = QString::fromUtf8(numero);
    EXPECT_EQ(erreurDe([&] { Cle_CCP(texte); }), platform::err::TypeMismatch) << numero;
  }
}

// Only the first 17 characters are read, and the result is the remainder by 97, written as text.
// "-1" marks a value that reads as 0, or a piece that does not convert.
TEST(Reste_97, RemainderOrMinusOne) {
  const struct {
    const char* chiffres;
    const char* reste;
  } cas[] = {
      {"12345678901234567", "6"},
      {"10000000000000035", "0"},
      {"97", "0"},
      {"96", "96"},
      {"0000000000000097", "0"},
      {"12345678901234567999", "6"},  // characters after the 17th are not read
      {"00000000000000000", "-1"},    // reads as 0
      {"00000000000000000005", "0"},  // not 0, but its first 17 digits are
      {"", "-1"},
      {"ABC", "-1"},
      {"12A", "-1"},                // reads as 12 but does not convert
      {"1234567890123456X", "-1"},  // the last piece does not convert
  };
  for (const auto& c : cas)
    EXPECT_EQ(Reste_97(QString::fromUtf8(c.chiffres)), QString::fromUtf8(c.reste)) << c.chiffres;
}

struct CasCompte {
  const char* nom;
  const char* compte;
  bool valide;
  const char* apres;  // the argument after Verif_CompteCCP
};

// Per the cases, a CCP number is trimmed and its leading zeros are stripped in place. It then
// needs at least five characters, and its last two must equal Cle_CCP of the rest. For example,
// "10006" fails: the key of "100" is "6", which is not "06". A 20-character RIP starting "007"
// keeps its zeros and passes when Reste_97 gives 0.
TEST(Verif_CompteCCP, CcpNumbersAndRipsWithTheirLeadingZeros) {
  const CasCompte cas[] = {
      {"CCP number and key", "12345619", true, "12345619"},
      {"leading zeros removed", "0012345619", true, "12345619"},
      {"trimmed and stripped", "  0012345619 ", true, "12345619"},
      {"wrong key", "12345618", false, "12345618"},
      {"5 characters, zero-filled key", "12328", true, "12328"},
      {"4 characters with a right key", "1213", false, "1213"},
      {"a one-digit key never matches", "10006", false, "10006"},
      {"8 digits before the key, zeros stripped", "0001234567828", true, "1234567828"},
      {"19 characters: first 8 digits count", "1234567899999999928", true, "1234567899999999928"},
      {"reads as 0: untouched", "00000", false, "00000"},
      {"stripped, then too short", "0000123", false, "123"},
      {"RIP keeps its zeros", "00710000000000000035", true, "00710000000000000035"},
      {"RIP with a blank in front", " 00710000000000000035", true, " 00710000000000000035"},
      {"RIP with a wrong remainder", "00710000000000000036", false, "00710000000000000036"},
      {"20 characters without 007", "12310000000000000035", false, "12310000000000000035"},
      {"21 characters", "007100000000000000350", false, "007100000000000000350"},
      {"a sign in front", "+12345619", false, "+12345619"},
      {"a separator among the digits", "1234,5619", false, "1234,5619"},
      {"empty", "", false, ""},
  };
  for (const auto& c : cas) {
    QString compte = QString::fromUtf8(c.compte);
    EXPECT_EQ(Verif_CompteCCP(compte), c.valide) << c.nom;
    EXPECT_EQ(compte, QString::fromUtf8(c.apres)) << c.nom;
  }
}

// The bank code is read as a number, so a leading blank passes. Twenty zeros fail because Reste_97
// gives "-1" for a value that reads as 0.
TEST(Verif_CompteBanque, TwentyCharactersNotBeginning007WithRemainderZero) {
  const struct {
    const char* nom;
    const char* compte;
    bool valide;
  } cas[] = {
      {"RIB", "12310000000000000035", true},
      {"bank code only read as a number", " 2310000000000000035", true},
      {"wrong remainder", "12310000000000000036", false},
      {"a RIP is a postal account", "00710000000000000035", false},
      {"twenty zeros", "00000000000000000000", false},
      {"19 digits", "1231000000000000035", false},
      {"a blank after: 21 characters", "12310000000000000035 ", false},
      {"a non-digit among digits 4 to 20", "123100000000000000X5", false},
      {"empty", "", false},
  };
  for (const auto& c : cas) EXPECT_EQ(Verif_CompteBanque(QString::fromUtf8(c.compte)), c.valide) << c.nom;
}

TEST(QueDesChiffres, NonEmptyDigitsOnly) {
  EXPECT_TRUE(QueDesChiffres(QStringLiteral("0123456789")));
  // Empty text is false, and so is any blank, point or underscore.
  for (const char* texte : {"", " 12", "12.5", "1_"}) EXPECT_FALSE(QueDesChiffres(QString::fromUtf8(texte))) << texte;
}

}  // namespace
