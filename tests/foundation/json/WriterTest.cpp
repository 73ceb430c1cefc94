#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "foundation/json/Json.h"
#include "foundation/json/NumberFormat.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

// A value written as the only element of an array, without the brackets.
template <class T>
std::string Written(T value) {
  JsonWriter writer;
  writer.WriteArrayStart();
  writer.Write(value);
  writer.WriteArrayEnd();
  std::string text = writer.ToString();
  return text.substr(1, text.size() - 2);
}

TEST(JsonWriter, DoubleFormat) {
  const std::pair<double, std::string> cases[] = {
      {1, "1.0"},
      {0.5, "0.5"},
      {100, "100.0"},
      {-2.5, "-2.5"},
      {1e20, "1E+20"},
      {1.5e-7, "1.5E-07"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1e15, "1E+15"},
      {123456789012345, "123456789012345.0"},
      {1234567890123456, "1.23456789012346E+15"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e100, "1E+100"},
      {-1e-100, "-1E-100"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {std::nan(""), "null"},
      {INFINITY, "null"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(Written(value), expected);
  }
}

// Fifteen digits by integer arithmetic for the common magnitudes, by the exact method elsewhere:
// both must round the exact binary value. A text of at most 15 digits names one double, so reading
// ours and the C library's correctly rounded %.14e back must give the same value.
TEST(JsonWriter, DoubleDigitsAreCorrectlyRounded) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 300000; ++i) {
    double value;
    if (i % 3 == 0) {
      uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value) || std::fabs(value) < 1e-300) continue;
    } else {
      // Around the edges of the quick range and of the plain notation.
      double magnitude = std::pow(10.0, static_cast<double>(random() % 3200) / 100.0 - 12.0);
      value = (random() % 2 ? -1 : 1) * magnitude * (1 + static_cast<double>(random() % 1000) / 1e6);
    }
    char reference[40];
    std::snprintf(reference, sizeof reference, "%.14e", value);
    std::string ours = GeneralText(value);
    ASSERT_EQ(std::strtod(ours.c_str(), nullptr), std::strtod(reference, nullptr))
        << reference << " " << ours;
  }
}

// Seven float digits by double arithmetic, by the exact method next to a tie: both must round the
// exact binary value, over the whole float range, subnormals included.
TEST(JsonWriter, FloatDigitsAreCorrectlyRounded) {
  std::mt19937 random(7);
  for (int i = 0; i < 1000000; ++i) {
    uint32_t bits = static_cast<uint32_t>(random());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || value == 0) continue;
    char reference[40];
    std::snprintf(reference, sizeof reference, "%.6e", static_cast<double>(value));
    std::string ours = GeneralText(value);
    ASSERT_EQ(std::strtod(ours.c_str(), nullptr), std::strtod(reference, nullptr))
        << reference << " " << ours;
  }
}

TEST(JsonWriter, FloatFormat) {
  const std::pair<float, std::string> cases[] = {
      {0.1f, "0.1"},
      {2.0f, "2.0"},
      {12345678.0f, "1.234568E+07"},
      {1234567.0f, "1234567.0"},
      {123456.7f, "123456.7"},
      {1.0f / 3, "0.3333333"},
      {3.4028235e38f, "3.402823E+38"},
      {-65.613617f, "-65.61362"},
      {0.00012345678f, "0.0001234568"},
      {1e-5f, "1E-05"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(Written(value), expected);
  }
}

TEST(JsonWriter, Integers) {
  EXPECT_EQ(Written(int32_t{-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(Written(int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
  EXPECT_EQ(Written(uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(Written(true), "true");
  EXPECT_EQ(Written(nullptr), "null");
  EXPECT_EQ(Written(static_cast<const char*>(nullptr)), "null");
}

TEST(JsonWriter, StringEscaping) {
  const std::pair<std::string, std::string> cases[] = {
      {"\t\"\xC3\xA9", R"("\t\"\u00E9")"},
      {"a/b\\c", R"("a/b\\c")"},
      {"\b\f\n\r", R"("\b\f\n\r")"},
      {std::string("\x01\x1F\x7F", 3), R"("\u0001\u001F\u007F")"},
      {std::string("\0", 1), R"("\u0000")"},
      {" ~", R"(" ~")"},
      {"\xE4\xB8\xAD\xE6\x96\x87", R"("\u4E2D\u6587")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
      {"\xED\xA0\x80", R"("\uD800")"},
      {"a\xFFz", R"("a\uFFFDz")"},
      {"\xC3", R"("\uFFFD")"},
      {"\xC0\xAF", R"("\uFFFD\uFFFD")"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(Written(std::string_view(text)), expected);
  }
  // Names are escaped the same way.
  JsonWriter writer;
  writer.WriteObjectStart();
  writer.WritePropertyName("\xC3\xA9\"");
  writer.Write(1);
  writer.WriteObjectEnd();
  EXPECT_EQ(writer.ToString(), R"({"\u00E9\"":1})");
}

// Every place a text can need an escape: at its start, its end and each position between, in
// texts shorter and longer than any block the writer tests at once, and around the piece sizes of
// long texts. Written as a value and as a tree's element, the text is the filler with the escape
// in place.
TEST(JsonWriter, EscapesAtEveryPositionOfShortAndLongTexts) {
  const std::pair<std::string, std::string> specials[] = {
      {"\"", R"(\")"},
      {"\\", R"(\\)"},
      {"\n", R"(\n)"},
      {"\x1F", R"(\u001F)"},
      {"\x7F", R"(\u007F)"},
      {"\xC3\xA9", R"(\u00E9)"},
      {"\xE2\x9C\x94", R"(\u2714)"},
      {"\xF0\x9F\x8E\xB2", R"(\uD83C\uDFB2)"},
      {"\xFF", R"(\uFFFD)"},
  };
  const std::string filler_chars = "ab ~/z09AZ{}";
  auto filler = [&](size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += filler_chars[i % filler_chars.size()];
    return text;
  };
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 40; ++length) lengths.push_back(length);
  for (size_t length = 4090; length <= 4100; ++length) lengths.push_back(length);
  for (const auto& [special, escape] : specials) {
    for (size_t length : lengths) {
      std::string plain = filler(length);
      for (size_t at = 0; at <= length; ++at) {
        // In long texts: near either end and around the pieces' boundaries.
        bool near_edge =
            at <= 8 || at + 8 >= length || (at >= 1015 && at <= 1030) || (at >= 4085 && at <= 4100);
        if (length > 40 && !near_edge) continue;
        std::string text = plain.substr(0, at) + special + plain.substr(at);
        std::string expected = "\"" + plain.substr(0, at) + escape + plain.substr(at) + "\"";
        SCOPED_TRACE(escape + " at " + std::to_string(at) + " of " + std::to_string(length));
        ASSERT_EQ(Written(std::string_view(text)), expected);
        JArrayRef array = Make<JArray>();
        array->Add(text);
        ASSERT_EQ(array->ToString(), "[" + expected + "]");
      }
    }
  }
  // Plain texts of every length are written unchanged.
  for (size_t length : lengths) {
    std::string plain = filler(length);
    ASSERT_EQ(Written(std::string_view(plain)), "\"" + plain + "\"") << length;
  }
}

// One tree holding each kind of text the writer produces, pinned byte for byte in both layouts.
TEST(JsonWriter, TreeTextInBothLayouts) {
  JTokenRef tree = JToken::Parse(R"({"text":"q\"b\\s/ \b\f\n\r\t\u0001\u001f\u007f end",)"
                                 "\"raw\":\"\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\","
                                 R"("escaped":"\u00e9\ud83d\ude00\ud800",)"
                                 R"("big":[9223372036854775807,-9223372036854775808,3000000000,-7],)"
                                 R"("exp":[1e-5,3.4e38,1e300,3.33e-299,1.5e-7,12345678.0,-0.0,0.25],)"
                                 R"("flags":[true,false,null],"empty":{},"none":[]})");
  EXPECT_EQ(tree->ToString(), R"({"text":"q\"b\\s/ \b\f\n\r\t\u0001\u001F\u007F end",)"
                              R"("raw":"\u00E9 \u4E2D \uD83D\uDE00",)"
                              R"("escaped":"\u00E9\uD83D\uDE00\uD800",)"
                              R"("big":[9223372036854775807,-9223372036854775808,3000000000,-7],)"
                              R"("exp":[1E-05,3.4E+38,1E+300,3.33E-299,1.5E-07,1.234568E+07,-0.0,0.25],)"
                              R"("flags":[true,false,null],"empty":{},"none":[]})");
  EXPECT_EQ(tree->ToFormatString(),
            "{\n"
            "\t\"text\": \"q\\\"b\\\\s/ \\b\\f\\n\\r\\t\\u0001\\u001F\\u007F end\",\n"
            "\t\"raw\": \"\\u00E9 \\u4E2D \\uD83D\\uDE00\",\n"
            "\t\"escaped\": \"\\u00E9\\uD83D\\uDE00\\uD800\",\n"
            "\t\"big\": [\n"
            "\t\t9223372036854775807,\n"
            "\t\t-9223372036854775808,\n"
            "\t\t3000000000,\n"
            "\t\t-7\n"
            "\t],\n"
            "\t\"exp\": [\n"
            "\t\t1E-05,\n"
            "\t\t3.4E+38,\n"
            "\t\t1E+300,\n"
            "\t\t3.33E-299,\n"
            "\t\t1.5E-07,\n"
            "\t\t1.234568E+07,\n"
            "\t\t-0.0,\n"
            "\t\t0.25\n"
            "\t],\n"
            "\t\"flags\": [\n"
            "\t\ttrue,\n"
            "\t\tfalse,\n"
            "\t\tnull\n"
            "\t],\n"
            "\t\"empty\": {\n"
            "\t},\n"
            "\t\"none\": [\n"
            "\t]\n"
            "}");
}

TEST(JsonWriter, EscapedTextReadsBackTheSame) {
  std::string text = "tab\t quote\" \xE4\xB8\xAD \xF0\x9F\x98\x80 lone \xED\xA0\x80 ctl \x01";
  JArrayRef array = Make<JArray>();
  array->Add(text);
  EXPECT_EQ(JToken::Parse(array->ToString())[0]->AsString(), text);
}

TEST(JsonWriter, Layout) {
  JObjectRef object = JObject::Parse(R"({"a":1,"b":[1,2]})");
  EXPECT_EQ(object->ToString(), R"({"a":1,"b":[1,2]})");
  EXPECT_EQ(object->ToFormatString(), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t]\n}");
  EXPECT_EQ(Make<JObject>()->ToString(), "{}");
  EXPECT_EQ(Make<JObject>()->ToFormatString(), "{\n}");
  EXPECT_EQ(Make<JArray>()->ToString(), "[]");
  EXPECT_EQ(Make<JArray>()->ToFormatString(), "[\n]");
  EXPECT_EQ(JToken::Parse(R"({"a":[]})")->ToFormatString(), "{\n\t\"a\": [\n\t]\n}");
  EXPECT_EQ(JToken::Parse(R"([{},[{"x":null}]])")->ToFormatString(),
            "[\n\t{\n\t},\n\t[\n\t\t{\n\t\t\t\"x\": null\n\t\t}\n\t]\n]");
}

TEST(JsonWriter, IndentValue) {
  JsonWriter writer;
  writer.SetPrettyPrint(true);
  writer.SetIndentValue(2);
  writer.WriteObjectStart();
  writer.WritePropertyName("a");
  writer.WriteArrayStart();
  writer.SetIndentValue(1);  // indentation 4 at unit 2 becomes 2 at unit 1
  writer.Write(1);
  writer.WriteArrayEnd();
  writer.WriteObjectEnd();
  EXPECT_EQ(writer.ToString(), "{\n\t\t\"a\": [\n\t\t1\n\t]\n}");
}

TEST(JsonWriter, Validation) {
  using Step = std::function<void(JsonWriter&)>;
  const Step object_start = [](JsonWriter& w) { w.WriteObjectStart(); };
  const Step object_end = [](JsonWriter& w) { w.WriteObjectEnd(); };
  const Step array_start = [](JsonWriter& w) { w.WriteArrayStart(); };
  const Step array_end = [](JsonWriter& w) { w.WriteArrayEnd(); };
  const Step name = [](JsonWriter& w) { w.WritePropertyName("p"); };
  const Step value = [](JsonWriter& w) { w.Write(1); };
  const std::pair<std::vector<Step>, std::string> cases[] = {
      {{value}, "Can't add a value here"},
      {{object_start, value}, "Can't add a value here"},
      {{object_start, array_start}, "Expected a property"},
      {{object_start, object_start}, "Expected a property"},
      {{array_start, name}, "Can't add a property here"},
      {{name}, "Can't add a property here"},
      {{object_start, name, name}, "Can't add a property here"},
      {{array_start, object_end}, "Can't close an object here"},
      {{object_start, name, object_end}, "Can't close an object here"},
      {{object_start, array_end}, "Can't close an array here"},
      {{array_end}, "Can't close an array here"},
      {{array_start, array_end, array_start}, "A complete JSON symbol has already been written"},
      {{object_start, object_end, value}, "A complete JSON symbol has already been written"},
  };
  for (const auto& [steps, message] : cases) {
    SCOPED_TRACE(message);
    JsonWriter writer;
    const auto& run = steps;  // a named reference: lambdas cannot capture bindings everywhere
    EXPECT_EQ(MessageOf([&] {
                for (const Step& step : run) step(writer);
              }),
              message);
  }
}

TEST(JsonWriter, ResetAndWithoutValidation) {
  JsonWriter writer;
  writer.WriteArrayStart();
  writer.WriteArrayEnd();
  writer.Reset();
  writer.WriteObjectStart();
  writer.WriteObjectEnd();
  EXPECT_EQ(writer.ToString(), "{}");

  JsonWriter loose;
  loose.SetValidate(false);
  loose.Write(1);
  loose.WriteArrayEnd();  // nothing open: ignored rather than undefined
  loose.Write(2);
  EXPECT_EQ(loose.ToString(), "1],2");
}

TEST(JsonWriter, Sinks) {
  std::string builder = "prefix ";
  {
    JsonWriter writer(builder);
    writer.WriteArrayStart();
    writer.Write("x");
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), "");
  }
  EXPECT_EQ(builder, "prefix [\"x\"]");

  std::ostringstream stream;
  JsonWriter writer(stream);
  EXPECT_EQ(writer.TextWriter(), &stream);
  writer.WriteArrayStart();
  for (int i = 0; i < 30000; ++i) writer.Write(i);
  writer.WriteArrayEnd();
  JArrayRef back = JArray::Parse(stream.str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Count(), 30000);
  EXPECT_EQ(back->Last()->AsInt(), 29999);
}

TEST(JsonWriter, TreeRoundTrip) {
  const std::string text =
      R"({"name":"x","n":[1,-2,3000000000,0.5,1E+40,true,false,null],"o":{"e":{},"a":[[]],"s":"\u00E9\n"}})";
  EXPECT_EQ(JToken::Parse(text)->ToString(), text);
}

}  // namespace
}  // namespace PelPlugin::Data::Json

namespace PelPlugin::Data::Json {
namespace {

// Writes a tree event by event, as any caller of the writer would.
void WriteByEvents(JsonWriter& writer, const JToken& token) {
  if (token.IsObject()) {
    writer.WriteObjectStart();
    for (const JObjectMember& member : static_cast<const JObject&>(token).Members()) {
      writer.WritePropertyName(member.key);
      WriteByEvents(writer, *member.value);
    }
    writer.WriteObjectEnd();
  } else if (token.IsArray()) {
    writer.WriteArrayStart();
    for (const JTokenRef& item : static_cast<const JArray&>(token).Items()) WriteByEvents(writer, *item);
    writer.WriteArrayEnd();
  } else {
    token.Write(writer);
  }
}

// Whole trees take a shorter way in compact text; it must give the same bytes, also when the tree
// sits inside other output.
TEST(JsonWriter, CompactTreeMatchesEventByEventWriting) {
  const char* texts[] = {
      R"({})",
      R"([[],{},[{}],{"":[]}])",
      (R"({"a":1,"b":-2147483648,"c":9223372036854775807,"d":1.5,"e":0.1,"f":1e300,"g":-0.0,)"
       R"("h":true,"i":false,"j":null,"k":"t\"e\\x\n\u0001\u00e9\ud83d\ude00\u2028","l\"k":[1,[2,[3]]]})"),
      R"([1.25,-139.99647366196132,47.501711909641266,3.4e38,1e-40,"",{"x":{"y":{"z":[]}}}])",
  };
  for (const char* text : texts) {
    JTokenRef tree = JToken::Parse(text);
    JsonWriter by_events;
    WriteByEvents(by_events, *tree);
    EXPECT_EQ(tree->ToString(), by_events.ToString()) << text;
    // (Writing event by event has made a token of every element; a fresh tree has none yet.)
    EXPECT_EQ(JToken::Parse(text)->ToString(), by_events.ToString()) << text;

    JsonWriter inside;
    inside.WriteArrayStart();
    inside.Write(int32_t{7});
    tree->Write(inside);
    tree->Write(inside);
    inside.WriteArrayEnd();
    EXPECT_EQ(inside.ToString(), "[7," + by_events.ToString() + "," + by_events.ToString() + "]") << text;
  }
  // A finished tree ends the output like any complete value.
  JsonWriter writer;
  JToken::Parse("[1]")->Write(writer);
  EXPECT_EQ(MessageOf([&] { writer.Write(int32_t{2}); }), "A complete JSON symbol has already been written");
}

// Member names repeat across a document's objects: parsed ones share one text, names added in code
// each have their own, and some are too long or escape to too much text to be kept aside. Every
// one must be written as itself wherever it comes back.
TEST(JsonWriter, RepeatedMemberNames) {
  JArrayRef root = JArray::Parse(R"([{"id":1,"xy":2,"":3},{"id":4,"xy":5,"":6},)"
                                 R"({"a_name_longer_than_eighteen":7},{"a_name_longer_than_eighteen":8}])");
  ASSERT_TRUE(root);
  JObjectRef built = Make<JObject>();
  built->Add("id", JToken::Create(9));
  built->Add("\x01\x02\x03\x04\x05", JToken::Create(10));
  built->Add("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", JToken::Create(11));
  root->Add(built);
  root->Add(built);
  // Enough names of one length that several share a place in any small table.
  JObjectRef many = Make<JObject>();
  std::string many_text = "{";
  for (int i = 0; i < 600; ++i) {
    std::string name = {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26)};
    many->Add(name, JToken::Create(i));
    many_text += (i ? ",\"" : "\"") + name + "\":" + std::to_string(i);
  }
  many_text += "}";
  root->Add(many);
  root->Add(many);
  EXPECT_EQ(root->ToString(),
            R"([{"id":1,"xy":2,"":3},{"id":4,"xy":5,"":6},)"
            R"({"a_name_longer_than_eighteen":7},{"a_name_longer_than_eighteen":8},)"
            R"({"id":9,"\u0001\u0002\u0003\u0004\u0005":10,"\u00E9\u00E9\u00E9\u00E9":11},)"
            R"({"id":9,"\u0001\u0002\u0003\u0004\u0005":10,"\u00E9\u00E9\u00E9\u00E9":11},)" +
                many_text + "," + many_text + "]");
}

// Large trees of every kind, with texts longer than the writer's pieces, escapes and broken UTF-8,
// written whole (to a string and to a stream) and event by event.
TEST(JsonWriter, LargeRandomTreesWriteAsEventByEvent) {
  std::mt19937_64 random(5);
  auto text = [&](size_t longest) {
    static const std::string pieces[] = {"a",
                                         "Zq",
                                         " ",
                                         "\"",
                                         "\\",
                                         "\n",
                                         "\x01",
                                         "\x7f",
                                         "\xc3\xa9",
                                         "\xe6\x97\xa5",
                                         "\xf0\x9f\x98\x80",
                                         "\xff",
                                         "\xe6\x97",
                                         "plain text "};
    size_t length = random() % 4 == 0 ? random() % longest : random() % 12;
    std::string result;
    while (result.size() < length) result += pieces[random() % std::size(pieces)];
    return result;
  };
  auto scalar = [&]() -> JTokenRef {
    switch (random() % 8) {
      case 0:
        return JToken::Create(text(40000));
      case 1:
        return JToken::Create(static_cast<int32_t>(random()));
      case 2:
        return JToken::Create(static_cast<int64_t>(random()));
      case 3: {
        auto bits = static_cast<uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return JToken::Create(value);
      }
      case 4: {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return JToken::Create(random() % 2 ? value : static_cast<double>(random() % 100000) / 997);
      }
      case 5:
        return JToken::Create(random() % 2 == 0);
      default:
        return Make<JNull>();
    }
  };
  std::function<JTokenRef(int)> tree = [&](int depth) -> JTokenRef {
    size_t count = random() % (depth == 0 ? 600 : depth == 1 ? 40 : 8);
    if (random() % 2) {
      JObjectRef object = Make<JObject>();
      for (size_t i = 0; i < count; ++i)
        object->Add(text(6000) + std::to_string(i),
                    depth < 4 && random() % 4 == 0 ? tree(depth + 1) : scalar());
      return object;
    }
    JArrayRef array = Make<JArray>();
    for (size_t i = 0; i < count; ++i)
      array->Add(depth < 4 && random() % 4 == 0 ? tree(depth + 1) : scalar());
    return array;
  };
  for (int round = 0; round < 3; ++round) {
    JTokenRef root = tree(0);
    JsonWriter by_events;
    WriteByEvents(by_events, *root);
    std::string expected = by_events.ToString();
    ASSERT_EQ(root->ToString(), expected);
    std::ostringstream stream;
    {
      JsonWriter to_stream(stream);
      root->Write(to_stream);
    }
    ASSERT_EQ(stream.str(), expected);
  }
}

}  // namespace
}  // namespace PelPlugin::Data::Json
