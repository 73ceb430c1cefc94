#include "foundation/json/JsonReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "foundation/json/JsonException.h"
#include "foundation/json/ParserToken.h"

namespace PelPlugin::Data::Json {

namespace {

constexpr int32_t kEnd = Symbol(ParserToken::End);
constexpr int32_t kText = Symbol(ParserToken::Text);
constexpr int32_t kCharSeq = Symbol(ParserToken::CharSeq);

// The LL(1) table: for each non-terminal and input symbol, the symbols it expands to.
class ParseTable {
 public:
  struct Production {
    bool present = false;
    uint8_t length = 0;  // 0 with present: the empty production
    std::array<int32_t, 4> symbols{};
  };

  ParseTable() {
    using P = ParserToken;
    const int32_t quote = '"';
    Add(P::Text, '[', {Symbol(P::Array)});
    Add(P::Text, '{', {Symbol(P::Object)});
    Add(P::Array, '[', {'[', Symbol(P::ArrayPrime)});
    for (int32_t first : {quote, int32_t{'['}, int32_t{'{'}, Symbol(P::Number), Symbol(P::True),
                          Symbol(P::False), Symbol(P::Null)})
      Add(P::ArrayPrime, first, {Symbol(P::Value), Symbol(P::ValueRest), ']'});
    Add(P::ArrayPrime, ']', {']'});
    Add(P::Object, '{', {'{', Symbol(P::ObjectPrime)});
    Add(P::ObjectPrime, quote, {Symbol(P::Pair), Symbol(P::PairRest), '}'});
    Add(P::ObjectPrime, '}', {'}'});
    Add(P::Pair, quote, {Symbol(P::String), ':', Symbol(P::Value)});
    Add(P::PairRest, ',', {',', Symbol(P::Pair), Symbol(P::PairRest)});
    Add(P::PairRest, '}', {});
    Add(P::String, quote, {quote, kCharSeq, quote});
    Add(P::Value, quote, {Symbol(P::String)});
    Add(P::Value, '[', {Symbol(P::Array)});
    Add(P::Value, '{', {Symbol(P::Object)});
    for (P literal : {P::Number, P::True, P::False, P::Null})
      Add(P::Value, Symbol(literal), {Symbol(literal)});
    Add(P::ValueRest, ',', {',', Symbol(P::Value), Symbol(P::ValueRest)});
    Add(P::ValueRest, ']', {});
  }

  const Production* Find(int32_t symbol, int32_t input) const {
    int row = symbol - kText;
    int column = Column(input);
    if (row < 0 || row >= kRows || column < 0) return nullptr;
    const Production& production = table_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return production.present ? &production : nullptr;
  }

 private:
  // Non-terminals Text .. String are consecutive symbol values.
  static constexpr int kRows = Symbol(ParserToken::String) - kText + 1;
  static constexpr int kColumns = 11;

  static int Column(int32_t input) {
    switch (input) {
      case '"':
        return 0;
      case '[':
        return 1;
      case ']':
        return 2;
      case '{':
        return 3;
      case '}':
        return 4;
      case ',':
        return 5;
      case ':':
        return 6;
      default:
        if (input >= Symbol(ParserToken::Number) && input <= Symbol(ParserToken::Null))
          return 7 + (input - Symbol(ParserToken::Number));
        return -1;
    }
  }

  void Add(ParserToken symbol, int32_t input, std::initializer_list<int32_t> expansion) {
    Production& production =
        table_[static_cast<size_t>(Symbol(symbol) - kText)][static_cast<size_t>(Column(input))];
    production.present = true;
    production.length = static_cast<uint8_t>(expansion.size());
    std::copy(expansion.begin(), expansion.end(), production.symbols.begin());
  }

  std::array<std::array<Production, kColumns>, kRows> table_{};
};

const ParseTable& Table() {
  static const ParseTable table;
  return table;
}

// Decimal exponent of the leading digit of a number text ("0.05" -> -2, "12e3" -> 4), saturated.
int64_t DecimalMagnitude(std::string_view text) {
  size_t i = text[0] == '-' ? 1 : 0;
  int64_t magnitude = 0;
  bool seen = false;
  size_t integer_digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (seen || text[i] != '0') {
      seen = true;
      ++integer_digits;
    }
  }
  if (seen) {
    magnitude = static_cast<int64_t>(integer_digits) - 1;
  } else if (i < text.size() && text[i] == '.') {
    int64_t zeros = 0;
    for (++i; i < text.size() && text[i] == '0'; ++i) ++zeros;
    if (i == text.size() || text[i] < '0' || text[i] > '9') return INT64_MIN;  // the value is zero
    magnitude = -zeros - 1;
  }
  size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    bool negative = text[e + 1] == '-';
    int64_t exponent = 0;
    for (size_t j = e + 1; j < text.size(); ++j) {
      if (text[j] < '0' || text[j] > '9') continue;
      exponent = std::min<int64_t>(exponent * 10 + (text[j] - '0'), int64_t{1} << 40);
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

JsonReader::JsonReader(std::string text) : JsonReader(std::make_unique<std::string>(std::move(text))) {}

JsonReader::JsonReader(std::unique_ptr<std::string> text)
    : owned_text_(std::move(text)), lexer_(owned_text_->data(), owned_text_->size()) {
  automaton_stack_ = {kEnd, kText};
}

JsonReader::JsonReader(const char* data, size_t size) : lexer_(data, size) {
  automaton_stack_ = {kEnd, kText};
}

namespace {
std::istream* CheckedSource(std::istream* source) {
  if (!source) throw std::invalid_argument("reader");
  return source;
}
}  // namespace

JsonReader::JsonReader(std::istream* source, bool owned)
    : source_(CheckedSource(source)), reader_is_owned_(owned), lexer_(source) {
  automaton_stack_ = {kEnd, kText};
}

JsonReader::~JsonReader() {
  if (reader_is_owned_) delete source_;
}

void JsonReader::Close() {
  if (end_of_input_ && !source_ && !owned_text_) return;
  end_of_input_ = true;
  end_of_json_ = true;
  lexer_.Close();
  if (reader_is_owned_) delete source_;
  source_ = nullptr;
  reader_is_owned_ = false;
  owned_text_.reset();
}

JsonValue JsonReader::Value() const {
  switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String:
      return std::string(string_value_);
    case JsonToken::Int:
      return int_value_;
    case JsonToken::Long:
      if (unsigned_long_) return ULongValue();
      return long_value_;
    case JsonToken::Float:
      return float_value_;
    case JsonToken::Double:
      return double_value_;
    case JsonToken::Boolean:
      return bool_value_;
    default:
      return std::monostate();
  }
}

bool JsonReader::ReadToken() {
  if (end_of_input_) return false;
  if (!lexer_.NextToken()) {
    end_of_input_ = true;
    return false;
  }
  current_input_ = lexer_.Token();
  return true;
}

bool JsonReader::Read() {
  if (end_of_input_) {
    token_ = JsonToken::None;
    return false;
  }
  if (end_of_json_) {
    // A fresh top-level value from the same input.
    end_of_json_ = false;
    automaton_stack_.clear();
    automaton_stack_.push_back(kEnd);
    automaton_stack_.push_back(kText);
  }
  parser_in_string_ = false;
  parser_return_ = false;
  token_ = JsonToken::None;
  unsigned_long_ = false;

  if (!read_started_) {
    read_started_ = true;
    if (!ReadToken()) return false;
  }

  const ParseTable& table = Table();
  while (true) {
    if (parser_return_) {
      if (automaton_stack_.back() == kEnd) end_of_json_ = true;
      return true;
    }
    int32_t symbol = automaton_stack_.back();
    if (symbol == kEnd)
      throw JsonException("Invalid token '" + ParserTokenText(current_input_) + "' in input string");
    automaton_stack_.pop_back();
    ProcessSymbol(symbol);

    if (symbol == current_input_) {
      if (!ReadToken()) {
        if (automaton_stack_.back() != kEnd)
          throw JsonException("Input doesn't evaluate to proper JSON text");
        // The input ends right after a complete value.
        if (parser_return_) end_of_json_ = true;
        return parser_return_;
      }
      continue;
    }

    const ParseTable::Production* production = table.Find(symbol, current_input_);
    if (!production)
      throw JsonException("Invalid token '" + ParserTokenText(current_input_) + "' in input string");
    for (int i = production->length - 1; i >= 0; --i)
      automaton_stack_.push_back(production->symbols[static_cast<size_t>(i)]);
  }
}

void JsonReader::ProcessSymbol(int32_t symbol) {
  switch (symbol) {
    case '[':
      token_ = JsonToken::ArrayStart;
      parser_return_ = true;
      return;
    case ']':
      token_ = JsonToken::ArrayEnd;
      parser_return_ = true;
      return;
    case '{':
      token_ = JsonToken::ObjectStart;
      parser_return_ = true;
      return;
    case '}':
      token_ = JsonToken::ObjectEnd;
      parser_return_ = true;
      return;
    case '"':
      if (parser_in_string_) {
        parser_in_string_ = false;
        parser_return_ = true;
      } else {
        if (token_ == JsonToken::None) token_ = JsonToken::String;
        parser_in_string_ = true;
      }
      return;
    default:
      break;
  }
  if (symbol == kCharSeq) {
    if (lexer_.ValueIsStable()) {
      string_value_ = lexer_.StringValue();
    } else {
      own_value_.assign(lexer_.StringValue());
      string_value_ = own_value_;
    }
  } else if (symbol == Symbol(ParserToken::Pair)) {
    token_ = JsonToken::PropertyName;
  } else if (symbol == Symbol(ParserToken::Number)) {
    ProcessNumber(lexer_.StringValue());
    parser_return_ = true;
  } else if (symbol == Symbol(ParserToken::True) || symbol == Symbol(ParserToken::False)) {
    token_ = JsonToken::Boolean;
    bool_value_ = symbol == Symbol(ParserToken::True);
    parser_return_ = true;
  } else if (symbol == Symbol(ParserToken::Null)) {
    token_ = JsonToken::Null;
    parser_return_ = true;
  }
}

void JsonReader::ProcessNumber(std::string_view text) {
  if (text.find_first_of(".eE") != std::string_view::npos) {
    // Every fraction within the float range is held in single precision.
    if (ParseWhole(text, float_value_)) {
      token_ = JsonToken::Float;
      return;
    }
    if (ParseWhole(text, double_value_)) {
      token_ = JsonToken::Double;
      return;
    }
    if (DecimalMagnitude(text) < 0) {
      // Too small for either: rounds to zero, which is within the float range.
      token_ = JsonToken::Float;
      float_value_ = text[0] == '-' ? -0.0f : 0.0f;
      return;
    }
  }
  if (ParseWhole(text, int_value_)) {
    token_ = JsonToken::Int;
    return;
  }
  if (ParseWhole(text, long_value_)) {
    token_ = JsonToken::Long;
    return;
  }
  uint64_t unsigned_value = 0;
  if (ParseWhole(text, unsigned_value)) {
    token_ = JsonToken::Long;
    unsigned_long_ = true;
    long_value_ = static_cast<int64_t>(unsigned_value);
    return;
  }
  token_ = JsonToken::Int;
  int_value_ = 0;
}

}  // namespace PelPlugin::Data::Json
