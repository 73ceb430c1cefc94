#include "engine/render/TextLayout.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Korean letters: Korean puts spaces between its words, so a line breaks at those spaces as in
// English, not between the syllables of a word.
bool IsHangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC);
}

// Scripts written without spaces between words (Chinese, Japanese): a line may break before or after
// any of their characters.
bool BreaksAnywhere(char32_t c) {
  if (IsHangul(c)) return false;
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Letters and digits, halfwidth or fullwidth.
bool IsAlphanumeric(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

// Fullwidth forms that are parts of a number or a name rather than words of their own: percent and
// plus signs.
bool IsFullwidthSign(char32_t c) {
  return c == 0xFF05 || c == 0xFF0B;
}

// Dashes and points that join the letters or digits on both sides into one run, as in "6〜16" or
// "1．5"; elsewhere they are punctuation of the text around them.
bool JoinsAlphanumerics(char32_t c) {
  return c == 0x301C || c == 0xFF5E || c == 0xFF0D || c == 0xFF0E;
}

// How a character takes part in line breaking.
enum class BreakClass {
  Space,      // a line may end before it; it is dropped at the break
  Ideograph,  // a line may end before or after it
  Word,       // part of a word (Latin, digits, Korean): a line ends only around the whole word
};

// The class of `c` between the characters `before` and `after` (0 at a text or line edge). Runs
// of letters, digits and the signs that join them stay whole inside Chinese or Japanese text, so
// "6〜16" or "ＶＩＰ" is never split while the line could break before or after it.
BreakClass ClassOf(char32_t before, char32_t c, char32_t after) {
  if (IsSpace(c)) return BreakClass::Space;
  if (IsAlphanumeric(c) || IsFullwidthSign(c)) return BreakClass::Word;
  if (JoinsAlphanumerics(c) && IsAlphanumeric(before) && IsAlphanumeric(after)) return BreakClass::Word;
  return BreaksAnywhere(c) ? BreakClass::Ideograph : BreakClass::Word;
}

// Punctuation that must not end a line: it belongs with what follows.
bool OpensPhrase(char32_t c) {
  switch (c) {
    case '(':
    case '[':
    case '{':
    case 0x2018:
    case 0x201C:
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0xFF08:
      return true;
    default:
      return false;
  }
}

// Punctuation that must not begin a line.
bool ClosesPhrase(char32_t c) {
  switch (c) {
    case ',':
    case '.':
    case '!':
    case '?':
    case ':':
    case ';':
    case ')':
    case ']':
    case '}':
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x30FC:
    case 0x2026:
      return true;
    default:
      return false;
  }
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  pos += length;
  return c;
}

std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                 const std::function<float(char32_t)>& advance) {
  std::vector<TextLine> lines;
  TextLine line;
  // The last place the current line may end: the line up to `breakEnd` (width `breakWidth`) and
  // the next line from `breakResume`.
  size_t breakEnd = 0, breakResume = 0;
  float breakWidth = 0;
  bool haveBreak = false;
  char32_t previous = 0;
  BreakClass previousClass = BreakClass::Space;

  // The code point after the one that ends at `from`, skipping carriage returns.
  const auto peek = [&](size_t from) {
    char32_t next = 0;
    while (from < text.size() && (next = NextCodePoint(text, from)) == '\r') next = 0;
    return next;
  };

  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    const char32_t c = NextCodePoint(text, pos);
    if (c == '\n') {
      line.end = at;
      lines.push_back(line);
      line = {pos, pos, 0};
      haveBreak = false;
      previous = 0;
      previousClass = BreakClass::Space;
      continue;
    }
    if (c == '\r') continue;
    const float w = advance(c);
    const BreakClass cls = ClassOf(previous, c, peek(pos));
    if (wrap && cls == BreakClass::Space) {
      // The line may end before this space; the next one starts after it.
      if (!(haveBreak && previousClass == BreakClass::Space)) breakEnd = at, breakWidth = line.width;
      breakResume = pos;
      haveBreak = true;
      line.width += w;
      previous = c;
      previousClass = cls;
      continue;
    }
    if (wrap && at > line.begin && !ClosesPhrase(c) && !OpensPhrase(previous) &&
        previousClass != BreakClass::Space &&
        (cls == BreakClass::Ideograph || previousClass == BreakClass::Ideograph)) {
      breakEnd = at, breakWidth = line.width, breakResume = at;
      haveBreak = true;
    }
    if (wrap && line.width + w > maxWidth && at > line.begin) {
      if (haveBreak) {
        lines.push_back({line.begin, breakEnd, breakWidth});
        line.begin = breakResume;
        line.width = 0;
        // Re-measure what followed the break (it stays on the new line).
        for (size_t p = breakResume; p < at;) line.width += advance(NextCodePoint(text, p));
      } else {
        lines.push_back({line.begin, at, line.width});
        line.begin = at;
        line.width = 0;
      }
      haveBreak = false;
    }
    line.width += w;
    previous = c;
    previousClass = cls;
  }
  line.end = text.size();
  lines.push_back(line);
  return lines;
}

}  // namespace engine
