#include "foundation/json/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace PelPlugin::Data::Json {

namespace {

// 10^0 .. 10^19.
constexpr std::array<uint64_t, 20> kTenTo = [] {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (uint64_t& p : powers) p = std::exchange(power, power * 10);
  return powers;
}();

// "00".."99", to write two digits at once.
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The significant digits of a value d.ddd x 10^exponent, in a buffer that holds '0' past them.
struct Digits {
  char text[32];
  int count;  // without trailing zeros; at least 1
  int exponent;
};

// Puts the `pairs` two-digit groups of `value` (the last group at the end) at `out`.
void PutPairs(char* out, uint64_t value, int pairs) {
  for (int i = pairs - 1; i >= 0; --i) {
    std::memcpy(out + 2 * i, &kPairs[static_cast<size_t>(2 * (value % 100))], 2);
    value /= 100;
  }
}

// Fills `digits` from the `length` decimal digits of `value` (its first one nonzero).
void SetDigits(Digits& digits, uint64_t value, int length, int exponent) {
  std::memset(digits.text, '0', sizeof digits.text);
  if (length % 2) {
    digits.text[0] = static_cast<char>('0' + value / kTenTo[length - 1] % 10);
    PutPairs(digits.text + 1, value, length / 2);
  } else {
    PutPairs(digits.text, value, length / 2);
  }
  int count = length;
  while (count > 1 && digits.text[count - 1] == '0') --count;
  digits.count = count;
  digits.exponent = exponent;
}

// Lays out the digits of a value: plain notation when -5 < exponent < precision, else scientific.
// Copies go by fixed blocks of 16, so `p` needs kGeneralTextMax of room.
char* Layout(char* p, bool negative, const Digits& digits, int precision, WholeText whole) {
  *p = '-';
  p += negative;
  int count = digits.count, exponent = digits.exponent;
  if (exponent > -5 && exponent < precision) {
    if (exponent >= 0) {
      // The whole part; its digits past the significant ones are the buffer's zeros.
      std::memcpy(p, digits.text, 16);
      p += exponent + 1;
      if (count > exponent + 1) {
        *p++ = '.';
        std::memcpy(p, digits.text + exponent + 1, 16);
        p += count - exponent - 1;
      } else if (whole == WholeText::PointZero) {
        std::memcpy(p, ".0", 2);
        p += 2;
      }
    } else {
      std::memcpy(p, "0.0000", 6);
      p += 1 - exponent;
      std::memcpy(p, digits.text, 16);
      p += count;
    }
    return p;
  }
  *p++ = digits.text[0];
  if (count > 1) {
    *p++ = '.';
    std::memcpy(p, digits.text + 1, 16);
    p += count - 1;
  }
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  int magnitude = std::abs(exponent);
  if (magnitude >= 100) {
    *p++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  std::memcpy(p, &kPairs[static_cast<size_t>(2 * magnitude)], 2);
  return p + 2;
}

// Seven significant digits of a float, by double arithmetic: the float is exact as a double, and
// its product with the double nearest a power of ten is within 3e-16 of the true scaled value,
// relatively, so within 3e-9 once scaled to seven digits. Gives false next to a rounding tie; the
// exact method then decides.
bool QuickFloatDigits(float value, Digits& digits) {
  // 10^-45 .. 10^54: the powers a float's digits and scale need (its magnitude is from 1.4e-45 to
  // 3.5e38, so its decimal exponent from -45 to 38).
  static constexpr int kLowest = -45;
  static constexpr double kPowers[] = {
      1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31,
      1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16,
      1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,
      1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,
      1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,
      1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,  1e44,
      1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54};
  auto power = [](int exponent) { return kPowers[exponent - kLowest]; };
  double magnitude = std::fabs(static_cast<double>(value));
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int binary = static_cast<int>(bits >> 52) - 1023;  // magnitude = 1.x * 2^binary, -149 <= binary <= 127
  // floor(log10(2^binary)) exactly over that range: floor(log10(magnitude)) or one less, which a
  // comparison with the next power decides before the multiplication.
  int decimal = (binary * 1233) >> 12;
  decimal += magnitude >= power(decimal + 1);
  double scaled = magnitude * power(6 - decimal);
  if (scaled < 1e6 || scaled >= 1e7) return false;
  auto whole = static_cast<uint32_t>(scaled);
  double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-6) return false;
  uint32_t rounded = whole + (fraction > 0.5 ? 1u : 0u);
  if (rounded == 10000000u) {
    rounded = 1000000u;
    ++decimal;
  }
  SetDigits(digits, rounded, 7, decimal);
  return true;
}

// Fifteen significant digits of a double by exact integer arithmetic: for 1e-8 <= |value| < 1e15 the
// value times 10^(14 - exponent) is a 128-bit product shifted right, and the bits shifted out give
// the rounding exactly. Gives false on an exact tie (the rounding rule then is the exact method's)
// or out of that range.
bool QuickDoubleDigits(double value, Digits& digits) {
  double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-8 && magnitude < 1e15)) return false;
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int biased = static_cast<int>(bits >> 52);
  uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  int shift = 1075 - biased;                     // value = mantissa / 2^shift, 3 <= shift <= 79 in this range
  int decimal = ((biased - 1023) * 1233) >> 12;  // floor(log10(value)), may be one low
  __extension__ typedef unsigned __int128 Wide;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int scale = 14 - decimal;
    // 10^22 * 2^53 < 2^127: the product fits.
    if (scale < 0 || scale > 22) return false;
    Wide power = scale < 20 ? Wide{kTenTo[scale]} : Wide{kTenTo[19]} * kTenTo[scale - 19];
    Wide product = power * mantissa;
    auto whole = static_cast<uint64_t>(product >> shift);
    if (whole >= 1000000000000000ULL) {
      ++decimal;
      continue;
    }
    if (whole < 100000000000000ULL) return false;  // an estimate one high: the exact method decides
    Wide rest = product & ((Wide{1} << shift) - 1);
    Wide half = Wide{1} << (shift - 1);
    if (rest == half) return false;
    uint64_t rounded = whole + (rest > half ? 1 : 0);
    if (rounded == 1000000000000000ULL) {
      rounded = 100000000000000ULL;
      ++decimal;
    }
    SetDigits(digits, rounded, 15, decimal);
    return true;
  }
  return false;
}

// Fifteen significant digits of a normal double outside that range, by extended arithmetic where
// long double has a 64-bit significand: 10^s as an exact power below 10^27 times the long double
// nearest 10^27q, and its product with the value, are within 2e-19 of the truth, relatively, so
// within 2e-4 once scaled to fifteen digits. Gives false within 1e-3 of a rounding tie, and where
// long double is not that wide; the exact method then decides.
bool WideDoubleDigits(double value, Digits& digits) {
  if constexpr (std::numeric_limits<long double>::digits < 64) {
    return false;
  } else {
    static constexpr int kLowestGroup = -11;
    static constexpr long double kGroups[] = {1e-297L, 1e-270L, 1e-243L, 1e-216L, 1e-189L, 1e-162L,
                                              1e-135L, 1e-108L, 1e-81L,  1e-54L,  1e-27L,  1e0L,
                                              1e27L,   1e54L,   1e81L,   1e108L,  1e135L,  1e162L,
                                              1e189L,  1e216L,  1e243L,  1e270L,  1e297L,  1e324L};
    static constexpr std::array<long double, 27> kExact = [] {
      std::array<long double, 27> powers{};
      long double power = 1;
      for (long double& p : powers) p = std::exchange(power, power * 10);
      return powers;
    }();
    double magnitude = std::fabs(value);
    uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    int biased = static_cast<int>(bits >> 52);
    if (biased == 0) return false;                 // subnormal
    int decimal = ((biased - 1023) * 1233) >> 12;  // floor(log10(magnitude)), or one off
    auto scale = [&](int shift) {
      int group = shift >= 0 ? shift / 27 : -((26 - shift) / 27);
      int index = group - kLowestGroup;
      if (index < 0 || index >= static_cast<int>(std::size(kGroups))) return 0.0L;
      return static_cast<long double>(magnitude) * kGroups[index] *
             kExact[static_cast<size_t>(shift - 27 * group)];
    };
    long double scaled = scale(14 - decimal);
    if (scaled >= 1e15L) {
      scaled = scale(14 - ++decimal);
    } else if (scaled < 1e14L) {
      scaled = scale(14 - --decimal);
    }
    if (!(scaled >= 1e14L && scaled < 1e15L)) return false;
    auto whole = static_cast<uint64_t>(scaled);
    long double fraction = scaled - static_cast<long double>(whole);
    if (std::fabs(fraction - 0.5L) < 1e-3L) return false;
    uint64_t rounded = whole + (fraction > 0.5L ? 1 : 0);
    if (rounded == 1000000000000000ULL) {
      rounded = 100000000000000ULL;
      ++decimal;
    }
    SetDigits(digits, rounded, 15, decimal);
    return true;
  }
}

template <class T>
char* Write(char* out, T value, int precision, WholeText whole) {
  auto put = [&out](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  };
  if (std::isnan(value)) return put("NaN");
  if (std::isinf(value)) return put(value < 0 ? "-Infinity" : "Infinity");
  if (value == 0) {
    std::string_view zero = whole == WholeText::PointZero ? "-0.0" : "-0";
    return put(std::signbit(value) ? zero : zero.substr(1));
  }
  Digits digits;
  bool quick;
  if constexpr (std::is_same_v<T, float>)
    quick = QuickFloatDigits(value, digits);
  else
    quick = QuickDoubleDigits(value, digits) || WideDoubleDigits(value, digits);
  if (quick) return Layout(out, value < 0, digits, precision, whole);
  // Correctly rounded digits of the exact binary value: "d.ddddddde+XX".
  char sci[48];
  auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, precision - 1);
  const char* p = sci;
  bool negative = *p == '-';
  if (negative) ++p;
  std::memset(digits.text, '0', sizeof digits.text);
  int count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits.text[count++] = *p;
  }
  while (count > 1 && digits.text[count - 1] == '0') --count;
  digits.count = count;
  std::from_chars(p + 1 + (p[1] == '+'), result.ptr, digits.exponent);
  return Layout(out, negative, digits, precision, whole);
}

}  // namespace

char* WriteGeneral(char* out, float value, WholeText whole) {
  return Write(out, value, 7, whole);
}
char* WriteGeneral(char* out, double value, WholeText whole) {
  return Write(out, value, 15, whole);
}

void AppendGeneral(std::string& out, float value) {
  char text[kGeneralTextMax];
  out.append(text, static_cast<size_t>(WriteGeneral(text, value) - text));
}
void AppendGeneral(std::string& out, double value) {
  char text[kGeneralTextMax];
  out.append(text, static_cast<size_t>(WriteGeneral(text, value) - text));
}

}  // namespace PelPlugin::Data::Json
