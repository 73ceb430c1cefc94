// Fuzzes the parsed tree, which holds its scalars in place until they are reached, against the same
// document built call by call. For every text the reader accepts:
//  - the text written from the untouched tree (compact and pretty) is the text written after every
//    element was reached, the text of a deep copy built with Set and Add, and the text of the
//    reader's own tree; written text read back and written again settles at once;
//  - whichever entry point reaches an element first (index, name, path, Items, Members, iteration,
//    First/Last, IndexOf, CopyTo), every later one gives that same token, with the class, Name,
//    value and hash the reader's tree has at the same place;
//  - the same list and member operations (removing, inserting, replacing, sharing a token between
//    collections, which renames it, clearing) on the parsed tree and on the reader's tree leave
//    both with the same text and the same names;
//  - every number of the input is typed by the scanner's quick paths as by a full parse.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "foundation/json/Json.h"
#include "foundation/json/NumberToken.h"
#include "foundation/json/TokenParser.h"

namespace {

using namespace PelPlugin::Data::Json;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_json_tree: %s\n%s\n", what, detail.c_str());
  std::abort();
}

void ExpectText(const char* what, const std::string& expected, const std::string& actual) {
  if (expected != actual) Fail(what, expected + "\n---\n" + actual);
}

// A small deterministic generator seeded from the input, choosing entry points and operations.
class Choices {
 public:
  explicit Choices(std::string_view text) {
    for (unsigned char c : text) state_ = (state_ ^ c) * 0x100000001b3ull;
  }
  uint32_t Next(uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return bound == 0 ? 0 : static_cast<uint32_t>(state_ % bound);
  }

 private:
  uint64_t state_ = 0xcbf29ce484222325ull;
};

// The collections of a tree in document order, found without reaching any scalar.
std::vector<const JCollection*> Collections(const JToken& root) {
  std::vector<const JCollection*> found;
  std::vector<const JCollection*> pending{static_cast<const JCollection*>(&root)};
  while (!pending.empty()) {
    const JCollection* collection = pending.back();
    pending.pop_back();
    found.push_back(collection);
    std::vector<const JCollection*> inner;
    auto visit = [&](const ValueSlot& slot) {
      const JToken* token = slot.HeldToken();
      if (token && (token->IsObject() || token->IsArray()))
        inner.push_back(static_cast<const JCollection*>(token));
    };
    if (collection->IsObject()) {
      for (const StoredMember& member : static_cast<const JObject*>(collection)->StoredMembers())
        visit(member.value);
    } else {
      for (const ValueSlot& slot : static_cast<const JArray*>(collection)->Slots()) visit(slot);
    }
    pending.insert(pending.end(), inner.rbegin(), inner.rend());
  }
  return found;
}

// The element at `position`, reached through one of the entry points callers use.
const JToken* Reach(const JCollection& collection, int32_t position, uint32_t way) {
  if (collection.IsArray()) {
    const auto& array = static_cast<const JArray&>(collection);
    switch (way % 9) {
      case 0:
        return array[position].Get();
      case 1:
        return array[std::string_view(std::to_string(position))].Get();
      case 2:
        return array.Get(std::to_string(position)).Get();
      case 3:
        return array.Items()[static_cast<size_t>(position)].Get();
      case 4: {
        int32_t at = 0;
        for (const JTokenRef& item : collection)
          if (at++ == position) return item.Get();
        return nullptr;
      }
      case 5:
        if (position == 0) return array.First().Get();
        if (position == array.Count() - 1) return array.Last().Get();
        return (array.begin() + position)->Get();
      case 6: {
        // IndexOf reaches every element up to the first equal one.
        JTokenRef probe = array.ElementAt(position);
        int32_t found = array.IndexOf(probe);
        if (found < 0 || found > position) Fail("IndexOf misses an element", array.ToString());
        return probe.Get();
      }
      case 7: {
        std::vector<JTokenRef> copied(static_cast<size_t>(array.Count()) + 1);
        array.CopyTo(copied, 1);
        return copied[static_cast<size_t>(position) + 1].Get();
      }
      default:
        return collection.ElementAt(position).Get();
    }
  }
  const auto& object = static_cast<const JObject&>(collection);
  std::string key(object.Keys()[static_cast<size_t>(position)]);
  switch (way % 5) {
    case 0:
      return object[std::string_view(key)].Get();
    case 1:
      if (key.find('.') == std::string::npos) return object.Get(key).Get();
      return object[std::string_view(key)].Get();
    case 2:
      return object.Members()[static_cast<size_t>(position)].value.Get();
    case 3: {
      int32_t at = 0;
      for (const JTokenRef& item : collection)
        if (at++ == position) return item.Get();
      return nullptr;
    }
    default:
      return collection.ElementAt(position).Get();
  }
}

// The elements of every collection as tokens, listed the plain way (Items, Members). Unless a
// token was shared since, a member's token carries the member's name.
std::vector<const JToken*> Listed(const JToken& root, bool own_names) {
  std::vector<const JToken*> tokens;
  for (const JCollection* collection : Collections(root)) {
    if (collection->IsObject()) {
      for (const JObjectMember& member : static_cast<const JObject*>(collection)->Members()) {
        if (own_names && member.value->Name() != member.key.Str())
          Fail("a member's token has another name", member.key.Str());
        tokens.push_back(member.value.Get());
      }
    } else {
      for (const JTokenRef& item : static_cast<const JArray*>(collection)->Items())
        tokens.push_back(item.Get());
    }
  }
  return tokens;
}

// Reaches every element, each collection in an order and through entry points the input chooses,
// and checks that listing them afterwards gives the very tokens reached.
void ReachEverything(const JToken& root, Choices& choices) {
  std::vector<const JToken*> reached;
  for (const JCollection* collection : Collections(root)) {
    int32_t count = collection->Count();
    std::vector<const JToken*> these(static_cast<size_t>(count));
    bool backwards = choices.Next(2) == 1;
    for (int32_t i = 0; i < count; ++i) {
      int32_t position = backwards ? count - 1 - i : i;
      these[static_cast<size_t>(position)] = Reach(*collection, position, choices.Next(16));
    }
    // A second way must give the same token back.
    for (int32_t i = 0; i < count; ++i)
      if (Reach(*collection, i, choices.Next(16)) != these[static_cast<size_t>(i)])
        Fail("two ways to an element give two tokens", collection->ToString());
    reached.insert(reached.end(), these.begin(), these.end());
  }
  if (Listed(root, true) != reached) Fail("listing gives other tokens than reaching", root.ToString());
}

// Same classes, names, values and hashes at every place of the two trees.
void ExpectSameTokens(const JToken& parsed, const JToken& built, bool own_names) {
  std::vector<const JToken*> left = Listed(parsed, own_names);
  std::vector<const JToken*> right = Listed(built, own_names);
  if (left.size() != right.size()) Fail("element counts differ", parsed.ToString() + "\n" + built.ToString());
  for (size_t i = 0; i < left.size(); ++i) {
    const JToken& a = *left[i];
    const JToken& b = *right[i];
    if (typeid(a) != typeid(b)) Fail("classes differ", a.ToString() + " / " + b.ToString());
    if (a.Name() != b.Name()) Fail("names differ", a.Name() + " / " + b.Name());
    if (a.IsValue() && (!a.Equals(b) || a.GetHashCode() != b.GetHashCode()))
      Fail("values differ", a.ToString() + " / " + b.ToString());
  }
}

// A copy built the way a caller builds a tree: new tokens, Set and Add.
JTokenRef ScalarCopy(const JToken& token) {
  if (auto* t = dynamic_cast<const JString*>(&token)) return JToken::From(t->value);
  if (auto* t = dynamic_cast<const JInt*>(&token)) return JToken::From(t->value);
  if (auto* t = dynamic_cast<const JLong*>(&token)) return JToken::From(t->value);
  if (auto* t = dynamic_cast<const JFloat*>(&token)) return JToken::From(t->value);
  if (auto* t = dynamic_cast<const JDouble*>(&token)) return JToken::From(t->value);
  if (auto* t = dynamic_cast<const JBool*>(&token)) return JToken::From(t->value);
  return Make<JNull>();
}

JTokenRef DeepCopy(const JToken& root) {
  auto empty_like = [](const JToken& collection) -> JTokenRef {
    if (collection.IsObject()) return Make<JObject>();
    return Make<JArray>();
  };
  JTokenRef copy = empty_like(root);
  std::vector<std::pair<const JToken*, JToken*>> pending{{&root, copy.Get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    auto copied = [&](const JToken& item) {
      JTokenRef made = item.IsObject() || item.IsArray() ? empty_like(item) : ScalarCopy(item);
      if (item.IsObject() || item.IsArray()) pending.emplace_back(&item, made.Get());
      return made;
    };
    if (from->IsObject()) {
      for (const JObjectMember& member : static_cast<const JObject*>(from)->Members())
        static_cast<JObject*>(to)->Set(member.key.Str(), copied(*member.value));
    } else {
      for (const JTokenRef& item : static_cast<const JArray*>(from)->Items())
        static_cast<JArray*>(to)->Add(copied(*item));
    }
  }
  return copy;
}

// One operation, the same on both trees: collections and positions by their place in the document.
void Change(JToken& parsed, JToken& built, Choices& choices) {
  std::vector<const JCollection*> left = Collections(parsed);
  std::vector<const JCollection*> right = Collections(built);
  if (left.size() != right.size())
    Fail("collection counts differ", parsed.ToString() + "\n" + built.ToString());
  size_t which = choices.Next(static_cast<uint32_t>(left.size()));
  auto* a = const_cast<JCollection*>(left[which]);
  auto* b = const_cast<JCollection*>(right[which]);
  int32_t count = a->Count();
  auto position = static_cast<int32_t>(choices.Next(static_cast<uint32_t>(count) + 1));

  // A scalar of the same document (shared from now on) or a new one.
  auto pick = [&]() -> std::pair<JTokenRef, JTokenRef> {
    size_t from = choices.Next(static_cast<uint32_t>(left.size()));
    int32_t size = left[from]->Count();
    if (size > 0 && choices.Next(3) != 0) {
      auto at = static_cast<int32_t>(choices.Next(static_cast<uint32_t>(size)));
      JTokenRef x = left[from]->ElementAt(at);
      JTokenRef y = right[from]->ElementAt(at);
      if (x->IsValue() || x->IsNull()) return {x, y};
    }
    switch (choices.Next(4)) {
      case 0:
        return {JToken::From(7), JToken::From(7)};
      case 1:
        return {JToken::From("shared"), JToken::From("shared")};
      case 2:
        return {JTokenRef(), JTokenRef()};
      default:
        return {JToken::From(0.5f), JToken::From(0.5f)};
    }
  };

  if (a->IsArray()) {
    auto* x = static_cast<JArray*>(a);
    auto* y = static_cast<JArray*>(b);
    switch (choices.Next(6)) {
      case 0:
        if (position < count) {
          x->RemoveAt(position);
          y->RemoveAt(position);
        }
        break;
      case 1: {
        auto [p, q] = pick();
        x->Insert(position, p);
        y->Insert(position, q);
        break;
      }
      case 2:
        if (position < count) {
          auto [p, q] = pick();
          x->Set(position, p);
          y->Set(position, q);
        }
        break;
      case 3: {
        auto [p, q] = pick();
        if (p && x->Remove(p) != y->Remove(q)) Fail("Remove answers differ", x->ToString());
        break;
      }
      case 4: {
        auto [p, q] = pick();
        x->Add(p);
        y->Add(q);
        break;
      }
      default:
        if (choices.Next(8) == 0) {
          x->Clear();
          y->Clear();
        }
        break;
    }
    return;
  }
  auto* x = static_cast<JObject*>(a);
  auto* y = static_cast<JObject*>(b);
  std::string key = position < count ? std::string(x->Keys()[static_cast<size_t>(position)])
                                     : "new" + std::to_string(position);
  switch (choices.Next(4)) {
    case 0:
      if (x->Remove(key) != y->Remove(key)) Fail("Remove answers differ", x->ToString());
      break;
    case 1:
    case 2: {
      auto [p, q] = pick();
      x->Set(key, p);
      y->Set(key, q);
      break;
    }
    default:
      if (choices.Next(8) == 0) {
        x->Clear();
        y->Clear();
      }
      break;
  }
}

// Every number of the input typed by the scanner's quick paths (digits taken eight at a time, the
// quick float) as by a full parse of its text.
void ExpectNumbersTyped(std::string_view text) {
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end;) {
    bool starts = (*p == '-' || (*p >= '0' && *p <= '9')) &&
                  (p == text.data() || !(p[-1] == '-' || p[-1] == '.' || (p[-1] >= '0' && p[-1] <= '9')));
    if (!starts) {
      ++p;
      continue;
    }
    DecimalParts parts;
    bool well_formed;
    const char* stop = ScanDecimal(p, end, parts, well_formed);
    std::string_view number(p, static_cast<size_t>(stop - p));
    p = stop > p ? stop : p + 1;
    if (!well_formed) continue;
    NumberToken quick = ClassifyNumber(number, parts);
    NumberToken full = number_token::ClassifyRest(number, SplitNumber(number));
    bool same = quick.kind == full.kind && quick.is_unsigned == full.is_unsigned;
    if (same) {
      switch (quick.kind) {
        case JsonToken::Float:
          same = std::memcmp(&quick.float_value, &full.float_value, sizeof(float)) == 0;
          break;
        case JsonToken::Double:
          same = std::memcmp(&quick.double_value, &full.double_value, sizeof(double)) == 0;
          break;
        case JsonToken::Long:
          same = quick.long_value == full.long_value;
          break;
        default:
          same = quick.int_value == full.int_value;
          break;
      }
    }
    if (!same) Fail("a number's quick typing differs from its full parse", std::string(number));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ExpectNumbersTyped(text);
  JTokenRef untouched;
  try {
    untouched = JToken::Parse(text);
  } catch (const JsonException&) {
    return 0;
  }
  if (!untouched) return 0;
  Choices choices(text);
  const std::string compact = untouched->ToString();
  const std::string pretty = untouched->ToFormatString();

  JTokenRef built = ParseWithReader(text);
  ExpectText("the reader's tree writes other text", compact, built->ToString());
  ExpectText("the reader's tree writes other pretty text", pretty, built->ToFormatString());

  // Read back, written text stays as it is. (Once: a double written with 15 digits that lies in the
  // float range reads back as a float, written with 7; from then on the text is settled.)
  std::string settled = JToken::Parse(compact)->ToString();
  ExpectText("written text read back writes other text", settled, JToken::Parse(settled)->ToString());
  std::string settled_pretty = JToken::Parse(pretty)->ToFormatString();
  ExpectText("pretty text read back writes other text", settled_pretty,
             JToken::Parse(settled_pretty)->ToFormatString());

  // Reached in part (the pretty writer first), then wholly.
  JTokenRef reached = JToken::Parse(text);
  if (reached->Count() > 0) Reach(*reached->AsCollection(), 0, choices.Next(16));
  ExpectText("a partly reached tree writes other pretty text", pretty, reached->ToFormatString());
  ReachEverything(*reached, choices);
  ExpectText("a reached tree writes other text", compact, reached->ToString());
  ExpectText("a reached tree writes other pretty text", pretty, reached->ToFormatString());
  ExpectSameTokens(*reached, *built, true);

  JTokenRef copy = DeepCopy(*JToken::Parse(text));
  ExpectText("a copy built call by call writes other text", compact, copy->ToString());
  ExpectText("a copy built call by call writes other pretty text", pretty, copy->ToFormatString());

  // The same changes on a fresh parsed tree and the reader's tree.
  JTokenRef changed = JToken::Parse(text);
  for (int step = 0; step < 12; ++step) {
    Change(*changed, *built, choices);
    if (choices.Next(4) == 0)
      ExpectText("changed trees write other text", built->ToString(), changed->ToString());
  }
  ExpectText("changed trees write other text", built->ToString(), changed->ToString());
  ExpectText("changed trees write other pretty text", built->ToFormatString(), changed->ToFormatString());
  ExpectSameTokens(*changed, *built, false);
  return 0;
}
