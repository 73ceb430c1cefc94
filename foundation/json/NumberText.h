#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace PelPlugin::Data::Json {

// The parts of a JSON number text that the scanner has already checked: value = ±mantissa x 10^exponent.
struct DecimalParts {
  bool negative = false;
  bool fraction = false;  // has '.', 'e' or 'E'
  bool exact = true;      // the mantissa holds every significant digit (at most 19)
  int digits = 0;         // significant digits in the mantissa
  uint64_t mantissa = 0;
  int64_t exponent = 0;
};

// Both are inline: they run for every number a document holds, and the parts then stay in
// registers.
inline DecimalParts SplitNumber(std::string_view text);
// Reads the number that starts at p and stops at `end` or at the first character that cannot
// continue it, which it returns; `well_formed` tells whether the text read is a complete number.
// The scanner reads a number and its parts in this one pass.
inline const char* ScanDecimal(const char* p, const char* end, DecimalParts& parts, bool& well_formed);

// The float nearest to the number when it can be told quickly and surely (normal float range,
// moderate exponents, not next to a rounding tie); otherwise no value, and the caller parses fully.
inline std::optional<float> QuickFloat(const DecimalParts& parts);

namespace number_text {

// The value of eight digit values (0-9, one a byte), the first in the lowest byte.
inline uint32_t EightDigitValuesValue(uint64_t word) {
  word = word * 10 + (word >> 8);
  word = (((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
  return static_cast<uint32_t>(word);
}

// Up to eight digits at once: long mantissas (coordinates have 15-17 digits) dominate number
// parsing. Reads the eight bytes at p (all of which must be there) and gives how many of them
// are digits before the first other character, with their value.
inline int LeadingDigits(const char* p, uint32_t& value) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  // A byte is a digit when its high half is 3 and its low half stays below 10 with 6 added. (A
  // carry out of a byte only comes from one that is no digit, and only changes later bytes.)
  uint64_t other = ((word & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL) |
                   (((word + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL);
  int count = other == 0 ? 8 : __builtin_ctzll(other) / 8;
  // The digits' values moved to the top, zeros below them: the same value in eight digits. (A
  // borrow out of the subtraction, like the carry above, only reaches bytes shifted out.)
  uint64_t digits = word - 0x3030303030303030ULL;
  value = count == 0 ? 0 : EightDigitValuesValue(digits << (64 - 8 * count));
  return count;
}

inline constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace number_text

inline const char* ScanDecimal(const char* p, const char* end, DecimalParts& parts, bool& well_formed) {
  parts = DecimalParts();
  well_formed = true;
  if (p < end && *p == '-') {
    parts.negative = true;
    ++p;
  }
  auto take = [&](char c) {
    if (parts.digits == 0 && c == '0') return false;  // leading zero: not significant
    if (parts.digits < 19) {
      parts.mantissa = parts.mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++parts.digits;
      return false;
    }
    if (c != '0') parts.exact = false;
    return true;  // dropped: the value's scale grows by one digit
  };
  // Once a significant digit is in, runs of up to eight digits that still fit the mantissa go in
  // at once; the count taken, or 0.
  auto take_run = [&]() -> int {
    if (parts.digits == 0 || end - p < 8) return 0;
    uint32_t value;
    int count = number_text::LeadingDigits(p, value);
    if (count == 0 || parts.digits + count > 19) return 0;
    parts.mantissa = parts.mantissa * number_text::kPowersOfTen[count] + value;
    parts.digits += count;
    p += count;
    return count;
  };
  auto is_digit = [&] { return p < end && *p >= '0' && *p <= '9'; };
  if (p < end && *p == '0') {
    ++p;  // a leading zero stands alone
  } else {
    well_formed = is_digit();
    while (is_digit()) {
      if (take_run()) continue;
      if (take(*p)) ++parts.exponent;
      ++p;
    }
  }
  if (p < end && *p == '.') {
    parts.fraction = true;
    ++p;
    well_formed = well_formed && is_digit();
    while (is_digit()) {
      if (int count = take_run()) {
        parts.exponent -= count;
        continue;
      }
      // Zeros before the first significant digit still shift the scale.
      if (!take(*p)) --parts.exponent;
      ++p;
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    parts.fraction = true;
    ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    well_formed = well_formed && is_digit();
    int64_t exponent = 0;
    for (; is_digit(); ++p)
      if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
    parts.exponent += negative ? -exponent : exponent;
  }
  return p;
}

inline DecimalParts SplitNumber(std::string_view text) {
  DecimalParts parts;
  bool well_formed;
  ScanDecimal(text.data(), text.data() + text.size(), parts, well_formed);
  return parts;
}

inline std::optional<float> QuickFloat(const DecimalParts& parts) {
  if (!parts.exact) return std::nullopt;
  if (parts.mantissa == 0) return parts.negative ? -0.0f : 0.0f;
  if (parts.exponent < -22 || parts.exponent > 22) return std::nullopt;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  static constexpr double kInversePowers[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                              1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                              1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
  // Powers of ten up to 1e22 are exact doubles and their inverses are within half an ulp, so this
  // is within about two double ulps of the value (a multiplication is much cheaper than a division).
  double value = static_cast<double>(parts.mantissa);
  value = parts.exponent < 0 ? value * kInversePowers[-parts.exponent] : value * kPowers[parts.exponent];
  if (value > FLT_MAX || value < FLT_MIN) return std::nullopt;
  // The 29 low mantissa bits are what rounding to float drops; next to the half-way pattern the
  // approximation could round the wrong way.
  auto dropped = static_cast<int64_t>(std::bit_cast<uint64_t>(value) & ((uint64_t{1} << 29) - 1));
  if (dropped - (int64_t{1} << 28) <= 16 && (int64_t{1} << 28) - dropped <= 16) return std::nullopt;
  float result = static_cast<float>(value);
  return parts.negative ? -result : result;
}

}  // namespace PelPlugin::Data::Json
