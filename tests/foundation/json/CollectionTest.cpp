/*
 * Exercises the token tree directly, mostly by building a small object or array, changing it, and
 * comparing its compact text. Objects, arrays and dotted paths answer a failed lookup in different
 * ways: an absent member gives a named None placeholder, while a bad array index throws. Error
 * texts are compared through MessageOf, which turns a JsonException into its message. The later
 * tables cover token equality and hashing, conversion from C++ values, and what the Parse and
 * OptParse entry points return for empty, wrong-kind and malformed text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <stdexcept>
#include <unordered_set>

#include "foundation/json/Json.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

// Pass only text that holds an object: Parse answers an absent reference for an empty text or an
// array, and the callers dereference the result unchecked.
JObjectRef ObjectOf(std::string_view text) {
  return JObject::Parse(text);
}

// Looking up an absent member does not insert it, so Count stays 1. The placeholder carries the
// name that was asked for; its Opt getter falls back to the given default, its Get getter is
// empty, and its As getter throws.
TEST(JsonObject, MissingMemberIsANamedPlaceholder) {
  JObjectRef object = ObjectOf(R"({"a":1})");
  JTokenRef missing = object["b"];
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->IsNone());
  EXPECT_EQ(missing->Name(), "b");
  EXPECT_EQ(object->Count(), 1);
  EXPECT_EQ(missing->OptInt(7), 7);
  EXPECT_FALSE(missing->GetInt().has_value());
  EXPECT_EQ(MessageOf([&] { missing->AsInt(); }), "Try to do AsInt() on None token! (name=\"b\")");
  // A placeholder is no collection: indexing it throws, a path lookup answers another placeholder.
  EXPECT_EQ(MessageOf([&] { object["x"]["y"]; }), "Try to do Get[string]() on None token! (name=\"x\")");
  EXPECT_FALSE(object->Get("x.y")->OptBool(false));
}

// Set on an existing name replaces the value in place, so "a" stays ahead of "b", and the new
// token takes the key as its name.
TEST(JsonObject, SettingKeepsOrderAndNames) {
  JObjectRef object = Make<JObject>();
  object->Add("a", 1);
  object->Add("b", 2);
  object->Set("a", JToken::From(3));
  EXPECT_EQ(object->ToString(), R"({"a":3,"b":2})");
  EXPECT_EQ(object["a"]->Name(), "a");

  // An absent reference is stored as a JNull, so the member exists and is written as null; it does
  // not remove the member.
  object->Set("c", JTokenRef());
  EXPECT_TRUE(object["c"]->IsNull());
  EXPECT_EQ(object->ToString(), R"({"a":3,"b":2,"c":null})");

  // A position is the decimal text of a member name, not the n-th member.
  object->Set(0, JToken::From("zero"));
  // Set(0, ...) created a member named "0". The object on the next line has one member, "a", yet
  // [0] finds only a placeholder because no member is called "0".
  EXPECT_EQ(object[0]->AsString(), "zero");
  EXPECT_TRUE(ObjectOf(R"({"a":1})")[0]->IsNone());

  // Remove reports whether the name was there, hence true and then false for the same key.
  EXPECT_TRUE(object->Remove("b"));
  EXPECT_FALSE(object->Remove("b"));
  object->Add("d", true);
  EXPECT_EQ(object->ToString(), R"({"a":3,"c":null,"0":"zero","d":true})");
  // The views do not own their text, so they are compared here, before Clear runs.
  std::vector<std::string_view> keys = object->Keys();
  EXPECT_EQ(keys, (std::vector<std::string_view>{"a", "c", "0", "d"}));
  object->Clear();
  EXPECT_EQ(object->ToString(), "{}");
}

TEST(JsonObject, DuplicateNamesKeepTheLastValueAtTheFirstPosition) {
  // Parsing checks small objects pairwise and large ones through the index.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      {R"({"a":1,"a":2,"a":3})", R"({"a":3})"},
      {R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"b":10,"j":11})",
       R"({"a":1,"b":10,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":11})"},
      // The last value a collection: it takes the name as well.
      {R"({"a":1,"a":{"x":[]}})", R"({"a":{"x":[]}})"},
      {R"({"a":[1],"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"a":[10]})",
       R"({"a":[10],"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9})"},
  };
  // Checking the text alone would miss a replaced value that kept a stale name, so each member's
  // token is also compared with its key.
  for (const auto& [text, expected] : cases) {
    JObjectRef object = ObjectOf(text);
    EXPECT_EQ(object->ToString(), expected) << text;
    for (const JObjectMember& member : object->Members()) EXPECT_EQ(member.value->Name(), member.key) << text;
  }
  // Eleven members were parsed but "b" came twice, so ten remain. "j" moved from the eleventh
  // place to the tenth, and a lookup through positions taken before the merge would miss it.
  JObjectRef large = ObjectOf(cases[2].first);
  EXPECT_EQ(large["b"]->AsInt(), 10);
  EXPECT_EQ(large["j"]->AsInt(), 11);
  EXPECT_EQ(large->Count(), 10);
}

// Large objects switch to a hash index; lookups, replacement and removal must stay right.
TEST(JsonObject, ManyMembers) {
  JObjectRef object = Make<JObject>();
  for (int i = 0; i < 1000; ++i) object->Add("k" + std::to_string(i), i);
  // Multiples of 3 are replaced by their negative and then the even keys are removed, so k6 is
  // replaced and later dropped, k3 ends as -3 and k5 keeps 5.
  for (int i = 0; i < 1000; i += 3) object->Set("k" + std::to_string(i), JToken::From(-i));
  for (int i = 0; i < 1000; i += 2) object->Remove("k" + std::to_string(i));
  EXPECT_EQ(object->Count(), 500);
  for (int i = 0; i < 1000; ++i) {
    JTokenRef member = object["k" + std::to_string(i)];
    if (i % 2 == 0) {
      EXPECT_TRUE(member->IsNone()) << i;
    } else {
      EXPECT_EQ(member->AsInt(), i % 3 == 0 ? -i : i) << i;
    }
  }
  // Removal keeps the order of what is left: with k0 gone the first key is k1, and the last is
  // still k999.
  EXPECT_EQ(object->Members().front().key, "k1");
  EXPECT_EQ(object->Members().back().key, "k999");

  // Cleared, a large object (parsed and looked into) starts again from nothing.
  JObjectRef parsed = ObjectOf(R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10})");
  EXPECT_EQ(parsed["j"]->AsInt(), 10);
  parsed->Clear();
  EXPECT_TRUE(parsed["a"]->IsNone());
  // The names go back in the reverse of their parsed order. The text must follow the new order, so
  // no old position may survive Clear.
  parsed->Set("j", JToken::From(1));
  parsed->Set("a", JToken::From(2));
  EXPECT_EQ(parsed->Count(), 2);
  EXPECT_EQ(parsed->ToString(), R"({"j":1,"a":2})");
}

// A token stored under two names keeps each object's own key.
TEST(JsonObject, SharedTokenWritesEachObjectsKey) {
  JObjectRef first = ObjectOf(R"({"a":{"x":1}})");
  JObjectRef second = Make<JObject>();
  // Both objects now hold the same token, and storing it here renames it to "b". The first object
  // must still write "a", so writing has to use the member key and not the token's name.
  second->Set("b", first["a"]);
  EXPECT_EQ(first->ToString(), R"({"a":{"x":1}})");
  EXPECT_EQ(second->ToString(), R"({"b":{"x":1}})");
  EXPECT_EQ(first["a"]->Name(), "b");  // the name it was last stored under
}

// Storing a token also sets its name, and here the key is that very name. With 26 letters the text
// is too long for the short-string buffer of the common standard libraries, so a key read after
// its storage was replaced would show up as a wrong member name.
TEST(JsonObject, SetWithItsOwnNameAsKey) {
  JObjectRef object = ObjectOf(R"({"abcdefghijklmnopqrstuvwxyz":1})");
  JTokenRef member = object["abcdefghijklmnopqrstuvwxyz"];
  object->Set(member->Name(), member);
  EXPECT_EQ(object->ToString(), R"({"abcdefghijklmnopqrstuvwxyz":1})");
}

// An array takes an integer or its decimal text as position. Other text is refused as a wrong kind
// of access, and a position outside 0 to Count - 1 as out of range.
TEST(JsonArray, Indexing) {
  JArrayRef array = JArray::Parse("[10,20,30]");
  EXPECT_EQ(array[1]->AsInt(), 20);
  EXPECT_EQ(array["1"]->AsInt(), 20);
  EXPECT_EQ(MessageOf([&] { array["x"]; }), "Try to do Get[string]() on Array token! (name=\"\")");
  EXPECT_EQ(MessageOf([&] { array->Set("x", JToken::From(1)); }),
            "Try to do Set[string]() on Array token! (name=\"\")");
  // The messages quote the array's own name, which was empty up to here.
  array->SetName("list");
  EXPECT_EQ(MessageOf([&] { array[3]; }), "Index 3 out of array range! (count=3,name=\"list\")");
  EXPECT_EQ(MessageOf([&] { array[-1]; }), "Index -1 out of array range! (count=3,name=\"list\")");
  EXPECT_EQ(MessageOf([&] { array->Set(3, JToken::From(1)); }),
            "Index 3 out of array range! (count=3,name=\"list\")");
  // The refused Set calls must leave the contents as they were.
  EXPECT_EQ(array->ToString(), "[10,20,30]");
  array->Set("2", JTokenRef());
  EXPECT_EQ(array->ToString(), "[10,20,null]");

  // First and Last answer an absent reference on an empty array, whereas indexing it throws.
  JArrayRef empty = Make<JArray>();
  EXPECT_FALSE(empty->First());
  EXPECT_FALSE(empty->Last());
  EXPECT_EQ(MessageOf([&] { empty[0]; }), "Index 0 out of array range! (count=0,name=\"\")");
  EXPECT_EQ(array->First()->AsInt(), 10);
  EXPECT_TRUE(array->Last()->IsNull());
}

TEST(JsonArray, ListOperations) {
  JArrayRef array = Make<JArray>();
  array->Add(5);
  array->Add(JToken::From(int64_t{5}));
  array->Add(5);
  array->Add(JTokenRef());
  array->Insert(0, JToken::From("first"));
  EXPECT_EQ(array->ToString(), R"(["first",5,5,5,null])");
  // Equality, not identity: a new JInt 5 finds the first JInt 5, skipping the JLong.
  EXPECT_EQ(array->IndexOf(JToken::From(5)), 1);
  // Only the first match goes, which was at position 1. What remains is "first", the JLong 5, the
  // second JInt 5 and null, so the next search finds position 2.
  EXPECT_TRUE(array->Remove(JToken::From(5)));
  EXPECT_EQ(array->IndexOf(JToken::From(5)), 2);
  // Add stored the absent reference as a JNull, so a fresh JNull matches it while an absent
  // reference matches no element.
  EXPECT_TRUE(array->Contains(Make<JNull>()));
  EXPECT_FALSE(array->Contains(JTokenRef()));
  EXPECT_FALSE(array->Remove(JToken::From(6)));
  array->RemoveAt(0);
  EXPECT_EQ(array->ToString(), "[5,5,null]");
  EXPECT_THROW(array->RemoveAt(3), std::out_of_range);
  EXPECT_THROW(array->Insert(4, JToken::From(1)), std::out_of_range);
  EXPECT_EQ(array->Count(), 3);

  // Three elements copied from offset 1 fill slots 1 to 3 and leave slot 0 absent. Offset 2 would
  // need five slots, so it throws. The copies are references to the same tokens, not clones.
  std::vector<JTokenRef> target(4);
  array->CopyTo(target, 1);
  EXPECT_FALSE(target[0]);
  EXPECT_EQ(target[1].Get(), array[0].Get());
  EXPECT_THROW(array->CopyTo(target, 2), std::out_of_range);
  EXPECT_FALSE(array->IsReadOnly());

  // Storing into an array keeps an element's name.
  JTokenRef named = JToken::From(1);
  named->SetName("n");
  array->Add(named);
  EXPECT_EQ(array->Last()->Name(), "n");
}

TEST(JsonArray, FromRanges) {
  std::list<std::string> words = {"a", "b"};
  JArray array(words);
  EXPECT_EQ(array.ToString(), R"(["a","b"])");
  array.AddRange(std::vector<int32_t>{1, 2});
  // A null range pointer adds nothing, unlike a null element, which would become a JNull.
  array.AddRange(static_cast<const std::vector<int32_t>*>(nullptr));
  EXPECT_EQ(array.ToString(), R"(["a","b",1,2])");
  int count = 0;
  for (const JTokenRef& item : array) count += item->IsValid();
  EXPECT_EQ(count, 4);
}

// Each dot separates one step, a member name in an object or a position in an array. Once a step
// meets a missing member or a scalar, the result is a placeholder named after the last step, as
// "e.b.c" gives "c".
TEST(JsonPath, Lookup) {
  JObjectRef root = ObjectOf(R"({"a":{"b":{"c":1}},"e":{},"x":5,"list":[{"v":"first"},2],"":{"":3}})");
  struct Case {
    std::string path;
    std::string expected;  // compact text of the result, or "none:<name>"
  };
  // Empty steps count as names: "." is two empty names and reaches 3 through the member "", while
  // "a..c" looks for "" inside "a", finds nothing and ends as a placeholder named "c".
  const Case cases[] = {
      {"a.b.c", "1"},    {"a.b", R"({"c":1})"}, {"e.b.c", "none:c"}, {"e.b", "none:b"},
      {"x.y", "none:y"}, {"list.0.v", "first"}, {"list.1", "2"},     {"missing", "none:missing"},
      {".", "3"},        {"a..c", "none:c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    JTokenRef found = root->Get(c.path);
    ASSERT_TRUE(found);
    if (found->IsNone()) {
      EXPECT_EQ("none:" + found->Name(), c.expected);
    } else {
      EXPECT_EQ(found->ToString(), c.expected);
    }
  }
  EXPECT_EQ(root->Get("a.b.c")->Type(), JType::Number);
  // Arrays are strict even in the middle of a path: a step that is no position, or one past the
  // end, throws instead of giving a placeholder.
  EXPECT_EQ(MessageOf([&] { root->Get("list.v"); }),
            "Try to do Get[string]() on Array token! (name=\"list\")");
  EXPECT_EQ(MessageOf([&] { root->Get("list.2"); }), "Index 2 out of array range! (count=2,name=\"list\")");
  // A scalar does not split the path at all, so its placeholder is named "a.b", not "b".
  EXPECT_EQ(JInt(1).Get("a.b")->Name(), "a.b");
}

// Scalars are equal when both the token type and the value match, so int 5 differs from long 5,
// and NaN differs from itself. Objects and arrays compare by identity, and None tokens are equal
// whatever their names.
TEST(JsonEquality, Table) {
  JObjectRef object = Make<JObject>();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string label;
    JTokenRef left, right;
    bool equal;
  };
  const Case cases[] = {
      {"int/int", JToken::From(5), JToken::From(5), true},
      {"int/other int", JToken::From(5), JToken::From(6), false},
      {"int/long", JToken::From(5), JToken::From(int64_t{5}), false},
      {"int/float", JToken::From(5), JToken::From(5.0f), false},
      {"double/double", JToken::From(0.5), JToken::From(0.5), true},
      {"nan/nan", JToken::From(nan), JToken::From(nan), false},
      {"string/string", JToken::From("é"), JToken::From("é"), true},
      {"string/other", JToken::From("a"), JToken::From("A"), false},
      {"bool/bool", JToken::From(true), JToken::From(true), true},
      {"bool/int", JToken::From(true), JToken::From(1), false},
      {"none/none", Make<JNone>("a"), Make<JNone>("b"), true},
      {"null/null", Make<JNull>(), Make<JNull>(), true},
      {"none/null", Make<JNone>(), Make<JNull>(), false},
      {"object/other object", Make<JObject>(), Make<JObject>(), false},
      {"object/itself", object, object, true},
      {"array/other array", Make<JArray>(), Make<JArray>(), false},
      {"none/absent", Make<JNone>(), JTokenRef(), false},
      {"absent/null", JTokenRef(), Make<JNull>(), false},
      {"absent/absent", JTokenRef(), JTokenRef(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
    // Hash containers need equal keys to hash alike; unequal ones may collide, so nothing is asked
    // of them.
    if (c.equal) {
      EXPECT_EQ(std::hash<JTokenRef>()(c.left), std::hash<JTokenRef>()(c.right));
    }
  }
  EXPECT_EQ(Make<JNone>("x")->GetHashCode(), 0u);
  // The two int tokens holding 1 collapse into one entry, and the string "1" stays apart.
  std::unordered_set<JTokenRef> set = {JToken::From(1), JToken::From("1"), JToken::From(1)};
  EXPECT_EQ(set.size(), 2u);
}

// The C++ type of the argument picks the token type, and the value plays no part: int64_t 1
// becomes a JLong although it would fit a JInt. Null pointers, absent references and empty
// optionals all become a JNull.
TEST(JsonCreate, Conversions) {
  JTokenRef list = JToken::Create(std::vector<std::string>{"a", "b"});
  ASSERT_TRUE(list->IsArray());
  EXPECT_TRUE(list[0]->IsString());
  EXPECT_EQ(list->ToString(), R"(["a","b"])");
  EXPECT_EQ(JToken::Create(std::vector<std::vector<int32_t>>{{1}, {}})->ToString(), "[[1],[]]");
  EXPECT_EQ(JToken::Create(std::vector<std::optional<double>>{1.5, std::nullopt})->ToString(), "[1.5,null]");
  EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
  EXPECT_TRUE(JToken::Create(JTokenRef())->IsNull());
  EXPECT_TRUE(JToken::Create(static_cast<const char*>(nullptr))->IsNull());
  JTokenRef token = JToken::From(1);
  // An existing token is passed through as the same instance, not wrapped or copied.
  EXPECT_EQ(JToken::Create(token).Get(), token.Get());
  EXPECT_TRUE(dynamic_cast<JLong*>(JToken::Create(int64_t{1}).Get()));
  EXPECT_TRUE(dynamic_cast<JFloat*>(JToken::Create(1.0f).Get()));
  EXPECT_TRUE(dynamic_cast<JDouble*>(JToken::Create(1.0).Get()));
  EXPECT_TRUE(dynamic_cast<JBool*>(JToken::Create(true).Get()));
  EXPECT_EQ(JToken::Create(JNative(std::string("v")))->AsString(), "v");
  EXPECT_EQ(MessageOf([] { JToken::Create(uint16_t{1}); }), "Can not cast from unsigned short to JToken!");
  // Elements are converted one by one, so the message names the element type and not the vector.
  EXPECT_EQ(MessageOf([] { JToken::Create(std::vector<uint8_t>{1}); }),
            "Can not cast from unsigned char to JToken!");
  EXPECT_THROW(JToken::Create(uint16_t{1}), JInvalidTypeException);
}

TEST(JsonParseEntryPoints, Table) {
  struct Case {
    std::string text;
    std::string parse;         // compact text, "none" (no token) or "throws"
    std::string object_parse;  // JObject::Parse
    std::string object_opt;    // JObject::OptParse(text)
    std::string array_opt;     // JArray::OptParse(text)
  };
  // Text without a value is no error and gives no token, and neither is an array given to
  // JObject::Parse. The one-argument OptParse calls turn all of these, and malformed text, into an
  // empty collection.
  const Case cases[] = {
      {"", "none", "none", "{}", "[]"},
      {" /* only a comment */ ", "none", "none", "{}", "[]"},
      {R"({"a":1})", R"({"a":1})", R"({"a":1})", R"({"a":1})", "[]"},
      {"[1,2]", "[1,2]", "none", "{}", "[1,2]"},
      {"[1,2,]", "throws", "throws", "{}", "[]"},
      {"5", "throws", "throws", "{}", "[]"},
      {R"({"a":})", "throws", "throws", "{}", "[]"},
  };
  // Only JsonException counts as "throws"; another exception type would escape and fail the test.
  auto describe = [](const std::function<JTokenRef()>& parse) -> std::string {
    try {
      JTokenRef token = parse();
      return token ? token->ToString() : "none";
    } catch (const JsonException&) {
      return "throws";
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(describe([&] { return JToken::Parse(c.text); }), c.parse);
    EXPECT_EQ(describe([&] { return JObject::Parse(c.text); }), c.object_parse);
    EXPECT_EQ(describe([&] { return JObject::OptParse(c.text); }), c.object_opt);
    EXPECT_EQ(describe([&] { return JArray::OptParse(c.text); }), c.array_opt);
    JTokenRef def = JToken::From("def");
    std::string opt = describe([&] { return JToken::OptParse(c.text, def); });
    // The default stands in only for a parse that throws. Empty text still gives no token, even
    // though a default was passed.
    EXPECT_EQ(opt, c.parse == "throws" ? "def" : c.parse);
  }
  JObjectRef def = Make<JObject>();
  // With an explicit default, a value of the wrong kind returns that same instance, and an absent
  // default comes back absent instead of as an empty array.
  EXPECT_EQ(JObject::OptParse("[1]", def).Get(), def.Get());
  EXPECT_EQ(JArray::OptParse("{}", JArrayRef()).Get(), nullptr);
  // A null text pointer gives the default, unlike the empty string above, which gives no token.
  EXPECT_EQ(JToken::OptParse(static_cast<const char*>(nullptr), def).Get(), def.Get());
}

}  // namespace
}  // namespace PelPlugin::Data::Json
