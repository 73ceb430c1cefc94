/*
 * Exercises the mapper that turns registered C++ types into JSON text and back. The fixture
 * registers the types once for the whole suite, and the tests then write with ToJson, read with
 * ToObject and compare either text or fields. Registrations live in the mapper, not in a test, so
 * custom exporters and importers are removed after each test. The remaining tests cover refused
 * conversions, the nesting limit and ToJson calls from several threads.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "foundation/json/Json.h"
#include "foundation/json/JsonMapper.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

enum class Color : int32_t { Red = 1, Green = 2 };
// Both values need the 64-bit underlying type in some way: Big exceeds 32 bits, and Minus is
// written as its unsigned pattern 18446744073709551615, which must read back as -1.
enum class Wide : int64_t { Minus = -1, Big = 5000000000 };

struct Inner {
  int32_t n = 0;
  std::string s;
  // Lets the round trip compare Inner values, and the map that holds them, as a whole.
  bool operator==(const Inner&) const = default;
};

// Holds one member for each kind of mapping. A field added here takes part only once the fixture
// registers it, and then the expected text in the write test changes too.
struct Record {
  int32_t id = 0;
  int64_t big = 0;
  float f = 0;
  double d = 0;
  bool flag = false;
  std::string name;
  std::vector<int32_t> list;
  std::map<std::string, Inner> dict;
  std::optional<int32_t> maybe;
  Color color = Color::Red;
  Wide wide = Wide::Big;
  Inner inner;
  uint16_t small = 0;
  uint64_t huge = 0;
  char letter = 'a';
  // Registered with the ignore attribute. The default differs from the sample's "hidden", so a
  // reader that let the value through would be noticed.
  std::string secret = "keep";
  std::unordered_map<Color, int32_t> by_color;

  // Registered without a setter, which makes it a read-only property: written out, but dropped on
  // reading.
  int32_t Twice() const { return id * 2; }
  std::string Label() const { return label; }
  void SetLabel(std::string value) { label = std::move(value); }
  // Not registered as a field; it reaches the JSON only through the Label getter and setter.
  std::string label;
};

// Contains itself through the vector, which gives the tests JSON of any depth from a single type.
struct Node {
  int32_t value = 0;
  std::vector<Node> children;
};

struct Unregistered {
  int32_t x = 0;
};

class JsonMapperTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. The order of the Field calls is the order of the members in
  // the output, but the properties come before all fields although they are registered last.
  static void SetUpTestSuite() {
    JsonMapper::RegisterType<Inner>("Inner").Field("n", &Inner::n).Field("s", &Inner::s);
    JsonMapper::RegisterType<Record>("Record")
        .Field("id", &Record::id)
        .Field("big", &Record::big)
        .Field("f", &Record::f)
        .Field("d", &Record::d)
        .Field("flag", &Record::flag)
        .Field("name", &Record::name)
        .Field("list", &Record::list)
        .Field("dict", &Record::dict)
        .Field("maybe", &Record::maybe)
        .Field("color", &Record::color)
        .Field("wide", &Record::wide)
        .Field("inner", &Record::inner)
        .Field("small", &Record::small)
        .Field("huge", &Record::huge)
        .Field("letter", &Record::letter)
        .Field("secret", &Record::secret, JsonIgnoreAttribute{})
        .Field("by_color", &Record::by_color)
        .Property("Twice", &Record::Twice)
        .Property("Label", &Record::Label, &Record::SetLabel);
    JsonMapper::RegisterType<Node>("Node").Field("value", &Node::value).Field("children", &Node::children);
    // The names serve enum map keys, as in "by_color":{"Green":9}. A plain Color field is written
    // as its number, 2 for Green.
    JsonMapper::RegisterEnum<Color>({{"Red", Color::Red}, {"Green", Color::Green}});
  }
  // Drops custom conversions only. The type registrations and the built-in importers stay, and the
  // next tests depend on them.
  void TearDown() override {
    JsonMapper::UnregisterExporters();
    JsonMapper::UnregisterImporters();
  }

  // The values sit where a narrower type would lose them: 3000000000 exceeds int32, 1e40 exceeds
  // float, and small and huge hold the maximum of their types. The name has a quote and a two-byte
  // UTF-8 character to force both kinds of escape.
  static Record Sample() {
    Record r;
    r.id = 7;
    r.big = 3000000000;
    r.f = 0.5f;
    r.d = 1e40;
    r.flag = true;
    r.name = "na\"me \xC3\xA9";
    r.list = {1, 2};
    r.dict = {{"k", {3, "x"}}};
    r.maybe = 4;
    r.color = Color::Green;
    r.wide = Wide::Minus;
    r.inner = {5, "in"};
    r.small = 65535;
    r.huge = 18446744073709551615u;
    r.letter = 'z';
    r.secret = "hidden";
    r.by_color = {{Color::Green, 9}};
    r.label = "L";
    return r;
  }
};

TEST_F(JsonMapperTest, WritesPropertiesThenFields) {
  EXPECT_EQ(
      JsonMapper::ToJson(Sample()),
      R"({"Twice":14,"Label":"L","id":7,"big":3000000000,"f":0.5,"d":1E+40,"flag":true,)"
      R"("name":"na\"me \u00E9","list":[1,2],"dict":{"k":{"n":3,"s":"x"}},"maybe":4,"color":2,)"
      R"("wide":18446744073709551615,"inner":{"n":5,"s":"in"},"small":65535,"huge":18446744073709551615,)"
      R"("letter":"z","by_color":{"Green":9}})");
  EXPECT_EQ(JsonMapper::ToJson(Inner{1, "a"}, true), "{\n\t\"n\": 1,\n\t\"s\": \"a\"\n}");
}

TEST_F(JsonMapperTest, RoundTrip) {
  Record original = Sample();
  std::optional<Record> back = JsonMapper::ToObject<Record>(JsonMapper::ToJson(original));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 7);
  EXPECT_EQ(back->big, 3000000000);
  EXPECT_EQ(back->f, 0.5f);
  EXPECT_EQ(back->d, 1e40);
  EXPECT_TRUE(back->flag);
  EXPECT_EQ(back->name, original.name);
  EXPECT_EQ(back->list, original.list);
  EXPECT_EQ(back->dict, original.dict);
  EXPECT_EQ(back->maybe, 4);
  EXPECT_EQ(back->color, Color::Green);
  // The text held 18446744073709551615, so the reader has to bring an unsigned 64-bit number back
  // to a negative enum value.
  EXPECT_EQ(back->wide, Wide::Minus);
  EXPECT_EQ(back->inner, original.inner);
  EXPECT_EQ(back->small, 65535);
  EXPECT_EQ(back->huge, original.huge);
  EXPECT_EQ(back->letter, 'z');
  EXPECT_EQ(back->secret, "keep");  // ignored both ways
  EXPECT_EQ(back->by_color, original.by_color);
  EXPECT_EQ(back->label, "L");
  EXPECT_EQ(back->Twice(), 14);

  Node tree{1, {{2, {}}, {3, {{4, {}}}}}};
  std::string text = JsonMapper::ToJson(tree);
  EXPECT_EQ(
      text,
      R"({"value":1,"children":[{"value":2,"children":[]},{"value":3,"children":[{"value":4,"children":[]}]}]})");
  // Node has no equality operator, so the tree is compared by writing it a second time.
  EXPECT_EQ(JsonMapper::ToJson(*JsonMapper::ToObject<Node>(text)), text);
  EXPECT_EQ(JsonMapper::ToObject<std::vector<int32_t>>("[1,2,3]"), (std::vector<int32_t>{1, 2, 3}));
  // JSON names are text, so an integer key has to be converted from "5" back to 5.
  auto numbered = JsonMapper::ToObject<std::map<int32_t, std::string>>(R"({"5":"five"})");
  EXPECT_EQ(numbered->at(5), "five");
}

// Values of other JSON types go through the importers (the reader gives 0.5 as a float, 3 as an
// int32, 3000000000 as an int64).
TEST_F(JsonMapperTest, BaseImporters) {
  auto r = JsonMapper::ToObject<Record>(
      R"({"f":3,"d":0.5,"big":3,"small":3,"huge":3000000000,"letter":"q","color":1,"maybe":null,"name":null})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->f, 3.0f);
  EXPECT_EQ(r->d, 0.5);
  EXPECT_EQ(r->big, 3);
  EXPECT_EQ(r->small, 3);
  EXPECT_EQ(r->huge, 3000000000u);
  EXPECT_EQ(r->letter, 'q');
  EXPECT_EQ(r->color, Color::Red);
  // Null empties the optional and gives an empty string for the name; a plain int refuses it, as
  // the error table shows.
  EXPECT_FALSE(r->maybe);
  EXPECT_EQ(r->name, "");
  // A read-only property's value is read and dropped; unknown members are skipped.
  r = JsonMapper::ToObject<Record>(R"({"Twice":99,"unknown":{"a":[1,{"b":2}]},"id":3})");
  ASSERT_TRUE(r);
  // "id" follows a nested unknown value, so it is read correctly only if skipping consumed that
  // value down to its last bracket.
  EXPECT_EQ(r->id, 3);
  // Text without any value gives an empty optional, not an exception.
  EXPECT_FALSE(JsonMapper::ToObject<Record>(""));
  EXPECT_FALSE(JsonMapper::ToObject<Record>("  // nothing"));
}

TEST_F(JsonMapperTest, Errors) {
  // Conversions that would lose data or change the kind of value are refused, such as 1.5 to int
  // or 1 to bool. In the last case 125 is the character code of the closing brace, met where the
  // comma promised another name.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"id":"x"})", "Can't assign value 'x' (type std::string) to type int"},
      {R"({"id":1.5})", "Can't assign value '1.5' (type float) to type int"},
      {R"({"flag":1})", "Can't assign value '1' (type int) to type bool"},
      {R"({"id":null})", "Can't assign null to an Instance of type int"},
      {R"({"inner":[1]})", "Type Inner can't act as an array"},
      {R"({"id":{}})", "Type int can't act as an object"},
      {R"({"by_color":{"Blue":1}})",
       "Can't assign value 'Blue' (type std::string) to type "
       "PelPlugin::Data::Json::(anonymous namespace)::Color"},
      {R"({"letter":"long"})", "Can't assign value 'long' (type std::string) to type char"},
      {R"({"id":1,})", "Invalid token '125' in input string"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    const auto& input = text;  // a named reference: lambdas cannot capture bindings everywhere
    EXPECT_EQ(MessageOf([&] { JsonMapper::ToObject<Record>(input); }), message);
  }
  // Unknown members are skipped by default; with that switched off on the reader, the first one
  // throws.
  JsonReader strict(std::string(R"({"nope":1})"));
  strict.SetSkipNonMembers(false);
  EXPECT_EQ(MessageOf([&] { JsonMapper::ToObject<Record>(strict); }),
            "The type Record doesn't have the property 'nope'");
  // A null object is a caller's error and raises std::invalid_argument, which MessageOf would not
  // catch.
  EXPECT_THROW(JsonMapper::ToJson(static_cast<const Record*>(nullptr)), std::invalid_argument);
  // A bare number cannot be a whole document, so the writer refuses it at the top level.
  EXPECT_EQ(MessageOf([] { JsonMapper::ToJson(5); }), "Can't add a value here");
  std::string unregistered = MessageOf([] { JsonMapper::ToJson(Unregistered{}); });
  EXPECT_NE(unregistered.find("is not registered with the mapper"), std::string::npos) << unregistered;
}

TEST_F(JsonMapperTest, DepthLimit) {
  // Builds a root with the given number of single-child levels below it. The pointer stays valid
  // because each list gets just one element and is not grown again.
  auto chain = [](int depth) {
    Node root;
    Node* at = &root;
    for (int i = 0; i < depth; ++i) at = &at->children.emplace_back();
    return root;
  };
  // Every member is one step deeper than its object and every element one deeper than its list,
  // so the value of the node k levels down is written at depth 2k + 1.
  EXPECT_NO_THROW(JsonMapper::ToJson(chain(49)));
  // With 49 levels the deepest value sits at depth 99. With 50 the last node is at 100, which
  // still passes, and its int value at 101 is refused, so the message names int.
  EXPECT_EQ(MessageOf([&] { JsonMapper::ToJson(chain(50)); }),
            "Max allowed object depth reached while trying to export from type int");
  // A thousand openings go far past the limit, so the import has to stop on the way down, before
  // it reaches the closing run.
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += R"({"children":[)";
  deep += std::string(1000, ']') + std::string(1000, '}');
  // A search backwards from position 0 can only match at the start, so this checks the prefix and
  // leaves the type name open.
  EXPECT_EQ(MessageOf([&] {
              JsonMapper::ToObject<Node>(deep);
            }).rfind("Max allowed object depth reached while trying to import to type ", 0),
            0u);
  EXPECT_TRUE(JsonMapper::ToObject<Node>(JsonMapper::ToJson(chain(49))));
}

TEST_F(JsonMapperTest, CustomExportersAndImporters) {
  // Replaces the member-by-member output of Inner with one string: {8, "eight"} becomes "8:eight".
  JsonMapper::RegisterExporter<Inner>(
      [](const Inner& value, JsonWriter& writer) { writer.Write(std::to_string(value.n) + ":" + value.s); });
  // An importer is chosen by the pair of JSON value type and target type. This one splits at the
  // first colon, so "9:nine" gives 9 and "nine".
  JsonMapper::RegisterImporter<std::string, Inner>([](const std::string& text) {
    size_t colon = text.find(':');
    return Inner{std::stoi(text.substr(0, colon)), text.substr(colon + 1)};
  });
  // Takes precedence over the built-in number-to-enum conversion, and maps 0 to Green, a value the
  // enum itself does not have.
  JsonMapper::RegisterImporter<int32_t, Color>(
      [](const int32_t& value) { return value == 0 ? Color::Green : Color::Red; });
  Record r;
  r.inner = {8, "eight"};
  std::string text = JsonMapper::ToJson(r);
  EXPECT_NE(text.find(R"("inner":"8:eight")"), std::string::npos) << text;
  auto back = JsonMapper::ToObject<Record>(R"({"inner":"9:nine","color":0})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->inner, (Inner{9, "nine"}));
  EXPECT_EQ(back->color, Color::Green);

  // Done here and not left to TearDown, so that the lines below can show the registered fields
  // taking over again and the string being refused.
  JsonMapper::UnregisterExporters();
  JsonMapper::UnregisterImporters();
  EXPECT_NE(JsonMapper::ToJson(r).find(R"("inner":{"n":8,"s":"eight"})"), std::string::npos);
  EXPECT_EQ(MessageOf([] { JsonMapper::ToObject<Record>(R"({"inner":"9:nine"})"); }),
            "Can't assign value '9:nine' (type std::string) to type Inner");
}

TEST_F(JsonMapperTest, SharedWriterFromSeveralThreads) {
  std::vector<std::thread> threads;
  // Each thread counts into its own element, so no lock is needed, and the result is checked on
  // the main thread.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value because the loop changes it while the threads run.
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        // Every number is unique across threads, for example 3005 for thread 3 at step 5, so
        // output mixed in from another thread cannot pass as correct.
        Inner value{t * 1000 + i, "x"};
        if (JsonMapper::ToJson(value) != R"({"n":)" + std::to_string(t * 1000 + i) + R"(,"s":"x"})")
          ++wrong[t];
      }
    });
  }
  // The counters may be read only after all threads have finished.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace PelPlugin::Data::Json
