/*
 * Runs tables of composite format strings through Format and compares the text or the error that
 * comes back. The success tables go through Ok, which also reports any error the formatter gave;
 * the failure table calls Format directly, since it needs both halves of the result. Number cases
 * carry two expected texts, one shared by the five named cultures and one for a made-up culture
 * whose separators and minus sign differ, so a hard-coded '.', ',' or '-' shows up as a mismatch.
 */
#include "foundation/localization/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace PelPlugin::Localization {
namespace {

// EXPECT_TRUE doesn't stop the test, so on failure the text is still returned and the caller's
// comparison fails as well, with the format and error already printed.
std::string Ok(const CultureInfo& culture, std::string_view format, std::vector<FormatArg> args) {
  FormatResult result = Format(culture, format, args);
  EXPECT_TRUE(result.ok()) << format << ": " << result.error;
  return result.text;
}

// A culture that writes numbers unlike the game's five, to show which separators come from where.
CultureInfo Continental() {
  // Fields not set here keep the defaults of CultureInfo. The minus sign takes three bytes in
  // UTF-8, so code that treats a sign as one char would fail with this culture.
  CultureInfo culture;
  culture.name = "test-EU";
  culture.decimalSeparator = ",";
  culture.groupSeparator = ".";
  culture.negativeSign = "\xE2\x88\x92";  // −
  return culture;
}

TEST(CompositeFormatTest, ItemsBracesAndArguments) {
  const CultureInfo& c = CultureInfo::EnUs();
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
  };
  // Doubled braces are read from the left: in "{{{0}}}" the first two give a literal '{', then {0}
  // is the item and the last two give '}'. Inside an item the same rule makes "{0:{{00}}}" the
  // number format "{00}", hence "{05}". Alignment comes after the number format: 7 becomes "07"
  // and is then padded to width 4. A width smaller than the text cuts nothing off.
  const Case cases[] = {
      {"{0}", {5}, "5"},
      {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
      {"{0} beats {1} seconds", {std::string("Max"), 17}, "Max beats 17 seconds"},
      {"{{0}} is {0}", {7}, "{0} is 7"},
      {"}}{{", {1}, "}{"},
      {"{{{0}}}", {3}, "{3}"},
      {"no marks", {1}, "no marks"},
      {"{0}", {true}, "True"},
      {"{0:00}", {"text"}, "text"},  // a text ignores the number format
      {"{0}", {'x'}, "x"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"[{0,3}]", {12345}, "[12345]"},
      {"[{0,4}]", {"日本"}, "[  日本]"},  // width in characters, not bytes
      {"[{0 , 4:00}]", {7}, "[  07]"},
      {"{0:{{00}}}", {5}, "{05}"},
      {"{0}{1}{2}{3}", {1, 2u, 3.5, 4.25f}, "123.54.25"},
      {"{0}", {static_cast<uint64_t>(18446744073709551615ull)}, "18446744073709551615"},
      {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
  };
  for (const Case& k : cases) EXPECT_EQ(Ok(c, k.format, k.args), k.expected) << k.format;
}

TEST(CompositeFormatTest, NumberFormatsInEveryCulture) {
  struct Case {
    const char* format;
    FormatArg arg;
    const char* game;         // zh-CN, zh-TW, en-US, ja-JP and ko-KR all write this
    const char* continental;  // the same with ',' decimals, '.' groups and '−'
  };
  // Without a format, or with G, plain notation holds while the decimal exponent is at least -4
  // and below the digit count. 12345 under G3 has exponent 4, so it becomes 1.23E+04; 0.0001 stays
  // plain and 1e-5 does not. In custom formats digits fill the places from the right, so 12345 in
  // "000-00" gives 123-45. Rounding comes before grouping: 999.995 under N2 carries into a fourth
  // digit and gains a separator. The minus sign of an exponent follows the culture, while the one
  // before infinity stays ASCII.
  const Case cases[] = {
      // The best time: minutes and seconds with at least two digits each.
      {"{0:00}", 5, "05", "05"},
      {"{0:00}", 0, "00", "00"},
      {"{0:00}", 123, "123", "123"},
      {"{0:00}", -5, "-05",
       "\xE2\x88\x92"
       "05"},
      {"{0:000}", 7.5, "008", "008"},  // half away from zero
      {"{0:0.00}", 3.14159, "3.14", "3,14"},
      {"{0:0.##}", 2.5, "2.5", "2,5"},
      {"{0:0.##}", 2.0, "2", "2"},
      {"{0:#.#}", 0.25, ".3", ",3"},
      {"{0:#}", 0, "", ""},
      {"{0:#,##0}", 1234567, "1,234,567", "1.234.567"},
      {"{0:#,##0.0}", -1234.56, "-1,234.6",
       "\xE2\x88\x92"
       "1.234,6"},
      {"{0:000-00}", 12345, "123-45", "123-45"},
      {"{0:0 s}", 12, "12 s", "12 s"},
      {"{0:0'.'0}", 12, "1.2", "1.2"},  // a quoted point is a literal
      {"{0:D}", 42, "42", "42"},
      {"{0:D4}", -42, "-0042",
       "\xE2\x88\x92"
       "0042"},
      {"{0:d2}", 7u, "07", "07"},
      {"{0:F}", 2, "2.00", "2,00"},
      {"{0:F2}", 1.005, "1.00", "1,00"},  // 1.005 is a little below 1.005 as a double
      {"{0:F2}", 0.125, "0.13", "0,13"},  // an exact half rounds away from zero
      {"{0:F1}", -0.25, "-0.3",
       "\xE2\x88\x92"
       "0,3"},
      {"{0:F0}", 2.5, "3", "3"},
      {"{0:F2}", -0.001, "0.00", "0,00"},  // no sign on a value that rounds to zero
      {"{0:F3}", 1234567.0, "1234567.000", "1234567,000"},
      {"{0:N0}", 1234567, "1,234,567", "1.234.567"},
      {"{0:N}", 1234.5, "1,234.50", "1.234,50"},
      {"{0:N2}", 999.995, "1,000.00", "1.000,00"},
      {"{0:N1}", 12, "12.0", "12,0"},
      {"{0}", 0.1f + 0.2f, "0.3", "0,3"},  // a float shows 7 significant digits
      {"{0}", 0.1 + 0.2, "0.3", "0,3"},    // a double 15
      {"{0}", 1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {"{0}", 1.5e20, "1.5E+20", "1,5E+20"},
      {"{0}", 1e-5, "1E-05",
       "1E\xE2\x88\x92"
       "05"},
      {"{0}", 0.0001, "0.0001", "0,0001"},
      {"{0}", 1e7f, "1E+07", "1E+07"},
      {"{0}", 123456.7f, "123456.7", "123456,7"},
      {"{0}", -0.0, "0", "0"},
      {"{0:G3}", 12345, "1.23E+04", "1,23E+04"},
      {"{0:g2}", 0.000012345, "1.2e-05",
       "1,2e\xE2\x88\x92"
       "05"},
      {"{0:G}", 2.50, "2.5", "2,5"},
      {"{0}", std::nan(""), "NaN", "NaN"},
      {"{0:F2}", -std::numeric_limits<double>::infinity(), "-\xE2\x88\x9E", "-\xE2\x88\x9E"},
  };
  const CultureInfo continental = Continental();
  for (const char* name : {"zh-CN", "zh-TW", "en-US", "ja-JP", "ko-KR"}) {
    const CultureInfo& culture = CultureInfo::Get(name);
    // Get answers an unknown name with en-US, whose output would satisfy the whole table, so
    // without this check a culture that isn't there would pass unnoticed.
    ASSERT_EQ(culture.name, name);
    for (const Case& k : cases) EXPECT_EQ(Ok(culture, k.format, {k.arg}), k.game) << name << " " << k.format;
  }
  // The made-up culture is handed over directly, because Get couldn't look it up by name.
  for (const Case& k : cases) EXPECT_EQ(Ok(continental, k.format, {k.arg}), k.continental) << k.format;
}

TEST(CompositeFormatTest, UnknownCultureIsEnUs) {
  EXPECT_EQ(CultureInfo::Get("fr-FR").name, "en-US");
}

TEST(CompositeFormatTest, BadFormatsGiveAnErrorAndNoText) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* reason;  // part of the error
  };
  // Argument numbers count from zero, so "{1}" with a single argument is already out of range. A
  // comma between digit places asks for grouping, but one after the last digit place, as in "0,"
  // or "#,##0, x", would mean scaling and is refused.
  const Case cases[] = {
      {"{0", {1}, "not closed"},
      {"{0:00", {1}, "not closed"},
      {"}", {1}, "'}'"},
      {"a } b", {1}, "'}'"},
      {"{", {1}, "argument number"},
      {"{}", {1}, "argument number"},
      {"{x}", {1}, "argument number"},
      {"{-1}", {1}, "argument number"},
      {"{1}", {1}, "argument 1 missing"},
      {"{0}", {}, "argument 0 missing"},
      {"{99999999999}", {1}, "too large"},
      {"{0,}", {1}, "alignment"},
      {"{0,x}", {1}, "alignment"},
      {"{0 x}", {1}, "not closed"},
      {"{0:a{b}", {1}, "'{'"},
      {"{0:X}", {1}, "not supported"},
      {"{0:P}", {0.5}, "not supported"},
      {"{0:D2}", {1.5}, "needs an integer"},
      {"{0:F100}", {1.5}, "above 99"},
      {"{0:0;(0)}", {-1}, "';'"},
      {"{0:0%}", {1}, "'%'"},
      {"{0:0.0E+0}", {1.5}, "exponent"},
      {"{0:0,}", {1500}, "scaling"},
      {"{0:#,##0, x}", {1500}, "scaling"},
      {"{0:F999999999}", {1.5}, "above 99"},
      {"{0:'0}", {1}, "quote"},
      {"{0:0\\}", {1}, "escape"},
      {"{0:#,#-#}", {1500}, "grouping"},
  };
  for (const Case& k : cases) {
    FormatResult result = Format(CultureInfo::EnUs(), k.format, k.args);
    EXPECT_FALSE(result.ok()) << k.format;
    // Text produced before the fault must be dropped too: "a } b" has read "a " by the time it
    // meets the stray brace.
    EXPECT_EQ(result.text, "") << k.format;
    EXPECT_NE(result.error.find(k.reason), std::string::npos) << k.format << ": " << result.error;
  }
}

}  // namespace
}  // namespace PelPlugin::Localization
