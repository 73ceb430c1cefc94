#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/json/NumberText.h"

namespace PelPlugin::Data::Json {

// The reader's scanner: a 28-state machine over the input's bytes (UTF-8). Tokens are punctuation
// as its character code, '"' for both kinds of string quote (a string is scanned as opening quote,
// CharSeq with the decoded text, closing quote), and the ParserToken values Number, True, False,
// Null and CharSeq. White space and comments are skipped.
class Lexer {
 public:
  // Scans memory the caller keeps alive while the lexer is in use.
  Lexer(const char* data, size_t size);
  // Scans a stream, a chunk at a time.
  explicit Lexer(std::istream* source);

  // Scans the next token; false at the end of the input. Throws JsonException on a character that
  // cannot start or continue a token.
  bool NextToken() {
    // The most frequent tokens, inline: the closing quote of a string whose text was just scanned,
    // and punctuation or an opening quote after a little white space.
    if (closing_quote_next_) {
      closing_quote_next_ = false;
      token_ = '"';
      return true;
    }
    if (state_ == kStart) {
      const char* p = pos_;
      while (p < end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
      pos_ = p;
      if (p < end_) {
        char c = *p;
        if (c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']' || c == '"') {
          pos_ = p + 1;
          token_ = c;
          if (c == '"') state_ = kDoubleQuoted;
          return true;
        }
      }
    }
    return ScanToken();
  }
  int32_t Token() const { return token_; }
  // Text of the last Number or CharSeq token; valid until the next call of NextToken.
  std::string_view StringValue() const { return value_; }
  // True when StringValue views the scanned memory itself, which stays valid while it is scanned;
  // otherwise it views a buffer that scanning ahead may reuse.
  bool ValueIsStable() const { return source_ == nullptr && !buffered_; }
  bool EndOfInput() const { return end_of_input_; }
  // The split value of the last Number token when the scan already split it, else null.
  const DecimalParts* NumberParts() const { return has_parts_ ? &parts_ : nullptr; }

  bool AllowComments() const { return allow_comments_; }
  void SetAllowComments(bool allow) { allow_comments_ = allow; }
  bool AllowSingleQuotedStrings() const { return allow_single_quoted_strings_; }
  void SetAllowSingleQuotedStrings(bool allow) { allow_single_quoted_strings_ = allow; }

  // Drops the source; further calls report the end of the input.
  void Close();

 private:
  enum class State : uint8_t;
  // The two states the inline part of NextToken knows (checked against the full list).
  static constexpr State kStart = static_cast<State>(1);
  static constexpr State kDoubleQuoted = static_cast<State>(20);

  bool ScanToken();
  // Loads the next chunk of a stream; false at its end. Text of an unfinished token is saved first.
  bool Refill();
  bool More() { return pos_ < end_ || Refill(); }
  void BeginText();
  void SaveRun();
  void FinishText();
  [[noreturn]] void InvalidCharacter();
  void AppendCodeUnit(uint32_t unit);
  // Makes the finished string text well-formed: see AppendNormalText.
  void NormalizeText();

  bool ScanString(char quote);
  bool DecodeEscapeInChunk();
  bool ScanEscape();
  bool ScanNumber();
  bool ScanLiteral(std::string_view rest, int32_t token);
  bool SkipComment();

  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  std::istream* source_ = nullptr;
  std::unique_ptr<char[]> chunk_;

  State state_;
  int32_t token_ = 0;
  bool end_of_input_ = false;
  bool closing_quote_next_ = false;
  bool allow_comments_ = true;
  bool allow_single_quoted_strings_ = true;

  // Token text: a run of the current chunk [run_, pos_) plus what was saved in buffer_ (text that
  // crossed a chunk boundary or contained escapes).
  const char* run_ = nullptr;
  bool buffered_ = false;
  std::string buffer_;
  std::string_view value_;
  // The raw text holds bytes above 0x7F and must be checked before it is handed out.
  bool check_text_ = false;
  std::string normal_;
  // End of a high surrogate written from a \u escape, so that a following low one joins it.
  size_t high_surrogate_end_ = std::string::npos;
  // The last number's parts, from the quick scan.
  DecimalParts parts_;
  bool has_parts_ = false;
};

}  // namespace PelPlugin::Data::Json
