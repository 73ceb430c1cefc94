#include "foundation/json/Lexer.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/json/JsonException.h"
#include "foundation/json/ParserToken.h"
#include "foundation/json/Utf8Text.h"

namespace PelPlugin::Data::Json {

// The scanner's states. Between tokens it is in Start; a string keeps its state across calls,
// because its opening quote, its text and its closing quote are three tokens (once the text is
// scanned the scanner is back in Start, with the closing quote due: closing_quote_next_).
enum class Lexer::State : uint8_t {
  Start = 1,              // between tokens, skipping white space
  Minus = 2,              // '-': a digit is due
  Zero = 3,               // a leading '0'
  IntegerDigits = 4,      // digits after a leading 1-9
  Point = 5,              // '.': a digit is due
  FractionDigits = 6,     //
  Exponent = 7,           // 'e' or 'E': a sign or digit is due
  ExponentSign = 8,       // a digit is due
  ExponentDigits = 9,     //
  T = 10,                 // "t", "tr", "tru" of true
  Tr = 11,                //
  Tru = 12,               //
  F = 13,                 // "f" ... "fals" of false
  Fa = 14,                //
  Fal = 15,               //
  Fals = 16,              //
  N = 17,                 // "n", "nu", "nul" of null
  Nu = 18,                //
  Nul = 19,               //
  DoubleQuoted = 20,      // inside "..."
  Escape = 22,            // after a backslash
  Unicode = 23,           // the four hex digits of \u
  SingleQuoted = 24,      // inside '...'
  Slash = 25,             // '/': a second '/' or a '*' is due
  LineComment = 26,       // up to the next line feed
  BlockComment = 27,      // up to the next "*/"
  BlockCommentStar = 28,  // a '*' inside a block comment
};

namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kTextCapacity = 128;

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool EndsNumber(char c) {
  return IsSpace(c) || c == ',' || c == ']' || c == '}';
}

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of each byte as a hex digit, -1 for the rest.
constexpr auto kHexValues = [] {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c)
    values[static_cast<size_t>(c)] = static_cast<int8_t>(HexValue(static_cast<char>(c)));
  return values;
}();

// What the character after a backslash stands for, 0 for \u and the characters no escape uses.
constexpr auto kSimpleEscapes = [] {
  std::array<char, 256> decoded{};
  for (char c : {'"', '\'', '/', '\\'}) decoded[static_cast<unsigned char>(c)] = c;
  decoded['b'] = '\b';
  decoded['f'] = '\f';
  decoded['n'] = '\n';
  decoded['r'] = '\r';
  decoded['t'] = '\t';
  return decoded;
}();

// True when one of the eight bytes of `word` equals `byte`.
bool HasByte(uint64_t word, unsigned char byte) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  uint64_t x = word ^ (kOnes * byte);
  return ((x - kOnes) & ~x & kHighs) != 0;
}

}  // namespace

Lexer::Lexer(const char* data, size_t size) : pos_(data), end_(data + size), state_(State::Start) {
  static_assert(kStart == State::Start && kDoubleQuoted == State::DoubleQuoted);
  buffer_.reserve(kTextCapacity);
}

Lexer::Lexer(std::istream* source) : source_(source), chunk_(new char[kChunkSize]), state_(State::Start) {
  buffer_.reserve(kTextCapacity);
}

void Lexer::Close() {
  source_ = nullptr;
  pos_ = end_;
  end_of_input_ = true;
}

bool Lexer::Refill() {
  if (!source_ || !*source_) return false;
  if (run_) SaveRun();
  source_->read(chunk_.get(), kChunkSize);
  auto count = static_cast<size_t>(source_->gcount());
  pos_ = chunk_.get();
  end_ = pos_ + count;
  if (run_) run_ = pos_;
  return count > 0;
}

void Lexer::BeginText() {
  run_ = pos_;
  buffered_ = false;
  high_surrogate_end_ = std::string::npos;
}

void Lexer::SaveRun() {
  if (!buffered_) {
    buffer_.clear();
    buffered_ = true;
  }
  buffer_.append(run_, static_cast<size_t>(pos_ - run_));
  run_ = pos_;
}

void Lexer::FinishText() {
  if (buffered_) {
    SaveRun();
    value_ = buffer_;
  } else {
    value_ = std::string_view(run_, static_cast<size_t>(pos_ - run_));
  }
  run_ = nullptr;
}

void Lexer::InvalidCharacter() {
  // The message shows the whole character, or U+FFFD for a byte that starts none.
  auto lead = static_cast<unsigned char>(*pos_);
  size_t length = lead < 0x80             ? 1
                  : (lead & 0xE0) == 0xC0 ? 2
                  : (lead & 0xF0) == 0xE0 ? 3
                  : (lead & 0xF8) == 0xF0 ? 4
                                          : 0;
  std::string character;
  if (length == 0 || static_cast<size_t>(end_ - pos_) < length) {
    character = "\xEF\xBF\xBD";
  } else {
    character.assign(pos_, length);
    for (size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(pos_[i]) & 0xC0) != 0x80) character = "\xEF\xBF\xBD";
  }
  throw JsonException("Invalid character '" + character + "' in input string");
}

void Lexer::AppendCodeUnit(uint32_t unit) {
  // A low surrogate right after a high one from the previous escape joins it into one character.
  if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate_end_ == buffer_.size()) {
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data() + buffer_.size() - 3);
    uint32_t high = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
    uint32_t code = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
    buffer_.resize(buffer_.size() - 3);
    buffer_ += static_cast<char>(0xF0 | (code >> 18));
    buffer_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    buffer_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    buffer_ += static_cast<char>(0x80 | (code & 0x3F));
    high_surrogate_end_ = std::string::npos;
    return;
  }
  // Otherwise UTF-8; a lone surrogate keeps its own three-byte form so that it writes back as is.
  if (unit < 0x80) {
    buffer_ += static_cast<char>(unit);
  } else if (unit < 0x800) {
    buffer_ += static_cast<char>(0xC0 | (unit >> 6));
    buffer_ += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    buffer_ += static_cast<char>(0xE0 | (unit >> 12));
    buffer_ += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    buffer_ += static_cast<char>(0x80 | (unit & 0x3F));
  }
  // (A lone surrogate kept so is already normal text. It can only meet its other half in raw text,
  // whose bytes above 0x7F mark the string for checking anyway.)
  high_surrogate_end_ = unit >= 0xD800 && unit <= 0xDBFF ? buffer_.size() : std::string::npos;
}

void Lexer::NormalizeText() {
  if (IsNormalText(value_)) return;
  normal_.clear();
  AppendNormalText(normal_, value_);
  value_ = normal_;
  buffered_ = true;
}

bool Lexer::ScanToken() {
  switch (state_) {
    case State::DoubleQuoted:
      return ScanString('"');
    case State::SingleQuoted:
      return ScanString('\'');
    default:
      break;
  }
  while (true) {
    if (!More()) {
      end_of_input_ = true;
      return false;
    }
    char c = *pos_;
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\v':
      case '\f':
      case '\r':
        ++pos_;
        continue;
      case '{':
      case '}':
      case '[':
      case ']':
      case ',':
      case ':':
        ++pos_;
        token_ = c;
        return true;
      case '"':
        ++pos_;
        token_ = '"';
        state_ = State::DoubleQuoted;
        return true;
      case '\'':
        if (!allow_single_quoted_strings_) InvalidCharacter();
        ++pos_;
        token_ = '"';
        state_ = State::SingleQuoted;
        return true;
      case '/':
        if (!allow_comments_) InvalidCharacter();
        if (!SkipComment()) {
          end_of_input_ = true;
          return false;
        }
        continue;
      case 't':
        return ScanLiteral("true", Symbol(ParserToken::True));
      case 'f':
        return ScanLiteral("false", Symbol(ParserToken::False));
      case 'n':
        return ScanLiteral("null", Symbol(ParserToken::Null));
      default:
        if (c == '-' || IsDigit(c)) return ScanNumber();
        InvalidCharacter();
    }
  }
}

// Nearly every escape lies whole inside the current chunk and is well-formed: decoded here with
// table lookups, inline in the string scan. False for anything else (the chunk's end, a bad
// character), which ScanEscape then reads with every check.
inline bool Lexer::DecodeEscapeInChunk() {
  if (end_ - pos_ < 5) return false;
  auto at = [this](int i) { return static_cast<unsigned char>(pos_[i]); };
  if (pos_[0] == 'u') {
    int digits[4] = {kHexValues[at(1)], kHexValues[at(2)], kHexValues[at(3)], kHexValues[at(4)]};
    if ((digits[0] | digits[1] | digits[2] | digits[3]) < 0) return false;
    pos_ += 5;
    AppendCodeUnit(static_cast<uint32_t>(digits[0] << 12 | digits[1] << 8 | digits[2] << 4 | digits[3]));
    return true;
  }
  char decoded = kSimpleEscapes[at(0)];
  if (!decoded) return false;
  buffer_ += decoded;
  ++pos_;
  high_surrogate_end_ = std::string::npos;
  return true;
}

bool Lexer::ScanString(char quote) {
  BeginText();
  check_text_ = false;
  while (true) {
    const char* p = pos_;
    // Whether the block scan already stands on the quote or backslash; the word and byte scans
    // below only finish the last few bytes of the input or of a stream's chunk.
    bool at_stop = false;
#if defined(__SSE2__)
    {
      const __m128i quotes = _mm_set1_epi8(quote);
      const __m128i backslashes = _mm_set1_epi8('\\');
      int high = 0;
      while (end_ - p >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int stops = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, backslashes)));
        if (stops != 0) {
          // Only the bytes before the stop count.
          high |= _mm_movemask_epi8(bytes) & ((1 << __builtin_ctz(static_cast<unsigned>(stops))) - 1);
          p += __builtin_ctz(static_cast<unsigned>(stops));
          at_stop = true;
          break;
        }
        high |= _mm_movemask_epi8(bytes);
        p += 16;
      }
      if (high) check_text_ = true;
    }
#endif
    if (!at_stop) {
      while (end_ - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (HasByte(word, static_cast<unsigned char>(quote)) || HasByte(word, '\\')) break;
        if (word & 0x8080808080808080ULL) check_text_ = true;
        p += 8;
      }
      while (p < end_ && *p != quote && *p != '\\') {
        if (static_cast<unsigned char>(*p) >= 0x80) check_text_ = true;
        ++p;
      }
    }
    pos_ = p;
    if (p == end_) {
      if (!Refill()) {
        end_of_input_ = true;
        return false;
      }
      continue;
    }
    if (*p == quote) {
      FinishText();
      if (check_text_) NormalizeText();
      ++pos_;
      state_ = State::Start;
      closing_quote_next_ = true;
      token_ = Symbol(ParserToken::CharSeq);
      return true;
    }
    SaveRun();
    run_ = nullptr;  // the escape is decoded into the buffer, not kept as text
    // (Escapes often come in a row: \u pairs, "\r\n".)
    do {
      ++pos_;
      if (!DecodeEscapeInChunk() && !ScanEscape()) {
        end_of_input_ = true;
        return false;
      }
    } while (pos_ < end_ && *pos_ == '\\');
    run_ = pos_;
  }
}

bool Lexer::ScanEscape() {
  if (!More()) return false;
  char c = *pos_;
  switch (c) {
    case '"':
    case '\'':
    case '/':
    case '\\':
      buffer_ += c;
      break;
    case 'b':
      buffer_ += '\b';
      break;
    case 'f':
      buffer_ += '\f';
      break;
    case 'n':
      buffer_ += '\n';
      break;
    case 'r':
      buffer_ += '\r';
      break;
    case 't':
      buffer_ += '\t';
      break;
    case 'u': {
      ++pos_;
      uint32_t unit = 0;
      for (int i = 0; i < 4; ++i) {
        if (!More()) return false;
        int digit = HexValue(*pos_);
        if (digit < 0) InvalidCharacter();
        unit = unit * 16 + static_cast<uint32_t>(digit);
        ++pos_;
      }
      AppendCodeUnit(unit);
      return true;
    }
    default:
      InvalidCharacter();
  }
  ++pos_;
  high_surrogate_end_ = std::string::npos;
  return true;
}

bool Lexer::ScanNumber() {
  // Most numbers end well inside the current chunk: check and split them in one pass. Anything
  // unusual (an error, the end of the chunk or of the input) is left to the state machine below.
  {
    // Split into a local: the parts then stay in registers while the digits are read.
    DecimalParts parts;
    bool well_formed;
    const char* p = ScanDecimal(pos_, end_, parts, well_formed);
    if (well_formed && p < end_ && EndsNumber(*p)) {
      parts_ = parts;
      value_ = std::string_view(pos_, static_cast<size_t>(p - pos_));
      buffered_ = false;
      has_parts_ = true;
      pos_ = p;
      token_ = Symbol(ParserToken::Number);
      return true;
    }
  }
  has_parts_ = false;
  BeginText();
  State state = *pos_ == '-' ? State::Minus : *pos_ == '0' ? State::Zero : State::IntegerDigits;
  ++pos_;
  while (true) {
    if (!More()) {
      // The input may end right after a complete number.
      bool complete = state == State::Zero || state == State::IntegerDigits ||
                      state == State::FractionDigits || state == State::ExponentDigits;
      if (!complete) {
        run_ = nullptr;
        return false;
      }
      break;
    }
    char c = *pos_;
    if (state == State::IntegerDigits || state == State::FractionDigits || state == State::ExponentDigits) {
      const char* p = pos_;
      while (p < end_ && IsDigit(*p)) ++p;
      pos_ = p;
      if (p == end_) continue;
      c = *p;
    }
    switch (state) {
      case State::Minus:
        if (!IsDigit(c)) InvalidCharacter();
        state = c == '0' ? State::Zero : State::IntegerDigits;
        ++pos_;
        continue;
      case State::Point:
      case State::ExponentSign:
        if (!IsDigit(c)) InvalidCharacter();
        state = state == State::Point ? State::FractionDigits : State::ExponentDigits;
        ++pos_;
        continue;
      case State::Exponent:
        if (c == '+' || c == '-')
          state = State::ExponentSign;
        else if (IsDigit(c))
          state = State::ExponentDigits;
        else
          InvalidCharacter();
        ++pos_;
        continue;
      case State::Zero:
      case State::IntegerDigits:
        if (c == '.') {
          state = State::Point;
          ++pos_;
          continue;
        }
        [[fallthrough]];
      case State::FractionDigits:
        if (c == 'e' || c == 'E') {
          state = State::Exponent;
          ++pos_;
          continue;
        }
        [[fallthrough]];
      default:
        if (!EndsNumber(c)) InvalidCharacter();
        break;
    }
    break;
  }
  FinishText();
  token_ = Symbol(ParserToken::Number);
  return true;
}

bool Lexer::ScanLiteral(std::string_view literal, int32_t token) {
  for (char expected : literal) {
    if (!More()) return false;
    if (*pos_ != expected) InvalidCharacter();
    ++pos_;
  }
  token_ = token;
  return true;
}

bool Lexer::SkipComment() {
  ++pos_;
  if (!More()) return false;
  if (*pos_ == '/') {
    while (true) {
      if (!More()) return false;
      const void* feed = std::memchr(pos_, '\n', static_cast<size_t>(end_ - pos_));
      if (feed) {
        pos_ = static_cast<const char*>(feed) + 1;
        return true;
      }
      pos_ = end_;
    }
  }
  if (*pos_ != '*') InvalidCharacter();
  ++pos_;
  bool star = false;
  while (true) {
    if (!More()) return false;
    char c = *pos_++;
    if (star && c == '/') return true;
    star = c == '*';
  }
}

}  // namespace PelPlugin::Data::Json
