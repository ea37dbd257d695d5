// Conversions and pictures with the old runtime's rules, under both a ","
// and a "." decimal separator.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <functional>

#include "platform/vb_error.h"
#include "platform/vb_values.h"
#include "support/environment_locale.h"

namespace vb = platform::vb;

namespace {

// Pins the decimal separator for one test and gives the locale's back after.
class Separator {
 public:
  explicit Separator(QChar c) { vb::setDecimalSeparator(c); }
  // The pin is undone in the destructor, so even an ASSERT that leaves the test early hands the
  // next test the locale's separator.
  ~Separator() { vb::setDecimalSeparator(QChar()); }
};

// The error number a call throws, 0 when it does not throw.
int errorOf(const std::function<void()>& call) {
  // Only VbError is caught; any other exception escapes and fails the test on its own.
  try {
    call();
  } catch (const platform::VbError& e) {
    return e.number();
  }
  return 0;
}

struct ValCase {
  const char* text;
  double value;
};

TEST(VbVal, ReadsTheLeadingNumber) {
  // Val skips blanks, tabs and line feeds anywhere in the text: " 1 2 3" gives 123 and "\t7\n8"
  // gives 78. It stops at the first character that cannot continue the number: "12A45" gives 12,
  // "1.5.3" gives 1.5, and a comma stops it, so "1,5" gives 1. "12E3" gives 12, so E is not read
  // as an exponent. "--4" gives 0, and text with no leading number gives 0 rather than an error.
  const ValCase cases[] = {
      {"00071", 71}, {"0000", 0},      {"ABC", 0},   {"12A45", 12}, {" 1 2 3", 123}, {"1.5.3", 1.5},
      {"1,5", 1},    {"-12.5", -12.5}, {"- 3", -3},  {".5", 0.5},   {"", 0},         {"\t7\n8", 78},
      {"+4", 4},     {"--4", 0},       {"12E3", 12}, {"-", 0},      {"0101", 101},   {"1 234 567,50", 1234567},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
  // Whatever the locale: "." is Val's only decimal point.
  Separator comma(u',');
  EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("3.25")), 3.25);
  // Twenty digits give a double, not an overflow error.
  EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("12345678901234567890")), 12345678901234567890.0);
}

struct NumberCase {
  char16_t separator;
  const char* text;
  bool numeric;
  double value;  // when numeric
};

TEST(VbNumbers, IsNumericAndCDblFollowTheLocale) {
  // With ',' the groups may be set off by a blank, U+00A0 or U+202F, but never by a point. Each
  // group must hold exactly three digits, so "12 5" and "1 2345" are refused. Parentheses make the
  // number negative, an exponent is accepted, and only blanks around the text are dropped, so a
  // tab is refused. A value beyond double range, such as "1E400", is not numeric. With '.' the
  // comma becomes the group separator.
  const NumberCase cases[] = {
      {u',', "12,5", true, 12.5},
      {u',', "  12,5  ", true, 12.5},
      {u',', "-12,5", true, -12.5},
      {u',', "- 5", true, -5},
      {u',', "+3", true, 3},
      {u',', "1 234 567,50", true, 1234567.5},  // as the "## ### ### ###.00" boxes show it
      {u',', "1\u00a0234,50", true, 1234.5},    // a no-break space between groups
      {u',', "1.234,50", false, 0},             // a point is no group separator of a comma locale
      {u',', "12.500", false, 0},               // nor read as twelve thousand five hundred
      {u',', "1\u202f234,50", true, 1234.5},    // the narrow no-break space the locale groups with
      {u',', ",00", true, 0},                   // zero in a "#" picture
      {u',', ",50", true, 0.5},
      {u',', "5,", true, 5},
      {u',', "(1 234,50)", true, -1234.5},  // the negative section of "#,##0.00;(#,##0.00)"
      {u',', "1,5E3", true, 1500},
      {u',', "1E-05", true, 0.00001},  // a default text in exponent form reads back
      {u',', "12.5", false, 0},        // not a group of three: refused, not read as 125
      {u',', "12 5", false, 0},
      {u',', "1 2345", false, 0},
      {u',', "12,5,3", false, 0},
      {u',', "", false, 0},
      {u',', "   ", false, 0},
      {u',', "abc", false, 0},
      {u',', "12a", false, 0},
      {u',', "5-", false, 0},
      {u',', "--5", false, 0},
      {u',', ",", false, 0},
      {u',', "1E400", false, 0},
      {u',', "12\t", false, 0},  // only blanks around
      {u'.', "12.5", true, 12.5},
      {u'.', "1,234.50", true, 1234.5},
      {u'.', "1 234.50", true, 1234.5},
      {u'.', "12,5", false, 0},
      {u'.', "1.2.3", false, 0},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so each case pins its own separator and gives it back before the
    // next.
    Separator sep{QChar(c.separator)};
    const QString text = QString::fromUtf8(c.text);
    const QString label = QStringLiteral("\"%1\" with '%2'").arg(text, QChar(c.separator));
    EXPECT_EQ(vb::IsNumeric(text), c.numeric) << label.toStdString();
    // A refused text must make CDbl throw; only CDblErrors checks which number.
    if (c.numeric)
      EXPECT_DOUBLE_EQ(vb::CDbl(text), c.value) << label.toStdString();
    else
      EXPECT_NE(errorOf([&] { vb::CDbl(text); }), 0) << label.toStdString();
  }
}

TEST(VbNumbers, CDblErrors) {
  Separator comma(u',');
  EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("abc")); }), 13);
  // Text outside double range gives 6, while text that is no number at all gives 13.
  EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("1E400")); }), 6);
  EXPECT_EQ(errorOf([] { vb::CDbl(QVariant()); }), 94);
  EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(QStringLiteral("2,5"))), 2.5);
  EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(7)), 7);
  // true converts to -1, not 1.
  EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(true)), -1);
}

struct WholeCase {
  double value;
  int expected;  // when error is 0
  int error;
};

TEST(VbNumbers, CIntAndCLngRoundHalfToEven) {
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, while 2.5000001 gives
  // 3. The range is checked after rounding: 32767.5 rounds to 32768 and fails, while -32768.5
  // rounds to -32768 and passes. -32768.6 gives -32769 and fails, and NaN fails too.
  const WholeCase ints[] = {
      {2.5, 2, 0},      {3.5, 4, 0},       {-2.5, -2, 0},       {-3.5, -4, 0},   {0.5, 0, 0},
      {1.4999, 1, 0},   {2.5000001, 3, 0}, {32767.4, 32767, 0}, {32767.5, 0, 6}, {-32768.5, -32768, 0},
      {-32768.6, 0, 6}, {1e20, 0, 6},      {NAN, 0, 6},
  };
  for (const auto& c : ints) {
    if (c.error)
      EXPECT_EQ(errorOf([&] { vb::CInt(c.value); }), c.error) << c.value;
    else
      EXPECT_EQ(vb::CInt(c.value), c.expected) << c.value;
  }
  // 2147483647.5 rounds up to 2147483648 and fails. -2147483648.5 rounds to even, -2147483648,
  // which is written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
  const WholeCase longs[] = {
      {2147483646.5, 2147483646, 0}, {2147483647.5, 0, 6},    {-2147483648.5, -2147483647 - 1, 0},
      {-2147483649.0, 0, 6},         {1234567.5, 1234568, 0},
  };
  for (const auto& c : longs) {
    if (c.error)
      EXPECT_EQ(errorOf([&] { vb::CLng(c.value); }), c.error) << c.value;
    else
      EXPECT_EQ(vb::CLng(c.value), c.expected) << c.value;
  }
}

TEST(VbNumbers, CIntAndCLngOfText) {
  Separator comma(u',');
  EXPECT_EQ(vb::CInt(QStringLiteral("12,5")), 12);
  // Text is read with the locale's separator, trimmed, then rounded: 13.5 goes to the even 14.
  EXPECT_EQ(vb::CInt(QStringLiteral(" 13,5 ")), 14);
  EXPECT_EQ(vb::CLng(QStringLiteral("1 234 567")), 1234567);
  EXPECT_EQ(errorOf([] { vb::CInt(QStringLiteral("abc")); }), 13);
  // An empty text gives error 13, unlike Val, which gives 0.
  EXPECT_EQ(errorOf([] { vb::CLng(QString()); }), 13);
  // 40000 reads as a number but lies beyond 32767, so the error is 6, not 13.
  EXPECT_EQ(errorOf([] { vb::CInt(QStringLiteral("40000")); }), 6);
}

TEST(VbNumbers, CCurRoundsToFourDecimalsHalfToEven) {
  // Rounding keeps four decimals: 1.23456 gives 1.2346.
  EXPECT_DOUBLE_EQ(vb::CCur(1.23456), 1.2346);
  EXPECT_DOUBLE_EQ(vb::CCur(-1.23454), -1.2345);
  EXPECT_DOUBLE_EQ(vb::CCur(0.00005), 0.0);  // a tie goes to the even neighbour
  EXPECT_DOUBLE_EQ(vb::CCur(0.00015), 0.0002);
  EXPECT_EQ(errorOf([] { vb::CCur(1e16); }), 6);
  Separator comma(u',');
  // Text is rounded on its written digits: these are exact ties.
  EXPECT_DOUBLE_EQ(vb::CCur(QStringLiteral("1,00005")), 1.0);
  EXPECT_DOUBLE_EQ(vb::CCur(QStringLiteral("1,00015")), 1.0002);
  EXPECT_DOUBLE_EQ(vb::CCur(QStringLiteral("-2,00025")), -2.0002);
  EXPECT_DOUBLE_EQ(vb::CCur(QStringLiteral("1 234 567,123456")), 1234567.1235);
  // 9.99995 is a tie on the odd digit 9, so it rounds up and the carry runs through every digit to
  // 10.0000.
  EXPECT_DOUBLE_EQ(vb::CCur(QStringLiteral("9,99995")), 10.0);
  EXPECT_EQ(errorOf([] { vb::CCur(QStringLiteral("1,2,3")); }), 13);
}

// Qt's default locale is French for every user (names of days and months,
// its dialogs); the numbers follow the C library's locale.
TEST(VbNumbers, SeparatorComesFromTheEnvironmentNotFromQtsLocaleUnlessPinned) {
  // Qt's default locale is saved here and restored below, so later tests keep it.
  const QLocale saved;
  // The French Qt default is set on purpose, to show the number separator does not follow it.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  {
    testing_support::EnvironmentLocale c(nullptr, "C", nullptr);
    // Called after the environment changes, so the separator reflects the C locale set just above.
    vb::readSystemDecimalSeparator();
    EXPECT_EQ(vb::decimalSeparator(), QChar(u'.'));
    EXPECT_EQ(vb::CStr(2.5), QStringLiteral("2.5"));
    // An empty QChar means no grouping.
    EXPECT_EQ(vb::groupSeparator(), QChar());  // the C locale groups no digits
    EXPECT_EQ(vb::numberLocale().decimalPoint(), QStringLiteral("."));
    {
      // Pinning ',' also switches the group separator and numberLocale() to a comma locale;
      // leaving the block gives back the environment's '.'.
      Separator comma(u',');
      EXPECT_EQ(vb::decimalSeparator(), QChar(u','));
      EXPECT_EQ(vb::groupSeparator(), QChar(0x202F));  // as fr_FR groups them
      EXPECT_EQ(vb::numberLocale().decimalPoint(), QStringLiteral(","));
    }
    EXPECT_EQ(vb::decimalSeparator(), QChar(u'.'));
  }
  QLocale::setDefault(saved);
  // The checks that follow need the fr_FR.UTF-8 locale generated on the machine.
  if (!testing_support::localeAvailable(testing_support::kLocaleVirgule))
    GTEST_SKIP() << "fr_FR.UTF-8 is not generated on this machine: tools/setup-deps generates it";
  testing_support::EnvironmentLocale fr(nullptr, testing_support::kLocaleVirgule, nullptr);
  vb::readSystemDecimalSeparator();
  EXPECT_EQ(vb::decimalSeparator(), QChar(u','));
  EXPECT_EQ(vb::CStr(2.5), QStringLiteral("2,5"));
  EXPECT_EQ(vb::systemDecimalSeparator(), QChar(u','));
  EXPECT_EQ(vb::groupSeparator(), QChar(0x202F));
  EXPECT_EQ(vb::systemGroupSeparator(), QChar(0x202F));
}

struct CStrCase {
  char16_t separator;
  double value;
  const char* text;
};

TEST(VbNumbers, CStrIsTheDefaultTextOfANumber) {
  // CStr keeps 15 significant digits, so 0.1 + 0.2 gives "0,3" and 2/3 gives fifteen sixes and a
  // rounded 7. From 1e15 up and below 0.0001 the text takes exponent form with a signed two-digit
  // exponent, while 0.0001 itself stays plain. -0.0 gives "0" with no sign, and there is never any
  // grouping.
  const CStrCase cases[] = {
      {u',', 403, "403"},
      {u',', 3300.6, "3300,6"},
      {u',', 0.1 + 0.2, "0,3"},  // 15 significant digits
      {u',', -1.5, "-1,5"},
      {u',', 1234567.5, "1234567,5"},  // no grouping
      {u',', 123456789012345.0, "123456789012345"},
      {u',', 1e15, "1E+15"},
      {u',', 0.0001, "0,0001"},
      {u',', 0.00001, "1E-05"},
      {u',', -0.0, "0"},
      {u',', 2.0 / 3.0, "0,666666666666667"},
      {u'.', 3300.6, "3300.6"},
      {u'.', 900.5, "900.5"},
  };
  for (const auto& c : cases) {
    Separator sep{QChar(c.separator)};
    EXPECT_EQ(vb::CStr(c.value), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(VbNumbers, CStrOfFieldValues) {
  Separator comma(u',');
  EXPECT_EQ(vb::CStr(QVariant(3300.6)), QStringLiteral("3300,6"));
  EXPECT_EQ(vb::CStr(QVariant(12)), QStringLiteral("12"));
  // A string comes back as it is, blanks kept.
  EXPECT_EQ(vb::CStr(QVariant(QStringLiteral(" as is "))), QStringLiteral(" as is "));
  // A date gives day/month/four-digit year.
  EXPECT_EQ(vb::CStr(QVariant(QDate(2010, 2, 1))), QStringLiteral("01/02/2010"));
  EXPECT_EQ(errorOf([] { vb::CStr(QVariant()); }), 94);
  // A typed null double is Null too, so it gives the same error 94 as an empty QVariant.
  EXPECT_EQ(errorOf([] { vb::CStr(QVariant(QMetaType::fromType<double>())); }), 94);  // a typed Null
  EXPECT_EQ(vb::textOr(QVariant(), QStringLiteral("-")), QStringLiteral("-"));
  // With no fallback given, a non-null value gives its CStr text.
  EXPECT_EQ(vb::textOr(QVariant(2.5)), QStringLiteral("2,5"));
  EXPECT_TRUE(vb::isNull(QVariant()));
  // An empty string is a value, not Null.
  EXPECT_FALSE(vb::isNull(QVariant(QString(""))));
}

struct FormatCase {
  char16_t separator;
  double value;
  const char* picture;
  const char* text;
};

TEST(VbFormat, Pictures) {
  // Digits beyond the picture's places all go into its first place, so 1234567890123 in twelve
  // places gives "1234 567 890 123". The value is rounded half up on its 15-significant-digit
  // text: 1.005 gives "1,01" although the double lies below 1.005. A "," in the picture turns on
  // grouping, shown with a blank under ',' and with "," under '.'. The sections are
  // positive;negative;zero, and "%" multiplies by 100. An empty picture gives the CStr text.
  const FormatCase cases[] = {
      // Blanks of the picture separate digit groups, never lead.
      {u',', 1234.5, "## ### ### ###.00", "1 234,50"},
      {u',', 1234567.891, "## ### ### ### ###.00", "1 234 567,89"},
      {u',', 12.3, "## ### ### ###.00", "12,30"},
      {u',', 0, "## ### ### ###.00", ",00"},  // "#" places print nothing without a digit
      {u',', 0.5, "## ### ### ###.00", ",50"},
      {u',', 999999999999.0, "### ### ### ###.00", "999 999 999 999,00"},
      {u',', 1234567890123.0, "### ### ### ###.00", "1234 567 890 123,00"},  // extra digits in the first place
      {u',', -1234.5, "## ### ### ###.00", "-1 234,50"},
      {u',', -0.001, "## ### ### ###.00", ",00"},  // no sign on a value shown as zero
      {u',', 1.005, "## ### ### ###.00", "1,01"},  // rounded on 15 significant digits, half up
      {u',', 2.675, "0.00", "2,68"},
      {u',', 1234.5, "### ### ### ###.##", "1 234,5"},
      {u',', 1234, "### ### ### ###.##", "1 234,"},
      {u',', 95.5, "## ###.00", "95,50"},
      {u',', 12.345, " ## ###.00", " 12,35"},  // a literal before the first place stays
      {u',', 1234, "### ###", "1 234"},
      {u',', 12, "### ###", "12"},
      {u',', 0, "### ###", ""},
      {u',', 123456, "### ###", "123 456"},
      {u',', 2.5, "0", "3"},
      {u',', 5, "00", "05"},
      {u',', 123, "00", "123"},
      {u',', 12, "0000", "0012"},
      {u',', 0, "0000", "0000"},
      {u',', 1234.5, "#,##0.00;(#,##0.00)", "1 234,50"},
      {u',', 1234567.5, "#,##0.00;(#,##0.00)", "1 234 567,50"},
      {u',', -1234.5, "#,##0.00;(#,##0.00)", "(1 234,50)"},
      {u',', 0, "#,##0.00;(#,##0.00)", "0,00"},
      {u',', 0.456, "#,##0.00;(#,##0.00)", "0,46"},
      {u',', 999.999, "#,##0.00;(#,##0.00)", "1 000,00"},
      {u',', 0, "0.00;(0.00);\"nul\"", "nul"},
      {u',', 0.256, "0.0%", "25,6%"},
      {u',', 3300.6, "", "3300,6"},
      {u'.', 1234.5, "## ### ### ###.00", "1 234.50"},
      {u'.', 0, "## ### ### ###.00", ".00"},
      {u'.', 1234567.5, "#,##0.00;(#,##0.00)", "1,234,567.50"},
      {u'.', -12.5, "#,##0.00;(#,##0.00)", "(12.50)"},
      {u'.', 85.714285, "## ###.00", "85.71"},
  };
  for (const auto& c : cases) {
    Separator sep{QChar(c.separator)};
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.text))
        << c.value << " with \"" << c.picture << "\" and '" << char(c.separator) << "'";
  }
}

TEST(VbFormat, PicturesReadBackAsTheSameNumber) {
  // Every text Format makes, ",00" and "(1 234,50)" included, must read back through IsNumeric and
  // CDbl as the same number.
  const double values[] = {0, 0.5, 12.3, 1234.5, 1234567.89, 999999999999.99, -1234.5};
  for (char16_t s : {u',', u'.'}) {
    Separator sep{QChar(s)};
    for (const char* picture : {"## ### ### ###.00", "### ### ### ###.00", "#,##0.00;(#,##0.00)"}) {
      for (double v : values) {
        const QString text = vb::Format(v, QString::fromLatin1(picture));
        ASSERT_TRUE(vb::IsNumeric(text)) << text.toStdString();
        EXPECT_DOUBLE_EQ(vb::CDbl(text), v) << text.toStdString();
      }
    }
  }
}

TEST(VbFormat, Dates) {
  const QDate d(2010, 2, 1);
  // With no picture, a date gives dd/mm/yyyy. Picture letters are read without regard to case:
  // "DD/MM/YYYY" gives the same text.
  EXPECT_EQ(vb::FormatDate(d), QStringLiteral("01/02/2010"));
  EXPECT_EQ(vb::FormatDate(d, QStringLiteral("DD/MM/YYYY")), QStringLiteral("01/02/2010"));
  EXPECT_EQ(vb::FormatDate(d, QStringLiteral("d/m/yy")), QStringLiteral("1/2/10"));
  EXPECT_EQ(vb::FormatDate(d, QStringLiteral("yyyy-mm-dd")), QStringLiteral("2010-02-01"));
  // An invalid date gives an empty text.
  EXPECT_EQ(vb::FormatDate(QDate()), QString());
}

struct DateCase {
  const char* text;
  bool valid;
};

TEST(VbDates, StrictDayMonthFourDigitYear) {
  // Only a two-digit day, a two-digit month and a four-digit year between slashes pass, with
  // blanks allowed around them. A real calendar date is needed, so 31/02 and 29/02/2011 are
  // refused. Year 0099, an unfilled "__" mask and any trailing character are refused.
  const DateCase cases[] = {
      {"01/02/2010", true},  {"29/02/2012", true},  {"31/12/1999", true},  {" 01/02/2010 ", true},
      {"31/02/2010", false}, {"29/02/2011", false}, {"__/__/____", false}, {"01/__/2010", false},
      {"1/2/2010", false},   {"01/02/10", false},   {"01/13/2010", false}, {"00/01/2010", false},
      {"01-02-2010", false}, {"", false},           {"01/02/0099", false}, {"01/02/2010x", false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(vb::IsDate(text), c.valid) << c.text;
    if (c.valid)
      EXPECT_TRUE(vb::CDate(text).isValid()) << c.text;
    else
      EXPECT_EQ(errorOf([&] { vb::CDate(text); }), 13) << c.text;
  }
  EXPECT_EQ(vb::parseDate(QStringLiteral("29/02/2012")), QDate(2012, 2, 29));
}

TEST(VbTexts, TrimRemovesBlanksOnly) {
  // Only spaces are removed: tabs, CR and LF stay, even at the ends.
  EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
  EXPECT_EQ(vb::Trim(QStringLiteral("\ta\r\n")), QStringLiteral("\ta\r\n"));
  EXPECT_EQ(vb::Trim(QStringLiteral(" \ta ")), QStringLiteral("\ta"));
  EXPECT_EQ(vb::LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
  EXPECT_EQ(vb::RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
  // A text of blanks only trims to empty.
  EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

TEST(VbTexts, LeftRightMidOnShortTexts) {
  EXPECT_EQ(vb::Left(QStringLiteral("ab"), 5), QStringLiteral("ab"));
  EXPECT_EQ(vb::Right(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
  EXPECT_EQ(vb::Right(QStringLiteral("ab"), 5), QStringLiteral("ab"));
  // Positions count from 1: Mid("abcdef", 2, 3) gives "bcd".
  EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
  EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 4), QStringLiteral("def"));
  // A start past the end gives an empty text, and a length past the end is cut short.
  EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5), QString());
  EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 2, 10), QStringLiteral("bc"));
  // A start of 0 or a negative length gives error 5 rather than an empty text.
  EXPECT_EQ(errorOf([] { vb::Mid(QStringLiteral("abc"), 0); }), 5);
  EXPECT_EQ(errorOf([] { vb::Left(QStringLiteral("abc"), -1); }), 5);
}

}  // namespace
