// The texts of a row in one shared buffer: each text holds the buffer, so a
// text kept after the row and its other texts are gone still reads the
// same, and changing one text never changes another.
#include <gtest/gtest.h>

#include <QAnyStringView>
#include <optional>
#include <thread>
#include <vector>

#include "platform/row_texts.h"

using platform::RowTexts;

namespace {

TEST(RowTexts, ATextKeptOutlivesTheRowAndItsOtherTexts) {
  QString garde, autre;
  {
    std::optional<RowTexts> ligne(std::in_place, 40, 4);
    QString nom = ligne->add(QLatin1StringView("BENALI"));
    QString prenom = ligne->add(QStringView(u"Hélène"));
    garde = prenom;
    autre = ligne->add(QLatin1StringView("12 RUE DES FRERES"));
    ligne.reset();
    nom = QString();
  }
  // What the heap gave back, if anything, is given out and written again.
  std::vector<QString> autres;
  for (int i = 0; i < 100; ++i) autres.emplace_back(40, QLatin1Char('x'));
  EXPECT_EQ(garde, QStringLiteral("Hélène"));
  EXPECT_EQ(autre, QStringLiteral("12 RUE DES FRERES"));
  // As any QString's data, each text ends with a NUL.
  EXPECT_EQ(garde.utf16()[garde.size()], 0);
  EXPECT_EQ(autre.utf16()[autre.size()], 0);
}

TEST(RowTexts, ChangingOneTextLeavesTheOthers) {
  RowTexts ligne(20, 3);
  QString a = ligne.add(QLatin1StringView("ABC"));
  const QString b = ligne.add(QLatin1StringView("DEF"));
  const QString copie = a;
  a += QStringLiteral("XYZW");
  a[0] = u'Z';
  EXPECT_EQ(a, QStringLiteral("ZBCXYZW"));
  EXPECT_EQ(b, QStringLiteral("DEF"));
  EXPECT_EQ(copie, QStringLiteral("ABC"));
  // The last holder of the buffer changes it in place, without harm.
  QString seul;
  {
    RowTexts autre(10, 2);
    seul = autre.add(QLatin1StringView("AB"));
    const QString c = autre.add(QLatin1StringView("CD"));
  }
  seul += QStringLiteral("EFGHIJKLMNOP");
  EXPECT_EQ(seul, QStringLiteral("ABEFGHIJKLMNOP"));
}

TEST(RowTexts, NullEmptyAndBeyondTheRoom) {
  RowTexts ligne(4, 2);
  EXPECT_TRUE(ligne.add(QAnyStringView()).isNull());
  const QString vide = ligne.add(QLatin1StringView(""));
  EXPECT_TRUE(vide.isEmpty());
  EXPECT_FALSE(vide.isNull());
  EXPECT_EQ(ligne.add(QLatin1StringView("ABC")), QStringLiteral("ABC"));
  // No room left: the text gets its own buffer.
  EXPECT_EQ(ligne.add(QStringView(u"DÉFGHIJ")), QStringLiteral("DÉFGHIJ"));
  EXPECT_EQ(ligne.add(QAnyStringView(QByteArrayView("\xC3\xA9t\xC3\xA9"))), QStringLiteral("été"));
}

// Texts of a row read in one thread and kept in another: the buffer is
// held by a count both threads change.
TEST(RowTexts, TextsHandedToAnotherThread) {
  std::vector<QString> gardes;
  for (int i = 0; i < 1000; ++i) {
    RowTexts ligne(40, 2);
    QString a = ligne.add(QLatin1StringView("NOM %1"));
    gardes.push_back(a);
    std::thread([a] { QString copie = a; }).join();
  }
  for (const QString& g : gardes) EXPECT_EQ(g, QStringLiteral("NOM %1"));
}

}  // namespace
