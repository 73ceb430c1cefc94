/*
 * Turns JSON text into a stream of tokens with a table-driven LL(1) parser. The lexer supplies one
 * input symbol of lookahead in current_input_, and Read pops grammar symbols from
 * automaton_stack_, letting ProcessSymbol record the token and its value, then either matches the
 * symbol against the input or replaces it with its expansion from the table. Read stops as soon as
 * ProcessSymbol sets parser_return_, so the stack and the lookahead carry the position from one
 * call to the next. ResetStack must have run before parsing; the constructors do it, and Read does
 * it again between top-level values.
 */
#include "foundation/json/JsonReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "foundation/json/JsonException.h"
#include "foundation/json/NumberToken.h"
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
    // The longest expansion in the table has three symbols. Read reserves stack space for four, so
    // enlarging this array means changing that check too.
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
    // An empty expansion consumes no input: the '}' stays current and matches the '}' that
    // ObjectPrime left further down the stack.
    Add(P::PairRest, '}', {});
    Add(P::String, quote, {quote, kCharSeq, quote});
    Add(P::Value, quote, {Symbol(P::String)});
    Add(P::Value, '[', {Symbol(P::Array)});
    Add(P::Value, '{', {Symbol(P::Object)});
    for (P literal : {P::Number, P::True, P::False, P::Null})
      Add(P::Value, Symbol(literal), {Symbol(literal)});
    // A comma commits to another Value, and Value has no entry for ']', so "[1,]" is rejected.
    Add(P::ValueRest, ',', {',', Symbol(P::Value), Symbol(P::ValueRest)});
    Add(P::ValueRest, ']', {});
  }

  // Null means a syntax error. A terminal that failed to match the input also ends here, because
  // its row lies outside Text .. String.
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
  // Columns 0 to 6 are the punctuation characters and 7 to 10 the literals Number to Null.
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

  // Neither index is checked: the symbol must be a non-terminal, the input must have a column, and
  // the expansion must fit Production::symbols.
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
  // Built on first use and then shared by all readers, which only read it.
  static const ParseTable table;
  return table;
}

}  // namespace

JsonReader::JsonReader(std::string text) : JsonReader(std::make_unique<std::string>(std::move(text))) {}

// The lexer points into the heap string, so owned_text_ has to be initialized first; that follows
// from the member order in the class.
JsonReader::JsonReader(std::unique_ptr<std::string> text)
    : owned_text_(std::move(text)), lexer_(owned_text_->data(), owned_text_->size()) {
  ResetStack();
}

JsonReader::JsonReader(const char* data, size_t size) : lexer_(data, size) {
  ResetStack();
}

namespace {
std::istream* CheckedSource(std::istream* source) {
  if (!source) throw std::invalid_argument("reader");
  return source;
}
}  // namespace

JsonReader::JsonReader(std::istream* source, bool owned)
    : source_(CheckedSource(source)), reader_is_owned_(owned), lexer_(source) {
  ResetStack();
}

JsonReader::~JsonReader() {
  if (reader_is_owned_) delete source_;
}

void JsonReader::Close() {
  if (end_of_input_ && !source_ && !owned_text_) return;
  end_of_input_ = true;
  end_of_json_ = true;
  // The lexer is closed while the stream and text it was built over still exist.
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
      // The unsigned value shares its 64 bits with long_value_: a stored -1 is returned as
      // 18446744073709551615.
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

// Runs on each popped symbol before Read compares it with the input, so a string or number is
// taken from the lexer before the next token is scanned.
inline void JsonReader::ProcessSymbol(int32_t symbol) {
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
        // In a member name, Pair has already set PropertyName, which must survive the opening
        // quote; a string value arrives here with None.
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

void JsonReader::ResetStack() {
  if (automaton_stack_.size() < 64) automaton_stack_.resize(64);
  // kEnd stays at the bottom as a sentinel, so Read can look at the top of the stack without
  // testing for empty.
  automaton_stack_[0] = kEnd;
  automaton_stack_[1] = kText;
  stack_top_ = 2;
}

bool JsonReader::Read() {
  if (end_of_input_) {
    token_ = JsonToken::None;
    return false;
  }
  if (end_of_json_) {
    // A fresh top-level value from the same input.
    end_of_json_ = false;
    ResetStack();
  }
  parser_in_string_ = false;
  parser_return_ = false;
  token_ = JsonToken::None;
  unsigned_long_ = false;

  if (!read_started_) {
    // Only the first Read primes the lookahead. Later calls start with the symbol that the
    // previous one fetched after its last match.
    read_started_ = true;
    if (!ReadToken()) return false;
  }

  // The automaton stack is worked through local copies of its pointer and depth.
  const ParseTable& table = Table();
  int32_t* stack = automaton_stack_.data();
  size_t top = stack_top_;
  // Writes the depth back on every exit, exceptions included.
  struct StoreDepth {
    size_t& from;
    size_t& to;
    ~StoreDepth() { to = from; }
  } store{top, stack_top_};

  while (true) {
    if (parser_return_) {
      // With "{}[]", the '}' leaves only kEnd while '[' is already the lookahead; the next Read
      // resets the stack and starts from that '['.
      if (stack[top - 1] == kEnd) end_of_json_ = true;
      return true;
    }
    int32_t symbol = stack[top - 1];
    if (symbol == kEnd)
      throw JsonException("Invalid token '" + ParserTokenText(current_input_) + "' in input string");
    --top;
    ProcessSymbol(symbol);

    if (symbol == current_input_) {
      if (!ReadToken()) {
        // Input ending inside a value throws even if a token was just completed: for "[1" the
        // number is never delivered, since ValueRest and ']' are still on the stack.
        if (stack[top - 1] != kEnd) throw JsonException("Input doesn't evaluate to proper JSON text");
        // The input ends right after a complete value.
        if (parser_return_) end_of_json_ = true;
        return parser_return_;
      }
      continue;
    }

    const ParseTable::Production* production = table.Find(symbol, current_input_);
    if (!production)
      throw JsonException("Invalid token '" + ParserTokenText(current_input_) + "' in input string");
    if (top + 4 > automaton_stack_.size()) {
      automaton_stack_.resize(automaton_stack_.size() * 2);
      // Resizing may move the storage, so the local pointer is fetched again.
      stack = automaton_stack_.data();
    }
    // Pushed in reverse so the first symbol ends on top: Pair leaves String above ':' above Value.
    for (int i = production->length - 1; i >= 0; --i)
      stack[top++] = production->symbols[static_cast<size_t>(i)];
  }
}

void JsonReader::ProcessNumber(std::string_view text) {
  NumberToken number = ClassifyNumber(text);
  token_ = number.kind;
  unsigned_long_ = number.is_unsigned;
  int_value_ = number.int_value;
  long_value_ = number.long_value;
  float_value_ = number.float_value;
  double_value_ = number.double_value;
}

}  // namespace PelPlugin::Data::Json
