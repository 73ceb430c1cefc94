/*
 * Drives JsonReader, which hands out one token per Read, and JToken::Parse, which returns a tree,
 * through token order, number types, escapes, errors, input sources and nesting. The Tokens
 * helpers flatten a reader's stream into one line of text, so a long stream compares as a single
 * string. MessageOf gives the text of a failure, which makes the exact wording part of what is
 * tested. Several inputs go through both the reader and the tree, because the two must read the
 * same text alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "foundation/json/Json.h"
#include "foundation/json/NumberFormat.h"
#include "foundation/json/TokenParser.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

// The token stream of a reader as text: "{ name:a 1i }" style.
std::string Tokens(JsonReader& reader) {
  // Reads until Read returns false; an exception from the reader passes through to the caller,
  // which the tests of options rely on. The suffix on a number shows the type the reader chose, so
  // 1E+2 comes out as 100f and not as 100i.
  std::string out;
  while (reader.Read()) {
    if (!out.empty()) out += ' ';
    switch (reader.Token()) {
      case JsonToken::ObjectStart:
        out += '{';
        break;
      case JsonToken::ObjectEnd:
        out += '}';
        break;
      case JsonToken::ArrayStart:
        out += '[';
        break;
      case JsonToken::ArrayEnd:
        out += ']';
        break;
      case JsonToken::PropertyName:
        out += "name:" + std::string(reader.StringValue());
        break;
      case JsonToken::String:
        out += "s:" + std::string(reader.StringValue());
        break;
      case JsonToken::Int:
        out += std::to_string(reader.IntValue()) + "i";
        break;
      case JsonToken::Long:
        // 18446744073709551615 does not fit a signed 64-bit integer, so the reader says which of
        // the two getters holds the value. Both print with the same L.
        out += (reader.IsUnsignedLong() ? std::to_string(reader.ULongValue())
                                        : std::to_string(reader.LongValue())) +
               "L";
        break;
      case JsonToken::Float:
        out += GeneralText(reader.FloatValue()) + "f";
        break;
      case JsonToken::Double:
        out += GeneralText(reader.DoubleValue()) + "d";
        break;
      case JsonToken::Boolean:
        out += reader.BoolValue() ? "true" : "false";
        break;
      case JsonToken::Null:
        out += "null";
        break;
      case JsonToken::None:
        out += "?";
        break;
    }
    // Asked after the token is written, so the bar stands right behind the token that completes a
    // top-level value: "[1]" gives "[ 1i ] |".
    if (reader.EndOfJson()) out += " |";
  }
  return out;
}

std::string Tokens(std::string text) {
  JsonReader reader(std::move(text));
  return Tokens(reader);
}

TEST(JsonReader, TokenStream) {
  EXPECT_EQ(Tokens(R"({"a":[1,"x",true,false,null,{}],"b":{"c":[]}})"),
            "{ name:a [ 1i s:x true false null { } ] name:b { name:c [ ] } } |");
  EXPECT_EQ(Tokens("{'a':'b'}"), "{ name:a s:b } |");
  EXPECT_EQ(Tokens("// line\n[ /* block\n */ 1 // tail\n]"), "[ 1i ] |");
  // An empty string is still a String token; nothing follows "s:" but the separating space.
  EXPECT_EQ(Tokens("[\"\"]"), "[ s: ] |");
}

TEST(JsonReader, ConcatenatedValues) {
  // Top-level values may follow each other with or without white space, and the bar marks where
  // one ends.
  EXPECT_EQ(Tokens("[1]{\"a\":2} [3]"), "[ 1i ] | { name:a 2i } | [ 3i ] |");
  JsonReader reader(std::string("[1]"));
  // Before the first Read no value has been completed, so this must not be true yet.
  EXPECT_FALSE(reader.EndOfJson());
  // The text is dropped; the call is here to use up the input. A further Read then returns false
  // again, and Token is None instead of staying on the closing bracket.
  Tokens(reader);
  EXPECT_TRUE(reader.EndOfInput());
  EXPECT_FALSE(reader.Read());
  EXPECT_EQ(reader.Token(), JsonToken::None);
}

TEST(JsonReader, EmptyInputIsNoError) {
  for (std::string text : {"", "   \n\t", "// comment only", "/* block */ // and line\n"}) {
    SCOPED_TRACE(text);
    JsonReader reader(text);
    EXPECT_FALSE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::None);
    // Parse reports the absence of a value by an empty reference and not by an exception, so a
    // caller has to test the result before using it.
    EXPECT_FALSE(JToken::Parse(text));
  }
}

// Whole numbers take the narrowest of int, long and unsigned long that holds them: 2147483647 is
// an int, 2147483648 a long. A fraction or an exponent makes a float, and a double once the value
// is past the float range, as 3e40 is. The rows also fix the results beyond these ranges: a whole
// number too big for 64 bits and 1e400 both read as int 0, while 1e-400 reads as float 0.
TEST(JsonReader, NumberTyping) {
  const std::pair<std::string, std::string> cases[] = {
      {"3", "3i"},
      {"-0", "0i"},
      {"2147483647", "2147483647i"},
      {"-2147483648", "-2147483648i"},
      {"2147483648", "2147483648L"},
      {"3000000000", "3000000000L"},
      {"-9223372036854775808", "-9223372036854775808L"},
      {"18446744073709551615", "18446744073709551615L"},
      {"99999999999999999999999", "0i"},
      {"3.5", "3.5f"},
      {"0.1", "0.1f"},
      {"1e5", "100000f"},
      {"1E+2", "100f"},
      {"-2.5e-3", "-0.0025f"},
      {"3e40", "3E+40d"},
      {"1.5e300", "1.5E+300d"},
      {"1e400", "0i"},
      {"1e-400", "0f"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The brackets are needed because a bare number at the top level is an error, as the "5" row
    // of the Messages test shows.
    EXPECT_EQ(Tokens("[" + text + "]"), "[ " + expected + " ] |");
  }
  JsonReader reader(std::string("[18446744073709551615]"));
  // The first Read gives the opening bracket, the second the number.
  reader.Read();
  reader.Read();
  // std::get throws if the variant holds another type, so this checks the stored type as well as
  // the value.
  EXPECT_EQ(std::get<uint64_t>(reader.Value()), UINT64_MAX);
}

// Three kinds of failure are told apart. Text that cannot form a token names the character; a
// complete token in the wrong place is named as a token, punctuation by its character code, so a
// misplaced ']' gives 93; input that stops too early gets the "proper JSON text" message. Spacing
// can change the kind: in "{1 :2}" the number ends at the space and is rejected as a token, while
// in "{1:2}" the colon directly behind the digit is rejected as a character.
TEST(JsonReader, Messages) {
  const std::pair<std::string, std::string> cases[] = {
      {"[1,2,]", "Invalid token '93' in input string"},
      {"5", "Invalid token 'Number' in input string"},
      {"\"text\"", "Invalid token '34' in input string"},
      {"true", "Invalid token 'True' in input string"},
      {"null", "Invalid token 'Null' in input string"},
      {"]", "Invalid token '93' in input string"},
      {"[1 2]", "Invalid token 'Number' in input string"},
      {"{1 :2}", "Invalid token 'Number' in input string"},
      {"{1:2}", "Invalid character ':' in input string"},
      {"{\"a\" 1}", "Invalid token 'Number' in input string"},
      {"{\"a\":1,}", "Invalid token '125' in input string"},
      {"[\"a\":1]", "Invalid token '58' in input string"},
      {"[true false]", "Invalid token 'False' in input string"},
      {"[", "Input doesn't evaluate to proper JSON text"},
      {"{\"a\":", "Input doesn't evaluate to proper JSON text"},
      {"[\"abc", "Input doesn't evaluate to proper JSON text"},
      {"[\"ab\\", "Input doesn't evaluate to proper JSON text"},
      {"[tru", "Input doesn't evaluate to proper JSON text"},
      {"[1 /* open comment", "Input doesn't evaluate to proper JSON text"},
      {"[1:2]", "Invalid character ':' in input string"},
      {"[01]", "Invalid character '1' in input string"},
      {"[1.]", "Invalid character ']' in input string"},
      {"[-]", "Invalid character ']' in input string"},
      {"[1e]", "Invalid character ']' in input string"},
      {"[+1]", "Invalid character '+' in input string"},
      {"[.5]", "Invalid character '.' in input string"},
      {"[tru]", "Invalid character ']' in input string"},
      {"[True]", "Invalid character 'T' in input string"},
      {"[\"\\x\"]", "Invalid character 'x' in input string"},
      {"[\"\\u12G4\"]", "Invalid character 'G' in input string"},
      {"[/x]", "Invalid character 'x' in input string"},
      {"[1] x", "Invalid character 'x' in input string"},
      {"[\xC3\xA9]", "Invalid character '\xC3\xA9' in input string"},
      {"[\xFF]", "Invalid character '\xEF\xBF\xBD' in input string"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    const auto& input = text;  // a named reference: lambdas cannot capture bindings everywhere
    EXPECT_EQ(MessageOf([&] { JToken::Parse(input); }), message);
  }
  // Well-formed text after the top-level value is not examined.
  EXPECT_EQ(JToken::Parse("[1] [")->ToString(), "[1]");
}

TEST(JsonReader, OptionsSwitchOffCommentsAndSingleQuotes) {
  JsonReader comments(std::string("[1 // c\n]"));
  // The options are set before the first Read, so they cover the whole input.
  comments.SetAllowComments(false);
  EXPECT_EQ(MessageOf([&] { Tokens(comments); }), "Invalid character '/' in input string");
  JsonReader quotes(std::string("['a']"));
  quotes.SetAllowSingleQuotedStrings(false);
  EXPECT_EQ(MessageOf([&] { Tokens(quotes); }), "Invalid character ''' in input string");
}

// Names that differ only in bytes that form no character are the same name once read, so a tree
// written and read back keeps its members.
TEST(JsonReader, MalformedTextInNames) {
  // Both bytes read as U+FFFD, so the two names become equal and the object holds one member.
  // Without that, writing and reading back would turn two members into one.
  JObjectRef object = JObject::Parse("{\"a\xFF\":1,\"a\xFE\":2}");
  EXPECT_EQ(object->Count(), 1);
  EXPECT_EQ(JObject::Parse(object->ToString())->Count(), 1);
}

// Surrogate escapes join only when a high half is directly followed by a low half. A lone half, a
// pair in the wrong order, or halves with an x or a newline between them stay as separate
// three-byte sequences. A half written as an escape also joins one given as raw bytes.
TEST(JsonReader, Escapes) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("\"\'\/\\")", "\"'/\\"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"('it''s')", "it"},  // the second quote ends the string; checked below as a whole
      {R"("\u0041\u00e9\u4E2D")", "A\xC3\xA9\xE4\xB8\xAD"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD800")", "\xED\xA0\x80"},
      {R"("\uDC00\uD800")", "\xED\xB0\x80\xED\xA0\x80"},
      {R"("\uD800x\uDC00")", "\xED\xA0\x80x\xED\xB0\x80"},
      {R"("\uD800\n\uDC00")", "\xED\xA0\x80\n\xED\xB0\x80"},
      {"\"raw\ttab\x01\"", "raw\ttab\x01"},
      {"'say \"hi\"'", "say \"hi\""},
      // Raw text is kept as a UTF-8 decoder would: bytes that form no character become U+FFFD,
      // surrogate halves next to each other become one character.
      {"\"a\xFFz\xC3\"", "a\xEF\xBF\xBDz\xEF\xBF\xBD"},
      {"\"\xED\xA0\xBD\xED\xB8\x80\"", "\xF0\x9F\x98\x80"},
      {"\"\\ud83d\xED\xB8\x80\"", "\xF0\x9F\x98\x80"},
      {"\"\xED\xA0\x80\"", "\xED\xA0\x80"},
      {"\"\xE4\xB8\xAD\xF0\x9F\x98\x80\"", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
  };
  for (const auto& [literal, expected] : cases) {
    SCOPED_TRACE(literal);
    // The quote after "it" closes the string, and the next one starts a second string where a
    // comma or bracket is due. It is reported as 34, the code of a double quote, although the text
    // has a single one.
    if (literal == R"('it''s')") {
      const std::string input = "[" + literal + "]";
      EXPECT_EQ(MessageOf([&] { JToken::Parse(input); }), "Invalid token '34' in input string");
      continue;
    }
    JTokenRef array = JToken::Parse("[" + literal + "]");
    EXPECT_EQ(array[0]->AsString(), expected);
  }
}

// Strings are scanned many bytes at a time: an escape, a character of several bytes or a byte that
// forms no character reads the same wherever it falls against those blocks, with plenty of input
// after the string or almost none.
TEST(JsonReader, StringPiecesAtEveryOffset) {
  // The last three rows show how broken sequences are replaced: a stray lead byte costs one U+FFFD
  // and leaves the z behind it intact, and a three-byte character cut after two bytes gives one
  // U+FFFD for each of them.
  const std::pair<std::string, std::string> pieces[] = {
      {R"(\n)", "\n"},
      {R"(\")", "\""},
      {R"(\u00e9)", "\xC3\xA9"},
      {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
      {R"(\uD800)", "\xED\xA0\x80"},
      {"\\ud83d\xED\xB8\x80", "\xF0\x9F\x98\x80"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},
      {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"\xC3z", "\xEF\xBF\xBDz"},
      {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  const std::string after_long = R"(, "a long enough string after this one"])";
  for (const auto& [piece, expected] : pieces) {
    // Offsets 0 to 34 put the start of the piece at every position of a 32-byte block, counted
    // from the start of the string, and a little beyond.
    for (size_t offset = 0; offset <= 34; ++offset) {
      for (const std::string& after : {after_long, std::string("]")}) {
        const std::string before(offset, 'a');
        const std::string text = "[\"" + before + piece + "bc\"" + after;
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(JToken::Parse(text)[0]->AsString(), before + expected + "bc");
        // The same text goes through the reader too, from a pointer and a length, since the tree
        // is built without it.
        JsonReader reader(text.data(), text.size());
        ASSERT_TRUE(reader.Read() && reader.Read());
        EXPECT_EQ(reader.StringValue(), before + expected + "bc");
      }
    }
  }
  // An escape cut short by the end of the input, wherever the string starts.
  for (const std::string cut : {R"(\)", R"(\u)", R"(\u00)", R"(\u00e)", R"(\ud83d\u)"}) {
    // The text ends inside the escape with no closing quote. That must count as input that ran
    // out, not as an invalid character, even when a high surrogate is already complete.
    for (size_t offset = 0; offset <= 18; ++offset) {
      const std::string text = "[\"" + std::string(offset, 'a') + cut;
      SCOPED_TRACE(text);
      EXPECT_EQ(MessageOf([&] { JToken::Parse(text); }), "Input doesn't evaluate to proper JSON text");
    }
  }
}

// Streams arrive in chunks; tokens cut by a chunk boundary must read as if whole.
TEST(JsonReader, StreamChunkBoundaries) {
  const std::string tail = R"("ab\u00e9\ud83d\ude00cd", 123456.75, -98765, true, null, {"key":"v"}])";
  // The bracket takes byte 0, so the tail starts at offset + 1. At the first offset, 65496, byte
  // 65536 falls inside -98765; as the offset grows it moves back through 123456.75 and the escapes
  // of the string, until it lies in the spaces before the tail.
  for (size_t offset = 65536 - 40; offset < 65536 + 4; ++offset) {
    std::string text = "[" + std::string(offset, ' ') + tail;
    SCOPED_TRACE(offset);
    std::istringstream stream(text);
    JsonReader from_stream(stream);
    // Reading the same text from memory gives the expected stream.
    EXPECT_EQ(Tokens(from_stream), Tokens(text));
  }
  // Each run of letters alone is longer than 65536 bytes, and the escape between them means the
  // value cannot be a plain slice of the input. StringValue must still return it in one piece.
  std::string long_text = "[\"" + std::string(200000, 'x') + "\\n" + std::string(70000, 'y') + "\"]";
  std::istringstream stream(long_text);
  JsonReader reader(stream);
  ASSERT_TRUE(reader.Read());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.StringValue(), std::string(200000, 'x') + "\n" + std::string(70000, 'y'));
}

TEST(JsonReader, SourcesAndClose) {
  // A null stream is refused at construction, even when the reader is not asked to own it.
  EXPECT_THROW(JsonReader(nullptr, false), std::invalid_argument);
  // The test never deletes this stream; passing true leaves that to the reader.
  auto* owned = new std::istringstream("[1,2]");
  JsonReader reader(owned, true);
  ASSERT_TRUE(reader.Read());
  // Closed in the middle of the array: both end flags turn true and Read returns false, although
  // the closing bracket was never read.
  reader.Close();
  EXPECT_TRUE(reader.EndOfInput());
  EXPECT_TRUE(reader.EndOfJson());
  EXPECT_FALSE(reader.Read());
  std::string text = "{\"a\":1}";
  JsonReader borrowed(text.data(), text.size());
  EXPECT_EQ(Tokens(borrowed), "{ name:a 1i } |");
}

// Nesting is bounded by memory, not by the call stack: a million '[' ends in an exception, a
// million matched brackets parse, write and free.
TEST(JsonReader, DeepNesting) {
  const size_t depth = 1000000;
  // The input ends with a million arrays still open, so the failure has to clean up a tree of that
  // depth too.
  EXPECT_EQ(MessageOf([&] { JToken::Parse(std::string(depth, '[')); }),
            "Input doesn't evaluate to proper JSON text");
  std::string text = std::string(depth, '[') + std::string(depth, ']');
  JTokenRef deep = JToken::Parse(text);
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->ToString(), text);
  // Letting go of the tree here makes freeing it part of the test; a destructor that called itself
  // once per level could exhaust the stack.
  deep = JTokenRef();

  // Objects nest through member values, so they get their own run, 200000 levels around a single
  // 1.
  std::string objects;
  for (int i = 0; i < 200000; ++i) objects += "{\"a\":";
  objects += "1" + std::string(200000, '}');
  EXPECT_EQ(JToken::Parse(objects)->ToString(), objects);
}

}  // namespace
}  // namespace PelPlugin::Data::Json

namespace PelPlugin::Data::Json {
namespace {

// JToken::Parse reads text straight into a tree; it must agree with the pull reader, in results and
// in errors, text for text.
TEST(JsonReader, TreeBuilderAgreesWithReader) {
  const std::string texts[] = {
      "",
      " // c",
      "[]",
      "{}",
      "[1,[2,[3]],{\"a\":{}}]",
      "{\"a\":1,\"a\":2}",
      "[1,2,]",
      "5",
      "\"s\"",
      "[1 2]",
      "{1 :2}",
      "{\"a\" 1}",
      "{\"a\":}",
      "{\"a\":1,}",
      "[\"a\":1]",
      "[",
      "{\"a\":",
      "[\"abc",
      "[1:2]",
      "[01]",
      "[1] x",
      "[1] [",
      "{'a':'b'}",
      "[\"\\ud83d\\ude00\\u00e9\"]",
      "[3e40, 0.1, 18446744073709551615, 99999999999999999999999, -0]",
      "{\"a\":[{\"b\":null}],\"c\":true,\"d\":false} // end",
      "]",
      "}",
      "{]",
      "[}",
      "{\"a\":1]",
      "[\"x\" , ]",
  };
  // Turns a parse into one comparable string. The prefixes keep a tree, an empty result and an
  // error from matching by accident. An exception that is not a JsonException is not caught and
  // fails the test.
  auto outcome = [](const std::function<JTokenRef()>& parse) {
    try {
      JTokenRef token = parse();
      return token ? "token " + token->ToString() : std::string("none");
    } catch (const JsonException& e) {
      return "error " + std::string(e.what());
    }
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(outcome([&] { return JToken::Parse(text); }), outcome([&] { return ParseWithReader(text); }));
  }
}

// Objects of a document mostly repeat their member names in the same order; a name that follows
// where another of the same length followed before is still read as written, whichever of its
// bytes differ (names of every length class: up to three bytes, up to eight, up to sixteen, more).
TEST(JsonReader, MemberNamesRepeatedInOrderAreReadAsWritten) {
  // The names of a pair have equal length and differ in one byte, at the end or in the middle, so
  // a check that looks at the length or at part of the bytes would take one for the other.
  const std::pair<const char*, const char*> names[] = {
      {"ab", "ac"},
      {"aXb", "aYb"},
      {"abcdX", "abcdY"},
      {"abcXefg", "abcYefg"},
      {"abcdefXhijkl", "abcdefYhijkl"},
      {"abcdefghijklmnoX", "abcdefghijklmnoY"},
      {"abcdefghijklmnopqrsX", "abcdefghijklmnopqrsY"},
  };
  for (const auto& [first, second] : names) {
    // For the first pair this is [{"p":1,"ab":2},{"p":3,"ac":4}]. After "p" the second object has
    // "ac" where the first had "ab", so a name carried over unchecked would show up in the written
    // text.
    std::string text = std::string(R"([{"p":1,")") + first + R"(":2},{"p":3,")" + second + R"(":4}])";
    SCOPED_TRACE(text);
    JTokenRef tree = JToken::Parse(text);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->ToString(), text);
    EXPECT_EQ(tree[1][second]->OptInt(0), 4);
    // The second object must not answer to the first one's name; looking up a missing member gives
    // a token for which IsNone is true.
    EXPECT_TRUE(tree[1][first]->IsNone());
  }
}

}  // namespace
}  // namespace PelPlugin::Data::Json
