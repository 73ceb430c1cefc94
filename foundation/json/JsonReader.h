#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/json/JsonToken.h"
#include "foundation/json/Lexer.h"

namespace PelPlugin::Data::Json {

// The value of the reader's current token. A whole number between 2^63 and 2^64-1 is a Long token
// carrying a uint64_t.
using JsonValue = std::variant<std::monostate, bool, int32_t, int64_t, uint64_t, float, double, std::string>;

// Pull reader over JSON text: each Read advances to the next token. Accepts standard JSON with
// three differences: the top-level value must be an object or an array, comments are allowed,
// strings may be single-quoted. After a complete top-level value (EndOfJson) the next Read starts
// a fresh value from the same input, so concatenated values read one after another.
//
// Parsing is an LL(1) automaton over a fixed table; its stack lives on the heap, so nesting depth
// is bounded by memory, not by the call stack.
class JsonReader {
 public:
  // Reads its own copy of the text.
  explicit JsonReader(std::string text);
  // Reads memory that the caller keeps alive while the reader is in use.
  JsonReader(const char* data, size_t size);
  // Reads a stream; `owned` makes the reader delete it on Close or destruction. A null source
  // throws std::invalid_argument("reader").
  JsonReader(std::istream* source, bool owned);
  explicit JsonReader(std::istream& source) : JsonReader(&source, false) {}
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;
  ~JsonReader();

  // Advances to the next token: true when one is available in Token/Value, false when the input is
  // exhausted (Token is then None). Throws JsonException on malformed text.
  bool Read();

  JsonToken Token() const { return token_; }
  JsonValue Value() const;
  // Typed views of the current value (valid for the matching token).
  bool BoolValue() const { return bool_value_; }
  int32_t IntValue() const { return int_value_; }
  int64_t LongValue() const { return long_value_; }
  // A Long token beyond the signed 64-bit range; its value is ULongValue().
  bool IsUnsignedLong() const { return unsigned_long_; }
  uint64_t ULongValue() const { return static_cast<uint64_t>(long_value_); }
  float FloatValue() const { return float_value_; }
  double DoubleValue() const { return double_value_; }
  // Text of a String or PropertyName token; valid until the next Read.
  std::string_view StringValue() const { return string_value_; }

  bool EndOfInput() const { return end_of_input_; }
  bool EndOfJson() const { return end_of_json_; }
  bool AllowComments() const { return lexer_.AllowComments(); }
  void SetAllowComments(bool allow) { lexer_.SetAllowComments(allow); }
  bool AllowSingleQuotedStrings() const { return lexer_.AllowSingleQuotedStrings(); }
  void SetAllowSingleQuotedStrings(bool allow) { lexer_.SetAllowSingleQuotedStrings(allow); }
  // Consulted by the object mapper: skip object members the target type does not have.
  bool SkipNonMembers() const { return skip_non_members_; }
  void SetSkipNonMembers(bool skip) { skip_non_members_ = skip; }

  // Marks the input exhausted and complete, closes the source if owned, and drops it.
  void Close();

 private:
  JsonReader(std::unique_ptr<std::string> text);
  bool ReadToken();
  void ResetStack();
  [[gnu::always_inline]] void ProcessSymbol(int32_t symbol);
  void ProcessNumber(std::string_view text);

  std::unique_ptr<std::string> owned_text_;
  std::istream* source_ = nullptr;
  bool reader_is_owned_ = false;
  Lexer lexer_;

  // Grammar symbols still to match, innermost last: [0, stack_top_).
  std::vector<int32_t> automaton_stack_;
  size_t stack_top_ = 0;
  int32_t current_input_ = 0;
  bool end_of_json_ = false;
  bool end_of_input_ = false;
  bool parser_in_string_ = false;
  bool parser_return_ = false;
  bool read_started_ = false;
  bool skip_non_members_ = true;

  JsonToken token_ = JsonToken::None;
  bool bool_value_ = false;
  bool unsigned_long_ = false;
  int32_t int_value_ = 0;
  int64_t long_value_ = 0;
  float float_value_ = 0;
  double double_value_ = 0;
  std::string_view string_value_;
  // Copy of a string value the lexer may overwrite while it scans ahead.
  std::string own_value_;
};

}  // namespace PelPlugin::Data::Json
