/*
 * Checks how SplitNumber breaks number text into sign, mantissa and exponent, and how QuickFloat
 * turns those parts into a float or gives no value. One test sends seeded random decimals through
 * both and compares the result with std::from_chars; the other holds the split itself against
 * fixed rows.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

#include "foundation/json/NumberText.h"

namespace PelPlugin::Data::Json {
namespace {

// The quick path must give the correctly rounded float whenever it gives one; long mantissas go
// through the eight-digit steps, so lengths around 8, 16 and 19 digits matter most.
TEST(JsonNumberText, QuickFloatIsCorrectlyRounded) {
  std::mt19937_64 random(7);
  int quick = 0;
  for (int i = 0; i < 200000; ++i) {
    int whole_digits = static_cast<int>(random() % 6);
    int fraction_digits = 1 + static_cast<int>(random() % 20);
    std::string text = random() % 2 ? "-" : "";
    // The first digit is 1 to 9, so a whole part of several digits has no leading zero.
    text += whole_digits == 0 ? "0" : std::to_string(1 + random() % 9);
    for (int d = 1; d < whole_digits; ++d) text += static_cast<char>('0' + random() % 10);
    text += '.';
    for (int d = 0; d < fraction_digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);

    float expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    std::optional<float> got = QuickFloat(SplitNumber(text));
    // Giving no value is allowed; the count at the end catches a quick path that declines too
    // often.
    if (!got) continue;
    ++quick;
    ASSERT_EQ(*got, expected) << text;
  }
  EXPECT_GT(quick, 150000);  // the quick path takes nearly all of them
}

TEST(JsonNumberText, SplitNumberTable) {
  struct Case {
    const char* text;
    bool negative;
    bool exact;
    int digits;
    uint64_t mantissa;
    int64_t exponent;
  };
  // The value is mantissa times ten to the exponent: 9.87654321e-5 has eight fraction digits, so
  // the exponent is -5 - 8 = -13. Leading zeros are not counted, and at most 19 digits are kept: a
  // dropped 0 raises the exponent and stays exact, a dropped 1 clears exact.
  const Case cases[] = {
      {"0", false, true, 0, 0, 0},
      {"-0.000", true, true, 0, 0, -3},
      {"12345678", false, true, 8, 12345678, 0},
      {"123456789012345678", false, true, 18, 123456789012345678ULL, 0},
      {"12345678901234567890", false, true, 19, 1234567890123456789ULL, 1},
      {"12345678901234567891", false, false, 19, 1234567890123456789ULL, 1},
      {"0.00012345678901234", false, true, 14, 12345678901234ULL, -17},
      {"-139.99647366196132", true, true, 17, 13999647366196132ULL, -14},
      {"1.2345678901234567890123", false, false, 19, 1234567890123456789ULL, -18},
      {"9.87654321e-5", false, true, 9, 987654321, -13},
  };
  for (const Case& c : cases) {
    DecimalParts parts = SplitNumber(c.text);
    EXPECT_EQ(parts.negative, c.negative) << c.text;
    EXPECT_EQ(parts.exact, c.exact) << c.text;
    EXPECT_EQ(parts.digits, c.digits) << c.text;
    EXPECT_EQ(parts.mantissa, c.mantissa) << c.text;
    EXPECT_EQ(parts.exponent, c.exponent) << c.text;
  }
}

}  // namespace
}  // namespace PelPlugin::Data::Json
