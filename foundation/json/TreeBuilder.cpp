#include "foundation/json/TreeBuilder.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JsonException.h"
#include "foundation/json/Lexer.h"
#include "foundation/json/NumberToken.h"
#include "foundation/json/ParserToken.h"

namespace PelPlugin::Data::Json {

// Hands a parsed object its members without a lookup per member.
class ParsedObject {
 public:
  static void Append(JObject& object, const MemberName& name, ValueSlot&& value) {
    object.AdoptMember(name, std::move(value));
  }
  static void Set(JObject& object, const MemberName& name, ValueSlot&& value) {
    object.SetParsedMember(name, std::move(value));
  }
};

// Hands a parsed array its elements in one step.
class ParsedArray {
 public:
  static void Fill(JArray& array, ValueSlot* items, size_t count) { array.AdoptItems(items, count); }
};

namespace {

// Equal texts. Member names are short: up to 16 bytes they are compared as two words (or halves,
// or bytes) that may overlap, which is cheaper than a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return std::memcmp(a.data(), b.data(), n) == 0;
  if (n >= 8) {
    uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 8);
    std::memcpy(&b1, b.data(), 8);
    std::memcpy(&a2, a.data() + n - 8, 8);
    std::memcpy(&b2, b.data() + n - 8, 8);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  if (n >= 4) {
    uint32_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 4);
    std::memcpy(&b1, b.data(), 4);
    std::memcpy(&a2, a.data() + n - 4, 4);
    std::memcpy(&b2, b.data() + n - 4, 4);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  // Up to three bytes: the first, the middle and the last cover them all.
  return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

// The distinct member names of one document, each kept once and shared by every member that uses
// it. Each entry also remembers the last object that used it, so that a repeated name in one
// object is found without a lookup per member.
class NameTable {
 public:
  NameTable() : slots_(64, 0) {}

  // The entry of the name, added when it is new. Documents repeat the same members in the same
  // order, so the name that followed the previous one last time is tried before the table.
  uint32_t Intern(std::string_view text) {
    if (previous_ < entries_.size()) {
      uint32_t guess = entries_[previous_].next;
      if (guess < entries_.size() && SameText(entries_[guess].name, text)) return previous_ = guess;
    }
    uint32_t entry = Lookup(text);
    if (previous_ < entries_.size()) entries_[previous_].next = entry;
    return previous_ = entry;
  }

  const MemberName& Name(uint32_t entry) const { return entries_[entry].name; }
  // True when the object `serial` used the name before; marks it as used by that object.
  bool UsedAgainBy(uint32_t entry, uint32_t serial) {
    if (entries_[entry].last_object == serial) return true;
    entries_[entry].last_object = serial;
    return false;
  }

 private:
  struct Entry {
    MemberName name;
    size_t hash;
    uint32_t last_object;  // serial of the last object that used it (serials start at 1)
    uint32_t next;         // the entry that followed this one last time
  };

  uint32_t Lookup(std::string_view text) {
    size_t hash = std::hash<std::string_view>()(text);
    size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
      Entry& entry = entries_[slots_[slot] - 1];
      if (entry.hash == hash && SameText(entry.name, text)) return slots_[slot] - 1;
    }
    entries_.push_back({MemberName(text), hash, 0, kNoEntry});
    slots_[slot] = static_cast<uint32_t>(entries_.size());
    if (entries_.size() * 2 > slots_.size()) Grow();
    return static_cast<uint32_t>(entries_.size() - 1);
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
      size_t slot = entries_[i].hash & mask;
      while (slots_[slot] != 0) slot = (slot + 1) & mask;
      slots_[slot] = static_cast<uint32_t>(i + 1);
    }
  }

  static constexpr uint32_t kNoEntry = UINT32_MAX;

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;   // entry + 1; 0 is a free slot
  uint32_t previous_ = kNoEntry;  // the name read last
};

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

// Adds the number's value, of the kind its text gives it.
void AddNumber(std::vector<ValueSlot>& values, std::string_view text, const DecimalParts* parts) {
  NumberToken number = parts ? ClassifyNumber(text, *parts) : ClassifyNumber(text);
  switch (number.kind) {
    case JsonToken::Float:
      values.emplace_back(number.float_value);
      return;
    case JsonToken::Double:
      values.emplace_back(number.double_value);
      return;
    case JsonToken::Long:
      // Beyond the signed range the model has no exact kind; the nearest double keeps the magnitude.
      if (number.is_unsigned)
        values.emplace_back(static_cast<double>(static_cast<uint64_t>(number.long_value)));
      else
        values.emplace_back(number.long_value);
      return;
    default:
      values.emplace_back(number.int_value);
      return;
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
      collection = MakeObject(frame.first, count);
    } else {
      auto array = Make<JArray>();
      ParsedArray::Fill(*array, values_.data() + frame.first, count);
      collection = std::move(array);
    }
    values_.resize(frame.first);
    if (frames_.empty()) {
      // The scanner looks one token past the value: a bad character there is still an error.
      lexer_.NextToken();
      return collection;
    }
    values_.back().Hold(std::move(collection));
    Advance();
    return {};
  }

  // The object of the `count` pending members from `first` on. A repeated name keeps its first
  // position with the last value, as Set would. (An empty object may have no names kept at all:
  // keys_ can be shorter than `first`.)
  JTokenRef MakeObject(size_t first, size_t count) {
    auto object = Make<JObject>();
    if (count == 0) return object;
    const uint32_t* keys = keys_.data() + first;
    ValueSlot* values = values_.data() + first;
    object->Reserve(static_cast<int32_t>(count));
    uint32_t serial = ++objects_;
    bool repeated = false;
    for (size_t i = 0; i < count && !repeated; ++i) repeated = names_.UsedAgainBy(keys[i], serial);
    for (size_t i = 0; i < count; ++i) {
      if (repeated)
        ParsedObject::Set(*object, names_.Name(keys[i]), std::move(values[i]));
      else
        ParsedObject::Append(*object, names_.Name(keys[i]), std::move(values[i]));
    }
    return object;
  }

  // At the opening quote of a member name: keeps the name for the value that follows.
  void ReadName() {
    Advance();  // the text
    size_t slot = values_.size();
    if (keys_.size() <= slot) keys_.resize(slot + 1);
    keys_[slot] = names_.Intern(lexer_.StringValue());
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
        values_.emplace_back(lexer_.StringValue());
        Advance();
        break;
      case kTrue:
        values_.emplace_back(true);
        break;
      case kFalse:
        values_.emplace_back(false);
        break;
      case kNull:
        values_.emplace_back();
        break;
      default:
        AddNumber(values_, lexer_.StringValue(), lexer_.NumberParts());
        break;
    }
    Advance();
  }

  Lexer lexer_;
  std::vector<Frame> frames_;
  std::vector<ValueSlot> values_;
  std::vector<uint32_t> keys_;  // name entries of the pending members
  NameTable names_;
  uint32_t objects_ = 0;  // objects closed so far
};

}  // namespace

JTokenRef BuildTree(const char* data, size_t size) {
  return Builder(data, size).Build();
}

}  // namespace PelPlugin::Data::Json
