// The duration control as its host sees it: created by class name, read and
// loaded through its operations called by name, its boxes answered by the
// scripted UI service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "duration_control/duration_host.h"
#include "platform/vb_values.h"
#include "support/environment_locale.h"
#include "support/scripted_ui.h"

namespace {

using testing_support::DurationHost;
using testing_support::ScopedUi;

// Shown when a count or days text is not a number; duree then returns -1.
const QString kNotNumeric = QStringLiteral("Veuillez saisir une valeur numérique SVP");
// Shown by setduree when a stored duration is refused; the control's state then stays as it was.
const QString kBadStored = QStringLiteral("Pas de durée négative! ni de type incorrect SVP !");

// Requires exactly one box, with the control's title, no icon and only an OK button. An ASSERT
// failing here returns from this helper only, and the calling test goes on.
void expectControlBox(const ScopedUi& s, const QString& text) {
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, text);
  EXPECT_EQ(s.ui.messages[0].title, QStringLiteral("Spanwick"));
  EXPECT_EQ(s.ui.messages[0].icon, platform::Icon::None);
  EXPECT_EQ(s.ui.messages[0].buttons, platform::Buttons::Ok);
}

// Both helpers are needed because the days part can be half shown: after loading months the labels
// show while the days box stays hidden, which is neither all shown nor all hidden.
bool extraDaysShown(const DurationHost& h) {
  return !h.label1()->isHidden() && !h.jouredit()->isHidden() && !h.label2()->isHidden();
}
bool extraDaysHidden(const DurationHost& h) {
  return h.label1()->isHidden() && h.jouredit()->isHidden() && h.label2()->isHidden();
}

TEST(DurationControl, StartsOnDaysWithTheExtraDaysHidden) {
  ScopedUi s;
  DurationHost h;
  // The tests choose entries by text, and the readings map Heures, Jours and Mois to the units H,
  // J and M.
  ASSERT_EQ(h.cmbtype()->count(), 3);
  EXPECT_EQ(h.cmbtype()->itemText(0), QStringLiteral("Heures"));
  EXPECT_EQ(h.cmbtype()->itemText(1), QStringLiteral("Jours"));
  EXPECT_EQ(h.cmbtype()->itemText(2), QStringLiteral("Mois"));
  EXPECT_FALSE(h.cmbtype()->isEditable());
  EXPECT_EQ(h.label1()->text(), QStringLiteral("et"));
  EXPECT_EQ(h.label2()->text(), QStringLiteral("jours"));
  // Typing is capped at five characters, but setduree can still show a longer count, as the load
  // table checks.
  EXPECT_EQ(h.dureeEdit()->maxLength(), 5);
  EXPECT_EQ(h.jouredit()->maxLength(), 5);

  // A fresh control already starts on Jours with the unit J, before any init.
  EXPECT_EQ(h.cmbtype()->currentText(), QStringLiteral("Jours"));
  EXPECT_EQ(h.getunit(), QStringLiteral("J"));
  EXPECT_TRUE(extraDaysHidden(h));
}

TEST(DurationControl, InitBringsBackDaysWithZeroCounts) {
  ScopedUi s;
  DurationHost h;
  h.choose(QStringLiteral("Mois"));
  h.typeCount(QStringLiteral("7"));
  h.typeDays(QStringLiteral("3"));
  // With extra days, the expectations count a month as thirty days: 7 × 30 + 3 = 213.
  ASSERT_EQ(h.duree(), 213);

  h.init();
  EXPECT_EQ(h.cmbtype()->currentText(), QStringLiteral("Jours"));
  // init writes five zeros in both boxes, whereas choosing Mois later puts 0 in the days box.
  EXPECT_EQ(h.dureeEdit()->text(), QStringLiteral("00000"));
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("00000"));
  EXPECT_TRUE(extraDaysHidden(h));
  EXPECT_EQ(h.getunit(), QStringLiteral("J"));
  EXPECT_EQ(h.duree(), 0);
  EXPECT_EQ(h.getunit(), QStringLiteral("J"));
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

// One reading of the boxes under the program's decimal separator (the
// French comma unless the row says otherwise).
struct Reading {
  const char* name;
  const char* unit;  // list entry chosen
  const char* count;
  // When left empty, the days box keeps whatever init and the unit choice put there.
  std::optional<const char*> days;  // typed into the days box (months only)
  // -1 means refused, and the not-a-number box is then expected.
  int result;
  const char* unite;  // getunit() afterwards
  // Overridden only by the point rows at the end of the table.
  char16_t separator = u',';
};

void PrintTo(const Reading& r, std::ostream* os) { *os << r.name; }

class DurationReading : public ::testing::TestWithParam<Reading> {};

TEST_P(DurationReading, ReadsCountAndUnit) {
  const Reading& r = GetParam();
  ScopedUi s;
  // The control takes the program's separator when it is created.
  platform::vb::setDecimalSeparator(QChar(r.separator));
  DurationHost h;
  // Cleared right after creation so the separator does not leak into other tests; the control
  // keeps the one it took.
  platform::vb::setDecimalSeparator(QChar());
  // init first, so each row starts from zeros and Jours whatever the constructor left.
  h.init();
  h.choose(QString::fromUtf8(r.unit));
  h.typeCount(QString::fromUtf8(r.count));
  if (r.days) h.typeDays(QString::fromUtf8(*r.days));

  EXPECT_EQ(h.duree(), r.result);
  EXPECT_EQ(h.getunit(), QString::fromUtf8(r.unite));
  if (r.result == -1)
    expectControlBox(s, kNotNumeric);
  else
    EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.texts().join(QStringLiteral(" | ")).toStdString();
}

// Rounding is half to even: 12,5 gives 12, 13,5 gives 14 and -2,5 gives -2. With months, days that
// round to zero keep the count in months (3, M). Other days turn the result into days at thirty
// per month: 2 months and 1,5 days give 60 + 2 = 62, and 1 month and -5 days give 30 − 5 = 25,
// both in J. A bad count still records M when the days are 0, where init had left J. Bad days
// leave the unit of the reading before. Under a point separator the comma groups digits.
INSTANTIATE_TEST_SUITE_P(Table, DurationReading,
                         ::testing::Values(Reading{"days_plain", "Jours", "12", {}, 12, "J"},
                                           Reading{"days_blanks_around", "Jours", "  42 ", {}, 42, "J"},
                                           Reading{"days_blank_between_groups", "Jours", "1 234", {}, 1234, "J"},
                                           Reading{"days_half_to_even_down", "Jours", "12,5", {}, 12, "J"},
                                           Reading{"days_half_to_even_up", "Jours", "13,5", {}, 14, "J"},
                                           Reading{"days_above_half", "Jours", "12,51", {}, 13, "J"},
                                           Reading{"days_below_half", "Jours", "0,49", {}, 0, "J"},
                                           Reading{"days_negative", "Jours", "-3", {}, -3, "J"},
                                           Reading{"days_negative_half", "Jours", "-2,5", {}, -2, "J"},
                                           Reading{"days_plus_sign", "Jours", "+7", {}, 7, "J"},
                                           Reading{"days_largest", "Jours", "99999", {}, 99999, "J"},
                                           Reading{"days_point_is_not_the_separator", "Jours", "12.5", {}, -1, "J"},
                                           Reading{"days_empty", "Jours", "", {}, -1, "J"},
                                           Reading{"days_blank", "Jours", "   ", {}, -1, "J"},
                                           Reading{"days_sign_alone", "Jours", "-", {}, -1, "J"},
                                           Reading{"hours_plain", "Heures", "160", {}, 160, "H"},
                                           Reading{"hours_letters", "Heures", "abc", {}, -1, "H"},
                                           Reading{"hours_trailing_letter", "Heures", "12a", {}, -1, "H"},
                                           Reading{"months_zero_days", "Mois", "3", "0", 3, "M"},
                                           Reading{"months_untouched_days", "Mois", "3", {}, 3, "M"},
                                           Reading{"months_extra_days", "Mois", "3", "15", 105, "J"},
                                           Reading{"months_days_emptied", "Mois", "3", "", 3, "M"},
                                           Reading{"months_days_blank", "Mois", "3", "   ", 3, "M"},
                                           Reading{"months_days_round_to_zero", "Mois", "3", "0,4", 3, "M"},
                                           Reading{"months_days_rounded", "Mois", "2", "1,5", 62, "J"},
                                           Reading{"months_negative_days", "Mois", "1", "-5", 25, "J"},
                                           Reading{"months_bad_count_with_days", "Mois", "x", "15", -1, "J"},
                                           Reading{"months_bad_count_without_days", "Mois", "x", "0", -1, "M"},
                                           Reading{"months_bad_days_keep_previous_unit", "Mois", "3", "abc", -1, "J"},
                                           Reading{"point_days_half_to_even_down", "Jours", "12.5", {}, 12, "J", u'.'},
                                           Reading{"point_days_half_to_even_up", "Jours", "13.5", {}, 14, "J", u'.'},
                                           Reading{"point_comma_groups_digits", "Jours", "1,234", {}, 1234, "J", u'.'},
                                           Reading{"point_blank_between_groups", "Jours", "1 234", {}, 1234, "J", u'.'},
                                           Reading{"point_months_days_rounded", "Mois", "2", "1.5", 62, "J", u'.'},
                                           Reading{"point_letters", "Heures", "1.5a", {}, -1, "H", u'.'}),
                         [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

TEST(DurationControl, BadDaysKeepTheUnitOfThePreviousReading) {
  ScopedUi s;
  DurationHost h;
  h.choose(QStringLiteral("Heures"));
  h.typeCount(QStringLiteral("8"));
  ASSERT_EQ(h.duree(), 8);
  h.choose(QStringLiteral("Mois"));
  // The reading in hours recorded H, and the refused reading does not replace it, so H stays even
  // though Mois is now chosen.
  h.typeDays(QStringLiteral("1j"));
  EXPECT_EQ(h.duree(), -1);
  EXPECT_EQ(h.getunit(), QStringLiteral("H"));
}

TEST(DurationControl, EachReadingReadsTheBoxesAgain) {
  ScopedUi s;
  DurationHost h;
  h.typeCount(QStringLiteral("20"));
  EXPECT_EQ(h.duree(), 20);
  // No value is kept between calls: the second call sees the new text.
  h.typeCount(QStringLiteral("21"));
  EXPECT_EQ(h.duree(), 21);
}

TEST(DurationControl, FailedReadingPutsTheFocusInTheCountBoxWithItsTextSelected) {
  ScopedUi s;
  DurationHost h;
  h.showActive();
  h.choose(QStringLiteral("Heures"));
  h.typeCount(QStringLiteral("abc"));
  // Focus is moved away first so that the refusal's move back into the count box can be seen.
  h.other->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(h.other->hasFocus());

  EXPECT_EQ(h.duree(), -1);
  // The focus move is delivered as an event, so events are processed before checking it.
  QApplication::processEvents();
  EXPECT_TRUE(h.dureeEdit()->hasFocus());
  EXPECT_EQ(h.dureeEdit()->selectedText(), QStringLiteral("abc"));
  EXPECT_EQ(h.getunit(), QStringLiteral("H"));
}

TEST(DurationControl, NoUnitSelectedGivesMinusOneSilently) {
  ScopedUi s;
  DurationHost h;
  h.setduree(5, QStringLiteral("H"));
  // Index -1 leaves no entry selected; duree then gives -1 without a box, and the unit from
  // setduree stays.
  h.cmbtype()->setCurrentIndex(-1);
  EXPECT_EQ(h.duree(), -1);
  EXPECT_EQ(h.getunit(), QStringLiteral("H"));
  EXPECT_TRUE(s.ui.messages.isEmpty());
}

// Choosing units in the list.

TEST(DurationControl, MonthsShowTheDaysBoxOtherUnitsHideItKeepingItsText) {
  // Each choice of Mois resets the days box to 0, while the other units hide the days part without
  // clearing it. The 12 typed here survives Jours and Heures and is replaced only on the next
  // Mois.
  ScopedUi s;
  DurationHost h;
  h.init();
  h.choose(QStringLiteral("Mois"));
  EXPECT_TRUE(extraDaysShown(h));
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("0"));

  h.typeDays(QStringLiteral("12"));
  h.choose(QStringLiteral("Jours"));
  EXPECT_TRUE(extraDaysHidden(h));
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("12"));

  h.choose(QStringLiteral("Heures"));
  EXPECT_TRUE(extraDaysHidden(h));
  h.choose(QStringLiteral("Mois"));
  EXPECT_TRUE(extraDaysShown(h));
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("0"));
}

// Loading a stored duration.

struct Stored {
  const char* name;
  bool monthsFirst;  // "Mois" already selected before the load
  int duree;
  const char* unit;
  // The text expected in the count box after the load.
  const char* countShown;
  const char* entry;
  // Whether the et and jours labels show; the days box itself stays hidden after every load in the
  // table.
  bool labelsShown;
};

void PrintTo(const Stored& p, std::ostream* os) { *os << p.name; }

class DurationLoad : public ::testing::TestWithParam<Stored> {};

TEST_P(DurationLoad, ShowsTheStoredDurationAndReadsItBack) {
  const Stored& p = GetParam();
  ScopedUi s;
  DurationHost h;
  h.init();
  if (p.monthsFirst) {
    h.choose(QStringLiteral("Mois"));
    // A days value is put in the box so the check below can see the load replace it with 0.
    h.typeDays(QStringLiteral("9"));
  }
  h.setduree(p.duree, QString::fromUtf8(p.unit));

  EXPECT_TRUE(s.ui.messages.isEmpty());
  EXPECT_EQ(h.dureeEdit()->text(), QString::fromUtf8(p.countShown));
  EXPECT_EQ(h.cmbtype()->currentText(), QString::fromUtf8(p.entry));
  // getunit reports the stored unit at once, before any reading.
  EXPECT_EQ(h.getunit(), QString::fromUtf8(p.unit));
  EXPECT_TRUE(h.jouredit()->isHidden());
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("0"));
  EXPECT_EQ(!h.label1()->isHidden(), p.labelsShown);
  EXPECT_EQ(!h.label2()->isHidden(), p.labelsShown);

  // Reading right after the load gives back the stored count and unit: the days box holds 0 and is
  // hidden, so nothing is added.
  EXPECT_EQ(h.duree(), p.duree);
  EXPECT_EQ(h.getunit(), QString::fromUtf8(p.unit));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DurationLoad,
    ::testing::Values(Stored{"hours", false, 160, "H", "160", "Heures", false},
                      Stored{"days", false, 45, "J", "45", "Jours", false},
                      Stored{"zero_days", false, 0, "J", "0", "Jours", false},
                      // the list changes to "Mois": its handling shows "et" and "jours", the days box stays hidden
                      Stored{"months_from_days", false, 6, "M", "6", "Mois", true},
                      // "Mois" already selected: no change of selection, everything of the days part hidden
                      Stored{"months_over_months", true, 6, "M", "6", "Mois", false},
                      Stored{"hours_over_months", true, 2920, "H", "2920", "Heures", false},
                      // a stored count longer than the box is shown whole, not cut to five digits
                      Stored{"count_longer_than_the_box", false, 123456, "J", "123456", "Jours", false}),
    [](const ::testing::TestParamInfo<Stored>& info) { return std::string(info.param.name); });

TEST(DurationControl, ChoosingMonthsAgainAfterLoadingMonthsShowsTheDaysBox) {
  ScopedUi s;
  DurationHost h;
  h.setduree(6, QStringLiteral("M"));
  ASSERT_TRUE(h.jouredit()->isHidden());
  // The list already shows Mois, but the activated signal that choose emits still runs the months
  // handling, which shows the days box; 6 × 30 + 4 = 184, in J.
  h.choose(QStringLiteral("Mois"));
  EXPECT_TRUE(extraDaysShown(h));
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("0"));
  h.typeDays(QStringLiteral("4"));
  EXPECT_EQ(h.duree(), 184);
  EXPECT_EQ(h.getunit(), QStringLiteral("J"));
}

struct BadStored {
  const char* name;
  int duree;
  const char* unit;
};

void PrintTo(const BadStored& p, std::ostream* os) { *os << p.name; }

class DurationBadLoad : public ::testing::TestWithParam<BadStored> {};

TEST_P(DurationBadLoad, RefusesWithAMessageAndChangesNothing) {
  const BadStored& p = GetParam();
  ScopedUi s;
  DurationHost h;
  h.setduree(3, QStringLiteral("M"));
  h.choose(QStringLiteral("Mois"));
  h.typeDays(QStringLiteral("7"));
  h.typeCount(QStringLiteral("4"));
  // 4 months and 7 days give 4 × 30 + 7 = 127.
  ASSERT_EQ(h.duree(), 127);  // unit "J" recorded

  // Every case is refused with the same box, and neither the texts, the selection, the visible
  // days part nor the recorded unit changes.
  h.setduree(p.duree, QString::fromUtf8(p.unit));

  expectControlBox(s, kBadStored);
  EXPECT_EQ(h.dureeEdit()->text(), QStringLiteral("4"));
  EXPECT_EQ(h.jouredit()->text(), QStringLiteral("7"));
  EXPECT_EQ(h.cmbtype()->currentText(), QStringLiteral("Mois"));
  EXPECT_TRUE(extraDaysShown(h));
  EXPECT_EQ(h.getunit(), QStringLiteral("J"));
}

// A count below zero is refused whatever the unit; a unit is refused when unknown, lower-case,
// empty or carrying a blank, even with a valid count.
INSTANTIATE_TEST_SUITE_P(Table, DurationBadLoad,
                         ::testing::Values(BadStored{"negative", -1, "J"}, BadStored{"unknown_unit", 12, "X"},
                                           BadStored{"lower_case_unit", 12, "m"}, BadStored{"empty_unit", 12, ""},
                                           BadStored{"unit_with_blank", 12, " J"},
                                           BadStored{"negative_and_unknown", -5, "Y"}),
                         [](const ::testing::TestParamInfo<BadStored>& info) { return std::string(info.param.name); });

// A count read as the user's locale writes numbers: its decimal separator
// and its group separator, as the C library gives them (fr_FR groups with a
// narrow no-break space, en_US with a comma, C not at all); blanks between
// groups are taken everywhere. A separator the locale does not use is no
// number: a comma locale never reads "1.234" as a thousand.
struct LocaleReading {
  const char* name;
  const char* locale;  // LC_ALL
  const char* count;
  int result;  // -1: refused with the control's message
};

void PrintTo(const LocaleReading& r, std::ostream* os) { *os << r.name; }

class DurationUnderLocale : public ::testing::TestWithParam<LocaleReading> {};

TEST_P(DurationUnderLocale, ReadsWithTheLocalesSeparators) {
  const LocaleReading& r = GetParam();
  // Fails rather than skips when the system lacks the locale, so a missing locale cannot pass
  // unnoticed.
  ASSERT_TRUE(testing_support::localeAvailable(r.locale)) << r.locale << ": tools/setup-deps generates it";
  ScopedUi s;
  testing_support::EnvironmentLocale environment(r.locale, nullptr, nullptr);
  // Read from the environment before the host is built, so the control picks it up at creation.
  platform::vb::readSystemDecimalSeparator();
  DurationHost h;  // created as the program creates it, under the user's locale
  h.init();
  h.choose(QStringLiteral("Jours"));
  h.typeCount(QString::fromUtf8(r.count));
  EXPECT_EQ(h.duree(), r.result);
  if (r.result == -1)
    expectControlBox(s, kNotNumeric);
  else
    EXPECT_TRUE(s.ui.messages.isEmpty()) << s.ui.texts().join(QStringLiteral(" | ")).toStdString();
}

// In C the point is the decimal mark, so 1.234 rounds to 1 and 1,234 is refused. fr and en each
// refuse the other's decimal mark, and 1 234,5 or 1 234.5 give 1234 by rounding half to even.
INSTANTIATE_TEST_SUITE_P(Table, DurationUnderLocale,
                         ::testing::Values(LocaleReading{"c_point_decimal", "C", "12.5", 12},
                                           LocaleReading{"c_comma_refused", "C", "1,234", -1},
                                           LocaleReading{"c_point_three_decimals", "C", "1.234", 1},
                                           LocaleReading{"c_blank_groups", "C", "1 234", 1234},
                                           LocaleReading{"fr_comma_decimal", "fr_FR.UTF-8", "12,5", 12},
                                           LocaleReading{"fr_point_refused", "fr_FR.UTF-8", "1.234", -1},
                                           LocaleReading{"fr_point_and_comma_refused", "fr_FR.UTF-8", "1.234,5", -1},
                                           LocaleReading{"fr_narrow_blank_groups", "fr_FR.UTF-8", "1\u202f234", 1234},
                                           LocaleReading{"fr_blank_groups", "fr_FR.UTF-8", "1 234,5", 1234},
                                           LocaleReading{"en_comma_groups", "en_US.UTF-8", "1,234", 1234},
                                           LocaleReading{"en_point_decimal", "en_US.UTF-8", "13.5", 14},
                                           LocaleReading{"en_comma_decimal_refused", "en_US.UTF-8", "12,5", -1},
                                           LocaleReading{"en_blank_groups", "en_US.UTF-8", "1 234.5", 1234}),
                         [](const ::testing::TestParamInfo<LocaleReading>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
