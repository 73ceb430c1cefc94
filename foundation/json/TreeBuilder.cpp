#include "foundation/json/TreeBuilder.h"

#include <string>
#include <vector>

#include "foundation/json/JArray.h"
#include "foundation/json/JBool.h"
#include "foundation/json/JDouble.h"
#include "foundation/json/JFloat.h"
#include "foundation/json/JInt.h"
#include "foundation/json/JLong.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JString.h"
#include "foundation/json/JsonException.h"
#include "foundation/json/Lexer.h"
#include "foundation/json/NumberToken.h"
#include "foundation/json/ParserToken.h"

namespace PelPlugin::Data::Json {

// Hands a parsed object its members without a lookup per member.
class ParsedObject {
 public:
  static void Fill(JObject& object, std::string* keys, JTokenRef* values, size_t count) {
    object.AdoptMembers(keys, values, count);
  }
};

namespace {

constexpr int32_t kNumber = Symbol(ParserToken::Number);
constexpr int32_t kTrue = Symbol(ParserToken::True);
constexpr int32_t kFalse = Symbol(ParserToken::False);
constexpr int32_t kNull = Symbol(ParserToken::Null);

[[noreturn]] void InvalidToken(int32_t symbol) {
  throw JsonException("Invalid token '" + ParserTokenText(symbol) + "' in input string");
}

[[noreturn]] void Unfinished() {
  throw JsonException("Input doesn't evaluate to proper JSON text");
}

bool StartsValue(int32_t symbol) {
  return symbol == '"' || symbol == '[' || symbol == '{' || symbol == kNumber || symbol == kTrue ||
         symbol == kFalse || symbol == kNull;
}

JTokenRef NumberFrom(std::string_view text) {
  NumberToken number = ClassifyNumber(text);
  switch (number.kind) {
    case JsonToken::Float:
      return Make<JFloat>(number.float_value);
    case JsonToken::Double:
      return Make<JDouble>(number.double_value);
    case JsonToken::Long:
      // Beyond the signed range the model has no exact kind; the nearest double keeps the magnitude.
      if (number.is_unsigned)
        return Make<JDouble>(static_cast<double>(static_cast<uint64_t>(number.long_value)));
      return Make<JLong>(number.long_value);
    default:
      return Make<JInt>(number.int_value);
  }
}

class Builder {
 public:
  Builder(const char* data, size_t size) : lexer_(data, size) {}

  JTokenRef Build() {
    if (!lexer_.NextToken()) return {};
    int32_t first = lexer_.Token();
    if (first != '[' && first != '{') InvalidToken(first);
    Open(first == '{');
    while (true) {
      Frame& frame = frames_.back();
      int32_t symbol = lexer_.Token();
      switch (frame.expect) {
        case Expect::ValueOrEnd:
        case Expect::NameOrEnd:
          if (symbol == (frame.object ? '}' : ']')) {
            if (JTokenRef root = Close()) return root;
            continue;
          }
          break;
        case Expect::CommaOrEnd:
          if (symbol == ',') {
            Advance();
            frame.expect = frame.object ? Expect::Name : Expect::Value;
            continue;
          }
          if (symbol == (frame.object ? '}' : ']')) {
            if (JTokenRef root = Close()) return root;
            continue;
          }
          InvalidToken(symbol);
        default:
          break;
      }
      if (frame.object) {
        if (symbol != '"') InvalidToken(symbol);
        ReadName();
        if (lexer_.Token() != ':') InvalidToken(lexer_.Token());
        Advance();
        symbol = lexer_.Token();
      }
      if (!StartsValue(symbol)) InvalidToken(symbol);
      frame.expect = Expect::CommaOrEnd;
      ReadValue(symbol);
    }
  }

 private:
  enum class Expect { ValueOrEnd, Value, NameOrEnd, Name, CommaOrEnd };
  struct Frame {
    bool object;
    Expect expect;
    size_t first;  // this collection's first pending value in values_
  };

  // Scans the next token; the input may not end inside a value.
  void Advance() {
    if (!lexer_.NextToken()) Unfinished();
  }

  void Open(bool object) {
    // A placeholder for the collection in its parent's pending values, filled in when it closes.
    if (!frames_.empty()) values_.emplace_back();
    frames_.push_back({object, object ? Expect::NameOrEnd : Expect::ValueOrEnd, values_.size()});
    Advance();
  }

  // Closes the innermost collection; gives the root when it was the top-level one.
  JTokenRef Close() {
    Frame frame = frames_.back();
    frames_.pop_back();
    size_t count = values_.size() - frame.first;
    JTokenRef collection;
    if (frame.object) {
      auto object = Make<JObject>();
      // (An empty object may have no names kept at all: keys_ can be shorter than frame.first.)
      if (count > 0)
        ParsedObject::Fill(*object, keys_.data() + frame.first, values_.data() + frame.first, count);
      collection = std::move(object);
    } else {
      auto array = Make<JArray>();
      array->Reserve(static_cast<int32_t>(count));
      for (size_t i = frame.first; i < values_.size(); ++i) array->Add(std::move(values_[i]));
      collection = std::move(array);
    }
    values_.resize(frame.first);
    if (frames_.empty()) {
      // The scanner looks one token past the value: a bad character there is still an error.
      lexer_.NextToken();
      return collection;
    }
    values_.back() = std::move(collection);
    Advance();
    return {};
  }

  // At the opening quote of a member name: keeps the name for the value that follows.
  void ReadName() {
    Advance();  // the text
    size_t slot = values_.size();
    if (keys_.size() <= slot) keys_.resize(slot + 1);
    keys_[slot].assign(lexer_.StringValue());
    Advance();  // the closing quote
    Advance();
  }

  void ReadValue(int32_t symbol) {
    switch (symbol) {
      case '[':
      case '{':
        Open(symbol == '{');
        return;
      case '"':
        Advance();
        values_.push_back(Make<JString>(std::string(lexer_.StringValue())));
        Advance();
        break;
      case kTrue:
        values_.push_back(Make<JBool>(true));
        break;
      case kFalse:
        values_.push_back(Make<JBool>(false));
        break;
      case kNull:
        values_.push_back(Make<JNull>());
        break;
      default:
        values_.push_back(NumberFrom(lexer_.StringValue()));
        break;
    }
    Advance();
  }

  Lexer lexer_;
  std::vector<Frame> frames_;
  std::vector<JTokenRef> values_;
  std::vector<std::string> keys_;
};

}  // namespace

JTokenRef BuildTree(const char* data, size_t size) {
  return Builder(data, size).Build();
}

}  // namespace PelPlugin::Data::Json
