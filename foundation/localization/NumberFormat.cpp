/*
 * Turns a number and a format text into digits written for a culture. AppendFormattedNumber first
 * settles whether the format is a standard letter or a custom pattern and refuses unsupported ones
 * before it writes anything. The magnitude then becomes a Decimal, which is rounded in decimal
 * digits and written by General, Fixed, Custom or, for D, straight from its integer digits. The
 * sign travels apart from the magnitude through all of this and is put in front at the very end,
 * once it is known whether the rounded value is still different from zero.
 */
#include "foundation/localization/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace PelPlugin::Localization {
namespace {

constexpr int kMaxPrecision = 99;

// A non-negative decimal: value = 0.d1 d2 d3 ... × 10^point, with no leading or trailing zero
// digits; no digits at all is zero. Doubles are converted exactly, so every rounding below works
// on the true value of the number.
struct Decimal {
  // Most significant digit first: 1200 is "12" with point 4, and 0.05 is "5" with point -1.
  std::string digits;
  int point = 0;

  bool IsZero() const { return digits.empty(); }
  // Positions outside the stored digits read as zero on both sides, which supplies the trimmed
  // zeros of 1200 as well as the zero after the point in 0.05.
  char DigitAt(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
  }
  // Dropping trailing zeros leaves `point` valid, because it counts from the front. Zero gets
  // point 0, so it has a single form.
  void Trim() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) point = 0;
  }
};

Decimal FromInteger(uint64_t value) {
  Decimal d;
  if (value == 0) return d;
  d.digits = std::to_string(value);
  d.point = static_cast<int>(d.digits.size());
  d.Trim();
  return d;
}

// Needs a finite value that is not negative: the parsing relies on the 'e' of scientific notation,
// which the text of infinity or NaN does not have.
Decimal FromReal(double value) {
  Decimal d;
  if (value == 0) return d;
  // The exact decimal expansion of a double has at most 767 significant digits.
  char buffer[1100];
  // Asking for 1000 decimals, more than a double can have, means that nothing is rounded here; the
  // surplus is zeros that Trim removes.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1000);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  d.digits.push_back(text[0]);
  // Index 1 holds the decimal point, so the remaining digits start at 2 and end before the 'e'.
  if (e > 2) d.digits.append(text.substr(2, e - 2));
  int exponent = 0;
  std::string_view exp = text.substr(e + 1);
  // std::from_chars accepts a minus sign but no plus sign.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  // Scientific notation has one digit before the point and Decimal has none, so 1.5e+00 becomes
  // "15" with point 1.
  d.point = exponent + 1;
  d.Trim();
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundToDigits(Decimal& d, int keep) {
  if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
  // The first digit lies at least one place below the rounding position, so the value is under
  // half a unit: 0.0004 to two decimals has keep -1 and becomes zero. A keep of 0 must go on,
  // since 0.006 still rounds up to 0.01.
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    // The carry ran past the front, because every kept digit was a nine or none was kept. 9.96 to
    // two digits goes from "99" to "00" to "100" with point 2, which Trim shortens to "1", the
    // value 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  d.Trim();
}

// `point` is the number of digits before the decimal point, so the sum is the count of digits to
// keep: 1.25 to one decimal keeps 2 and gives 1.3.
void RoundToDecimals(Decimal& d, int decimals) {
  RoundToDigits(d, d.point + decimals);
}

// The digits before the point, empty for a value below one.
std::string IntegerDigits(const Decimal& d) {
  std::string out;
  for (int i = 0; i < d.point; ++i) out.push_back(d.DigitAt(i));
  return out;
}

// The digits after the point as far as they are not zero.
std::string FractionDigits(const Decimal& d) {
  std::string out;
  // A negative point starts the loop before the stored digits, which yields the leading zeros:
  // 0.05 gives "05".
  for (int i = d.point; i < static_cast<int>(d.digits.size()); ++i) out.push_back(d.DigitAt(i));
  return out;
}

std::string Grouped(const std::string& digits, const CultureInfo& culture) {
  if (culture.groupSize <= 0) return digits;
  std::string out;
  const size_t size = digits.size();
  const size_t group = static_cast<size_t>(culture.groupSize);
  for (size_t i = 0; i < size; ++i) {
    // Counts the digits still to come, so groups line up from the right: "1234567" in threes gets
    // separators before the 2 and the 5. The test on i prevents one in front of "123".
    if (i > 0 && (size - i) % group == 0) out += culture.groupSeparator;
    out.push_back(digits[i]);
  }
  return out;
}

// Writes the digits as they stand and cuts off the rest, so the caller must have rounded `d` to
// `decimals` already.
std::string Fixed(const Decimal& d, int decimals, bool group, const CultureInfo& culture) {
  std::string integer = IntegerDigits(d);
  if (integer.empty()) integer = "0";
  std::string out = group ? Grouped(integer, culture) : integer;
  if (decimals > 0) {
    out += culture.decimalSeparator;
    for (int i = 0; i < decimals; ++i) out.push_back(d.DigitAt(d.point + i));
  }
  return out;
}

std::string General(Decimal d, int precision, bool lowerCase, const CultureInfo& culture) {
  RoundToDigits(d, precision);
  if (d.IsZero()) return "0";
  const int exponent = d.point - 1;
  std::string out;
  // Decided after rounding, since a carry can raise the exponent: 999.9 to three digits becomes
  // 1000, exponent 3, and is written "1E+03". At the lower end 0.0001 stays plain and 0.00001
  // becomes "1E-05".
  if (exponent > -5 && exponent < precision) {
    std::string integer = IntegerDigits(d);
    out = integer.empty() ? "0" : integer;
    if (static_cast<int>(d.digits.size()) > d.point) {
      out += culture.decimalSeparator;
      out += FractionDigits(d);
    }
    return out;
  }
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out += culture.decimalSeparator;
    out.append(d.digits, 1);
  }
  out.push_back(lowerCase ? 'e' : 'E');
  out += exponent < 0 ? culture.negativeSign : std::string("+");
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  // The exponent is written with at least two digits.
  if (magnitude.size() < 2) out.push_back('0');
  out += magnitude;
  return out;
}

// "F2" and the like: a letter and a precision of up to nine digits. Anything else is a custom
// pattern.
bool ParseStandard(std::string_view spec, char& letter, int& precision, bool& hasPrecision) {
  // Nine digits cannot overflow an int, so the precision is read without a check here and the
  // limit of 99 is applied by the caller.
  if (spec.empty() || spec.size() > 10) return false;
  const char c = spec[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  for (size_t i = 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9') return false;
  }
  letter = c;
  hasPrecision = spec.size() > 1;
  precision = 0;
  for (size_t i = 1; i < spec.size(); ++i) precision = precision * 10 + (spec[i] - '0');
  return true;
}

// One piece of a custom pattern: either a single digit position or a run of literal text.
struct PatternToken {
  bool placeholder = false;
  char symbol = 0;  // '0' or '#'
  std::string literal;
};

// The parsed pattern, with the tokens on each side of the point in their written order. The counts
// are derived from the placeholders and tell Custom how far to round, pad and trim.
struct CustomPattern {
  std::vector<PatternToken> integer;
  std::vector<PatternToken> fraction;
  bool grouping = false;
  int integerPlaceholders = 0;
  int minIntegerDigits = 0;
  int minFractionDigits = 0;
  int maxFractionDigits = 0;
};

bool ParseCustom(std::string_view spec, CustomPattern& pattern, std::string& error) {
  bool inFraction = false;
  // Set while the meaning of a comma in the integer part is open: a following placeholder makes it
  // a grouping mark, anything else but another comma makes it a scaling comma, which is refused.
  bool pendingComma = false;
  int firstZero = -1;
  auto literal = [&](std::string text) {
    auto& tokens = inFraction ? pattern.fraction : pattern.integer;
    if (!tokens.empty() && !tokens.back().placeholder) {
      tokens.back().literal += text;
    } else {
      tokens.push_back({false, 0, std::move(text)});
    }
  };
  for (size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    if (pendingComma && c != '0' && c != '#' && c != ',') {
      error = "scaling commas are not supported in \"" + std::string(spec) + "\"";
      return false;
    }
    if (c == '0' || c == '#') {
      if (inFraction) {
        pattern.fraction.push_back({true, c, {}});
        ++pattern.maxFractionDigits;
        // The last '0' sets the minimum, so a '#' before it counts as required too: "0.#0" always
        // shows two decimals.
        if (c == '0') pattern.minFractionDigits = pattern.maxFractionDigits;
      } else {
        if (pendingComma && pattern.integerPlaceholders > 0) pattern.grouping = true;
        pendingComma = false;
        if (c == '0' && firstZero < 0) firstZero = pattern.integerPlaceholders;
        pattern.integer.push_back({true, c, {}});
        ++pattern.integerPlaceholders;
      }
    } else if (c == '.') {
      inFraction = true;  // a second point is ignored
    } else if (c == ',') {
      // A comma after the point has no effect.
      if (!inFraction) pendingComma = true;
    } else if (c == ';' || c == '%') {
      error = std::string("'") + c + "' is not supported in \"" + std::string(spec) + "\"";
      return false;
    } else if (spec.substr(i, 3) == "\xE2\x80\xB0") {
      error = "per-mille is not supported in \"" + std::string(spec) + "\"";
      return false;
    } else if ((c == 'E' || c == 'e') && i + 1 < spec.size() &&
               (spec[i + 1] == '0' || spec[i + 1] == '+' || spec[i + 1] == '-')) {
      error = "exponents are not supported in \"" + std::string(spec) + "\"";
      return false;
    } else if (c == '\\') {
      if (i + 1 >= spec.size()) {
        error = "the pattern \"" + std::string(spec) + "\" ends in an escape";
        return false;
      }
      literal(std::string(1, spec[++i]));
    } else if (c == '\'' || c == '"') {
      const size_t close = spec.find(c, i + 1);
      if (close == std::string_view::npos) {
        error = "unterminated quote in \"" + std::string(spec) + "\"";
        return false;
      }
      // Quoted text is taken whole without looking at its characters, so a '%' or ';' is allowed
      // inside quotes.
      literal(std::string(spec.substr(i + 1, close - i - 1)));
      i = close;
    } else {
      literal(std::string(1, c));
    }
  }
  if (pendingComma) {
    error = "scaling commas are not supported in \"" + std::string(spec) + "\"";
    return false;
  }
  // Every placeholder from the leftmost '0' on must show a digit: "#0#" has firstZero 1 and needs
  // 3 - 1 = 2 digits.
  pattern.minIntegerDigits = firstZero < 0 ? 0 : pattern.integerPlaceholders - firstZero;
  if (pattern.grouping) {
    // Grouped digits are written as one run; a literal between them would have no clear place.
    bool seenPlaceholder = false;
    bool literalAfterPlaceholder = false;
    for (const PatternToken& token : pattern.integer) {
      if (token.placeholder && literalAfterPlaceholder) {
        error = "grouping with characters between digits is not supported in \"" + std::string(spec) + "\"";
        return false;
      }
      if (token.placeholder) seenPlaceholder = true;
      if (!token.placeholder && seenPlaceholder) literalAfterPlaceholder = true;
    }
  }
  return true;
}

// Writes the magnitude only. Without a '0' before the point, a value below one has no integer
// digits, so 0.5 in "#.##" gives ".5".
std::string Custom(Decimal d, const CustomPattern& pattern, const CultureInfo& culture) {
  RoundToDecimals(d, pattern.maxFractionDigits);
  std::string integer = IntegerDigits(d);
  if (static_cast<int>(integer.size()) < pattern.minIntegerDigits) {
    integer.insert(0, static_cast<size_t>(pattern.minIntegerDigits) - integer.size(), '0');
  }
  std::string out;
  if (pattern.grouping) {
    const std::string grouped = Grouped(integer, culture);
    bool written = false;
    for (const PatternToken& token : pattern.integer) {
      if (!token.placeholder) {
        out += token.literal;
      } else if (!written) {
        // The first placeholder writes the whole grouped number and the others write nothing.
        out += grouped;
        written = true;
      }
    }
  } else {
    // Digits fill the placeholders from the right; the leftmost one takes all that are left.
    std::vector<std::string> pieces(pattern.integer.size());
    // Number of integer digits not yet placed. With 1234 in "0-00" the two right placeholders take
    // 4 and 3, and the leftmost takes "12", giving "12-34".
    size_t remaining = integer.size();
    int seen = 0;
    for (size_t k = pattern.integer.size(); k-- > 0;) {
      const PatternToken& token = pattern.integer[k];
      if (!token.placeholder) {
        pieces[k] = token.literal;
      } else if (++seen == pattern.integerPlaceholders) {
        pieces[k] = integer.substr(0, remaining);
        remaining = 0;
      } else if (remaining > 0) {
        pieces[k] = integer.substr(--remaining, 1);
      }
    }
    for (const std::string& piece : pieces) out += piece;
  }
  std::string fraction;
  for (int i = 0; i < pattern.maxFractionDigits; ++i) fraction.push_back(d.DigitAt(d.point + i));
  // Only zeros beyond the required decimals are dropped: 2.5 in "0.0#" starts as "50" and ends as
  // "5".
  while (static_cast<int>(fraction.size()) > pattern.minFractionDigits && fraction.back() == '0') {
    fraction.pop_back();
  }
  if (!fraction.empty()) out += culture.decimalSeparator;
  size_t next = 0;
  for (const PatternToken& token : pattern.fraction) {
    if (!token.placeholder) {
      out += token.literal;
    } else if (next < fraction.size()) {
      out.push_back(fraction[next++]);
    }
  }
  return out;
}

}  // namespace

FormatNumber FormatNumber::Signed(int64_t value) {
  FormatNumber n;
  n.negative = value < 0;
  // Negating after the cast to unsigned also works for the smallest int64_t, whose magnitude does
  // not fit in int64_t.
  n.magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return n;
}

FormatNumber FormatNumber::Unsigned(uint64_t value) {
  FormatNumber n;
  n.magnitude = value;
  return n;
}

FormatNumber FormatNumber::Of(float value) {
  FormatNumber n;
  n.kind = Kind::Float;
  n.negative = std::signbit(value);
  n.real = std::fabs(static_cast<double>(value));
  return n;
}

FormatNumber FormatNumber::Of(double value) {
  FormatNumber n;
  n.kind = Kind::Double;
  n.negative = std::signbit(value);
  n.real = std::fabs(value);
  return n;
}

bool AppendFormattedNumber(std::string& out, const FormatNumber& number, std::string_view spec,
                           const CultureInfo& culture, std::string& error) {
  const bool integral = number.kind == FormatNumber::Kind::Integer;
  char letter = 0;
  int precision = 0;
  bool hasPrecision = false;
  const bool standard = ParseStandard(spec, letter, precision, hasPrecision);
  CustomPattern pattern;
  if (standard) {
    const char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper != 'G' && upper != 'D' && upper != 'F' && upper != 'N') {
      error = "the format \"" + std::string(spec) + "\" is not supported";
      return false;
    }
    if (upper == 'D' && !integral) {
      error = "the format \"" + std::string(spec) + "\" needs an integer";
      return false;
    }
  } else if (!spec.empty() && !ParseCustom(spec, pattern, error)) {
    return false;
  }
  if (precision > kMaxPrecision) {
    error = "the precision of \"" + std::string(spec) + "\" is above 99";
    return false;
  }

  // Must come before FromReal, which cannot take these values. The format has been checked by now,
  // so an unsupported one fails for NaN and infinity too.
  if (!integral && !std::isfinite(number.real)) {
    if (std::isnan(number.real)) {
      out += culture.nanSymbol;
    } else {
      out += number.negative ? culture.negativeInfinity : culture.positiveInfinity;
    }
    return true;
  }

  const Decimal value = integral ? FromInteger(number.magnitude) : FromReal(number.real);
  // The largest uint64_t has 20 digits, so the general form never rounds an integer by default.
  const int generalPrecision = integral ? 20 : number.kind == FormatNumber::Kind::Float ? 7 : 15;
  std::string text;
  // Follows the rounding of the text in each branch and decides the sign below: -0.004 in "F2"
  // loses it, -0.006 gives "-0.01".
  Decimal rounded = value;
  if (spec.empty()) {
    text = General(value, generalPrecision, false, culture);
    RoundToDigits(rounded, generalPrecision);
  } else if (standard) {
    switch (letter) {
      case 'G':
      case 'g': {
        // A precision of zero, as in "G0", counts as left out.
        const int digits = hasPrecision && precision > 0 ? precision : generalPrecision;
        text = General(value, digits, letter == 'g', culture);
        RoundToDigits(rounded, digits);
        break;
      }
      case 'D':
      case 'd':
        text = IntegerDigits(value);
        if (text.empty()) text = "0";
        // Precision is a minimum width without the sign: -7 in "D3" becomes "-007".
        if (static_cast<int>(text.size()) < precision) {
          text.insert(0, static_cast<size_t>(precision) - text.size(), '0');
        }
        break;
      default: {  // F and N
        const int decimals = hasPrecision ? precision : 2;
        RoundToDecimals(rounded, decimals);
        text = Fixed(rounded, decimals, letter == 'N' || letter == 'n', culture);
        break;
      }
    }
  } else {
    RoundToDecimals(rounded, pattern.maxFractionDigits);
    text = Custom(value, pattern, culture);
  }
  // A value that rounds to zero is written without a sign: "-0.00" helps no reader.
  if (number.negative && !rounded.IsZero()) out += culture.negativeSign;
  out += text;
  return true;
}

}  // namespace PelPlugin::Localization
