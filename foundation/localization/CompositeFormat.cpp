/*
 * Expands marks of the form {index,alignment:format} in a single left-to-right pass, copying other
 * text as it stands. Each mark is parsed completely before its argument is looked up, so a syntax
 * error is reported ahead of a missing argument. The first error ends the pass and returns a
 * message with an empty text, dropping the output built so far.
 */
#include "foundation/localization/CompositeFormat.h"

namespace PelPlugin::Localization {
namespace {

// Checked after every digit, these limits keep the accumulators far below int overflow: at most
// 999999 * 10 + 9 is computed before the check rejects it.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxAlignment = 1000000;

// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte letter takes one column of
// padding.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

FormatResult Fail(std::string_view format, size_t at, const std::string& why) {
  return {{}, "bad format \"" + std::string(format) + "\" at " + std::to_string(at) + ": " + why};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

FormatResult Format(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      return Fail(format, i, "'}' without its '{' (write \"}}\" for a brace)");
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // Errors inside a mark give the byte offset of its opening brace, not of the character that
    // failed.
    const size_t start = i++;
    // Index.
    if (i >= n || !IsDigit(format[i])) return Fail(format, start, "a mark needs an argument number");
    int index = 0;
    while (i < n && IsDigit(format[i])) {
      index = index * 10 + (format[i++] - '0');
      if (index >= kMaxIndex) return Fail(format, start, "argument number too large");
    }
    while (i < n && format[i] == ' ') ++i;
    // Alignment.
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool left = false;
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= n || !IsDigit(format[i])) return Fail(format, start, "an alignment needs a number");
      while (i < n && IsDigit(format[i])) {
        alignment = alignment * 10 + (format[i++] - '0');
        if (alignment >= kMaxAlignment) return Fail(format, start, "alignment too large");
      }
      if (left) alignment = -alignment;
      while (i < n && format[i] == ' ') ++i;
    }
    // Format text, up to the closing brace; doubled braces inside stand for themselves.
    std::string spec;
    if (i < n && format[i] == ':') {
      ++i;
      while (true) {
        if (i >= n) return Fail(format, start, "the mark is not closed");
        // A doubled brace is taken as text before a single one can close the mark: "{0:a}}}" has
        // the format "a}", while "{0:a}}" ends unclosed.
        if (format[i] == '}' && !(i + 1 < n && format[i + 1] == '}')) break;
        if (format[i] == '{' || format[i] == '}') {
          if (!(i + 1 < n && format[i + 1] == format[i])) return Fail(format, start, "'{' inside a format");
          spec.push_back(format[i]);
          i += 2;
          continue;
        }
        spec.push_back(format[i++]);
      }
    }
    if (i >= n || format[i] != '}') return Fail(format, start, "the mark is not closed");
    ++i;
    if (index >= static_cast<int>(args.size())) {
      return Fail(
          format, start,
          "argument " + std::to_string(index) + " missing (" + std::to_string(args.size()) + " given)");
    }

    std::string item;
    const auto& value = args[static_cast<size_t>(index)].value();
    if (const auto* number = std::get_if<FormatNumber>(&value)) {
      std::string why;
      if (!AppendFormattedNumber(item, *number, spec, culture, why)) return Fail(format, start, why);
    } else {
      // Text arguments ignore the format part; only numbers use it and the culture.
      item = std::get<std::string>(value);
    }
    // The sign picks the side and the size is a minimum width: "ab" under 5 becomes three spaces
    // and "ab", under -5 "ab" and three spaces. Longer items are never cut.
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    const size_t length = CodePoints(item);
    if (length < width && alignment > 0) out.append(width - length, ' ');
    out += item;
    if (length < width && alignment < 0) out.append(width - length, ' ');
  }
  return {std::move(out), {}};
}

}  // namespace PelPlugin::Localization
