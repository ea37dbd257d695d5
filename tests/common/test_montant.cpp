// Money kept to the cent: the amounts kept, their cents and ten-thousandths,
// and the refusals that name the field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/montant.h"
#include "platform/vb_values.h"

namespace {

TEST(MontantEnCentimes, WholeCentsWithinTheLargestAmount) {
  const struct {
    double montant;
    std::optional<qint64> centimes;
  } cas[] = {
      {0, 0},
      {0.29, 29},  // 0.29 * 100 is 28.999999999999996
      {100000.1, 10000010},
      {-3.25, -325},
      {4999999999999.99, 499999999999999},
      {9999999999999.99, 999999999999999},
      {-9999999999999.99, -999999999999999},
      {100000.105, std::nullopt},
      {0.001, std::nullopt},
      {10000000000000, std::nullopt},
      {12345678901234.56, std::nullopt},
      {6e14, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(MontantEnCentimes(c.montant), c.centimes) << c.montant;
}

// Ten-thousandths exact up to the largest amount (its product by 10000 is
// not), none beyond it: 6e14 would hold 64 bits alone, but not twice.
TEST(MontantEnDixMilliemes, ExactToTheLargestAmountNoneBeyond) {
  const struct {
    double montant;
    std::optional<qint64> dixMilliemes;
  } cas[] = {
      {0.29, 2900},
      {100000.105, 1000001050},
      {1.2345, 12345},
      {9999999999999.99, 99999999999999900},
      {4999999999999.99, 49999999999999900},
      {-9999999999999.99, -99999999999999900},
      {10000000000000, std::nullopt},
      {6e14, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(MontantEnDixMilliemes(c.montant), c.dixMilliemes) << c.montant;
  // Two halves of the largest sum add to it exactly.
  qint64 somme = *MontantEnDixMilliemes(4999999999999.99);
  ASSERT_TRUE(AjouterSansDebordement(somme, *MontantEnDixMilliemes(4999999999999.99)));
  EXPECT_EQ(somme, *MontantEnDixMilliemes(9999999999999.98));
}

TEST(AjouterSansDebordement, RefusesASumBeyond64Bits) {
  qint64 somme = std::numeric_limits<qint64>::max() - 1;
  EXPECT_TRUE(AjouterSansDebordement(somme, 1));
  EXPECT_FALSE(AjouterSansDebordement(somme, 1));
  EXPECT_EQ(somme, std::numeric_limits<qint64>::max());
  somme = std::numeric_limits<qint64>::min();
  EXPECT_FALSE(AjouterSansDebordement(somme, -1));
}

TEST(RefusMontant, NamesTheFieldAndTheValue) {
  EXPECT_EQ(RefusMontant(QStringLiteral("Salaire annuel"), 100000.105).toStdString(),
            "Le montant « 100000.105 » du champ « Salaire annuel » a plus de deux décimales : veuillez le saisir au "
            "centime près SVP.");
  EXPECT_EQ(RefusMontant(QStringLiteral("Salaire annuel"), 12345678901234.56).toStdString(),
            "Le montant « 12345678901234.56 » du champ « Salaire annuel » dépasse le plus grand montant accepté "
            "(9 999 999 999 999.99) : veuillez le corriger SVP.");
  EXPECT_EQ(RefusMontant(QStringLiteral("Salaire annuel"), 9999999999999.99), QString());
  EXPECT_EQ(RefusMontantSaisi(QStringLiteral("Salaire annuel"), QStringLiteral("abc")), QString());
}

// A typed third decimal is refused whatever the size of the amount, under
// either decimal separator: near the largest amount the double read from
// "9999999999999.991" is that of ….99, the text is not.
TEST(RefusMontant, AThirdDecimalTypedIsRefusedWhateverTheSize) {
  const struct {
    const char* texte;  // written with "." for the decimal separator
    const char* refus;  // nullptr: kept; "décimales" or "dépasse": the refusal it gets
  } cas[] = {
      {"0.001", "décimales"},
      {"1.005", "décimales"},
      {"100000.105", "décimales"},
      {"123456789.125", "décimales"},
      {"4999999999999.995", "décimales"},
      {"9999999999999.991", "décimales"},
      {"-9999999999999.991", "décimales"},
      {"9999999999999.9901", "décimales"},
      {"9999999999999.999", "dépasse"},
      {"12345678901234.561", "dépasse"},
      {"1.000", nullptr},
      {"9999999999999.990", nullptr},
      {"9999999999999.99", nullptr},
      {"-9999999999999.99", nullptr},
      {"0.01", nullptr},
  };
  for (QChar separateur : {QChar(u'.'), QChar(u',')}) {
    platform::vb::setDecimalSeparator(separateur);
    for (const auto& c : cas) {
      const QString texte = QString::fromLatin1(c.texte).replace(u'.', separateur);
      const QString refus = RefusMontantSaisi(QStringLiteral("Salaire annuel"), texte);
      SCOPED_TRACE(texte.toStdString());
      if (!c.refus) {
        EXPECT_EQ(refus, QString());
        continue;
      }
      const QString debut = QStringLiteral("Le montant « %1 » du champ « Salaire annuel » ").arg(texte);
      EXPECT_TRUE(refus.startsWith(debut)) << refus.toStdString();
      if (QByteArray(c.refus) == "décimales")
        EXPECT_TRUE(
            refus.endsWith(QStringLiteral("a plus de deux décimales : veuillez le saisir au centime près SVP.")))
            << refus.toStdString();
      else
        EXPECT_TRUE(refus.contains(QStringLiteral("dépasse le plus grand montant accepté"))) << refus.toStdString();
    }
  }
  platform::vb::setDecimalSeparator(QChar());
}

// A stored amount is shown as the user's locale writes numbers: under a
// comma locale 100,125, as the clerk typed and reads it, never 100.125.
TEST(RefusMontant, AStoredAmountIsWrittenWithTheLocalesSeparator) {
  platform::vb::setDecimalSeparator(QLatin1Char(','));
  EXPECT_EQ(RefusMontant(QStringLiteral("Salaire annuel du salarié 801234567831"), 100.125).toStdString(),
            "Le montant « 100,125 » du champ « Salaire annuel du salarié 801234567831 » a plus de deux décimales : "
            "veuillez le saisir au centime près SVP.");
  EXPECT_EQ(RefusMontant(QStringLiteral("Cumul assiette"), 12345678901234.56).toStdString(),
            "Le montant « 12345678901234,56 » du champ « Cumul assiette » dépasse le plus grand montant accepté "
            "(9 999 999 999 999,99) : veuillez le corriger SVP.");
  platform::vb::setDecimalSeparator(QLatin1Char('.'));
  EXPECT_TRUE(RefusMontant(QStringLiteral("Cumul assiette"), 100.125).contains(QStringLiteral("« 100.125 »")));
  platform::vb::setDecimalSeparator(QChar());
}

}  // namespace
