#include "foundation/json/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace PelPlugin::Data::Json {

namespace {

// Lays out the significant digits `digits` (no trailing zeros) of a value d.ddd x 10^exponent.
char* Layout(char* p, bool negative, const char* digits, int count, int exponent, int precision) {
  if (negative) *p++ = '-';
  if (exponent > -5 && exponent < precision) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) *p++ = i < count ? digits[i] : '0';
      if (count > exponent + 1) {
        *p++ = '.';
        for (int i = exponent + 1; i < count; ++i) *p++ = digits[i];
      }
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int i = -1; i > exponent; --i) *p++ = '0';
      for (int i = 0; i < count; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    int magnitude = std::abs(exponent);
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, p + 3, magnitude).ptr;
  }
  return p;
}

// Seven significant digits of a float, by double arithmetic: the float is exact as a double, and
// scaling by an exact power of ten rounds once, so the scaled value is within 1e-8 of the truth.
// Gives false next to a rounding tie, or far out of range; the exact method then decides.
bool QuickFloatDigits(float value, char* digits, int& count, int& exponent) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude < 1e-15 || magnitude >= 1e28) return false;
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int binary = static_cast<int>((bits >> 23) & 0xFF) - 127;  // value = 1.x * 2^binary (normal floats)
  int decimal = (binary * 1233) >> 12;                       // floor(log10(2^binary)), may be one low
  double scaled = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int shift = 6 - decimal;
    if (shift > 22 || shift < -22) return false;
    scaled = shift >= 0 ? magnitude * kPowers[shift] : magnitude / kPowers[-shift];
    if (scaled < 1e6) {
      --decimal;
    } else if (scaled >= 1e7) {
      ++decimal;
    } else {
      break;
    }
  }
  if (scaled < 1e6 || scaled >= 1e7) return false;
  auto whole = static_cast<uint32_t>(scaled);
  double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-6) return false;
  uint32_t rounded = whole + (fraction > 0.5 ? 1u : 0u);
  if (rounded == 10000000u) {
    rounded = 1000000u;
    ++decimal;
  }
  for (int i = 6; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + rounded % 10);
    rounded /= 10;
  }
  count = 7;
  while (count > 1 && digits[count - 1] == '0') --count;
  exponent = decimal;
  return true;
}

// Fifteen significant digits of a double by exact integer arithmetic: for 1e-8 <= |value| < 1e15 the
// value times 10^(14 - exponent) is a 128-bit product shifted right, and the bits shifted out give
// the rounding exactly. Gives false on an exact tie (the rounding rule then is the exact method's)
// or out of that range.
bool QuickDoubleDigits(double value, char* digits, int& count, int& exponent) {
  static constexpr uint64_t kPowers[] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL,
                                         10000000000000000000ULL};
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
    Wide power = scale < 20 ? Wide{kPowers[scale]} : Wide{kPowers[19]} * kPowers[scale - 19];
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
    for (int i = 14; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + rounded % 10);
      rounded /= 10;
    }
    count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;
    exponent = decimal;
    return true;
  }
  return false;
}

template <class T>
char* Write(char* out, T value, int precision) {
  auto put = [&out](const char* text) {
    size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
  };
  if (std::isnan(value)) return put("NaN");
  if (std::isinf(value)) return put(value < 0 ? "-Infinity" : "Infinity");
  if (value == 0) return put(std::signbit(value) ? "-0" : "0");
  if constexpr (std::is_same_v<T, float>) {
    char quick[8];
    int count = 0, exponent = 0;
    if (QuickFloatDigits(value, quick, count, exponent))
      return Layout(out, value < 0, quick, count, exponent, precision);
  } else {
    char quick[16];
    int count = 0, exponent = 0;
    if (QuickDoubleDigits(value, quick, count, exponent))
      return Layout(out, value < 0, quick, count, exponent, precision);
  }
  // Correctly rounded digits of the exact binary value: "d.ddddddde+XX".
  char sci[48];
  auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, precision - 1);
  const char* p = sci;
  bool negative = *p == '-';
  if (negative) ++p;
  char digits[24];
  int count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  return Layout(out, negative, digits, count, exponent, precision);
}

}  // namespace

char* WriteGeneral(char* out, float value) {
  return Write(out, value, 7);
}
char* WriteGeneral(char* out, double value) {
  return Write(out, value, 15);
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
