/*
 * Pins down how JSON tokens answer typed questions through three families of accessors. As raises
 * an error when the token is of the wrong kind, Get returns an empty result in the same cases, and
 * Opt falls back to a default but also reads numbers and bools out of string text. One table of
 * sample tokens, each with the set of As operations it supports, drives the tests that compare the
 * families. The rest fix the exact results of number conversion, text output, string parsing and
 * enumerations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "foundation/json/Json.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

// The fixed underlying type lets a Level hold any int32_t, including numbers with no enumerator,
// which the enumeration test relies on.
enum class Level : int32_t { Easy = 0, Hard = 3 };

// A sample token with what is expected of it. The supported set is the single source for both the
// As and the Get checks, so a new kind is described once.
struct KindCase {
  std::string label;
  JTokenRef token;
  std::string kind;                 // JType name in messages
  std::set<std::string> supported;  // As operations that answer
};

std::vector<KindCase> KindCases() {
  // The numeric kinds share one set: each answers all four number operations whatever its own
  // storage, with conversion where needed.
  const std::set<std::string> numbers = {"AsValue", "AsInt", "AsLong", "AsFloat", "AsDouble"};
  // Names the token and hands it back, so that each row can check that error messages quote the
  // token's own name.
  auto named = [](JTokenRef token, const std::string& name) {
    token->SetName(name);
    return token;
  };
  return {
      {"none", Make<JNone>("level"), "None", {}},
      {"null", named(Make<JNull>(), "n"), "Null", {}},
      {"bool", named(Make<JBool>(true), "b"), "Bool", {"AsValue", "AsBool"}},
      {"int", named(Make<JInt>(5), "i"), "Number", numbers},
      {"long", named(Make<JLong>(5), "l"), "Number", numbers},
      {"float", named(Make<JFloat>(5.5f), "f"), "Number", numbers},
      {"double", named(Make<JDouble>(5.5), "d"), "Number", numbers},
      {"string", named(Make<JString>("12"), "s"), "String", {"AsValue", "AsString"}},
      {"object", named(Make<JObject>(), "o"), "Object", {"AsCollection", "AsObject"}},
      {"array", named(Make<JArray>(), "a"), "Array", {"AsCollection", "AsArray"}},
  };
}

// Every As operation either answers or raises the wrong-kind message with its exact label.
TEST(JsonAccessors, AsFamilyAnswersOnlyForItsKinds) {
  // Keys are spelled exactly as the operation appears in the error message, since they are used
  // both to look up support and to build the expected text.
  const std::map<std::string, std::function<void(const JToken&)>> operations = {
      {"AsValue", [](const JToken& t) { t.AsValue(); }},
      {"AsBool", [](const JToken& t) { t.AsBool(); }},
      {"AsInt", [](const JToken& t) { t.AsInt(); }},
      {"AsLong", [](const JToken& t) { t.AsLong(); }},
      {"AsFloat", [](const JToken& t) { t.AsFloat(); }},
      {"AsDouble", [](const JToken& t) { t.AsDouble(); }},
      {"AsString", [](const JToken& t) { t.AsString(); }},
      {"AsCollection", [](const JToken& t) { t.AsCollection(); }},
      {"AsArray", [](const JToken& t) { t.AsArray(); }},
      {"AsObject", [](const JToken& t) { t.AsObject(); }},
  };
  for (const KindCase& c : KindCases()) {
    for (const auto& [label, operation] : operations) {
      SCOPED_TRACE(c.label + " " + label);
      const auto& run = operation;  // a named reference: lambdas cannot capture bindings everywhere
      // MessageOf turns the outcome into text, so success and failure are compared the same way.
      // Ten kinds times ten operations are run.
      std::string message = MessageOf([&] { run(*c.token); });
      if (c.supported.count(label)) {
        // The marker that MessageOf gives when nothing was thrown.
        EXPECT_EQ(message, "<no exception>");
      } else {
        EXPECT_EQ(message,
                  "Try to do " + label + "() on " + c.kind + " token! (name=\"" + c.token->Name() + "\")");
      }
    }
  }
}

// Get answers exactly where As does; Opt returns the default elsewhere.
TEST(JsonAccessors, GetAndOptFollowAs) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.label);
    const JToken& t = *c.token;
    EXPECT_EQ(t.GetBool().has_value(), c.supported.count("AsBool") == 1);
    EXPECT_EQ(t.GetInt().has_value(), c.supported.count("AsInt") == 1);
    EXPECT_EQ(t.GetLong().has_value(), c.supported.count("AsLong") == 1);
    EXPECT_EQ(t.GetFloat().has_value(), c.supported.count("AsFloat") == 1);
    EXPECT_EQ(t.GetDouble().has_value(), c.supported.count("AsDouble") == 1);
    EXPECT_EQ(t.GetString().has_value(), c.supported.count("AsString") == 1);
    EXPECT_EQ(t.GetValue().has_value(), c.supported.count("AsValue") == 1);
    EXPECT_EQ(static_cast<bool>(t.GetCollection()), c.supported.count("AsCollection") == 1);
    EXPECT_EQ(static_cast<bool>(t.GetArray()), c.supported.count("AsArray") == 1);
    EXPECT_EQ(static_cast<bool>(t.GetObject()), c.supported.count("AsObject") == 1);
    // Strings are left out because Opt parses their text: the sample "12" would give 12 and not
    // the default 7. Testing AsInt alone is enough, as the four number operations are supported
    // together.
    if (!c.supported.count("AsInt") && !t.IsString()) {
      EXPECT_EQ(t.OptInt(7), 7);
      EXPECT_EQ(t.OptLong(7), 7);
      EXPECT_EQ(t.OptFloat(7.5f), 7.5f);
      EXPECT_EQ(t.OptDouble(7.5), 7.5);
    }
    if (!c.supported.count("AsBool") && !t.IsString()) {
      EXPECT_TRUE(t.OptBool(true));
      EXPECT_FALSE(t.OptBool(false));
    }
    JObjectRef fallback = Make<JObject>();
    // Compares identity, not content: the very fallback passed in must come back, exactly when the
    // token is no object.
    EXPECT_EQ(t.OptObject(fallback).Get() == fallback.Get(), !t.IsObject());
    if (t.IsObject()) {
      EXPECT_EQ(t.OptObject(fallback).Get(), c.token.Get());
    }
    // The convenience forms never give an empty reference.
    EXPECT_TRUE(t.OptObject());
    EXPECT_TRUE(t.OptArray());
    EXPECT_TRUE(t.OptCollection());
  }
}

TEST(JsonAccessors, KindTests) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.label);
    const JToken& t = *c.token;
    // Null counts as invalid just as None does, while objects and arrays are valid without being
    // values.
    EXPECT_EQ(t.IsValid(), c.kind != "None" && c.kind != "Null");
    EXPECT_EQ(t.IsValue(), c.kind == "Bool" || c.kind == "Number" || c.kind == "String");
    EXPECT_EQ(t.IsNone(), c.kind == "None");
    EXPECT_EQ(t.IsNumber(), c.kind == "Number");
    EXPECT_EQ(JTypeName(t.Type()), c.kind);
  }
}

// A source token with its expected result in each of the four number types.
struct Conversion {
  std::string label;
  JTokenRef token;
  int32_t as_int;
  int64_t as_long;
  float as_float;
  double as_double;
};

TEST(JsonAccessors, NumberConversions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Integers narrow by keeping their low bits: 4294967297 is 2^32 + 1 and becomes 1, and INT64_MAX
  // becomes -1. Floating-point numbers drop their fraction towards zero and stop at the target's
  // limits, so 1e20 gives INT32_MAX. Going to float rounds, which is why INT32_MAX turns into
  // 2147483648, and a double too large for float becomes infinity.
  const Conversion cases[] = {
      {"int", Make<JInt>(-7), -7, -7, -7.0f, -7.0},
      {"int max", Make<JInt>(INT32_MAX), INT32_MAX, INT32_MAX, 2147483648.0f, 2147483647.0},
      {"long wraps", Make<JLong>(4294967297), 1, 4294967297, 4294967296.0f, 4294967297.0},
      {"long negative", Make<JLong>(-1), -1, -1, -1.0f, -1.0},
      {"long max", Make<JLong>(INT64_MAX), -1, INT64_MAX, 9.223372e18f, 9.223372036854775807e18},
      {"float truncates", Make<JFloat>(2.7f), 2, 2, 2.7f, static_cast<double>(2.7f)},
      {"float negative", Make<JFloat>(-2.7f), -2, -2, -2.7f, static_cast<double>(-2.7f)},
      {"float saturates", Make<JFloat>(1e20f), INT32_MAX, INT64_MAX, 1e20f, static_cast<double>(1e20f)},
      {"double truncates", Make<JDouble>(-2.7), -2, -2, -2.7f, -2.7},
      {"double saturates low", Make<JDouble>(-1e300), INT32_MIN, INT64_MIN, -INFINITY, -1e300},
      {"double just above int", Make<JDouble>(2147483648.0), INT32_MAX, 2147483648, 2147483648.0f,
       2147483648.0},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.token->AsInt(), c.as_int);
    EXPECT_EQ(c.token->AsLong(), c.as_long);
    EXPECT_EQ(c.token->AsFloat(), c.as_float);
    EXPECT_EQ(c.token->AsDouble(), c.as_double);
    // On a number Opt converts just as As does, and the default of 99 is not used even where the
    // value wraps or saturates.
    EXPECT_EQ(c.token->OptInt(99), c.as_int);
    EXPECT_EQ(c.token->GetLong(), c.as_long);
  }
  // NaN has no nearest integer and gives 0 instead of a limit.
  EXPECT_EQ(Make<JDouble>(nan)->AsInt(), 0);
  EXPECT_EQ(Make<JFloat>(NAN)->AsLong(), 0);
}

TEST(JsonAccessors, NumbersAndBoolsDoNotCross) {
  EXPECT_FALSE(Make<JInt>(1)->OptBool(false));
  EXPECT_FALSE(Make<JInt>(1)->GetBool().has_value());
  // A bool is not read as 1, so the default comes back.
  EXPECT_EQ(Make<JBool>(true)->OptInt(4), 4);
  EXPECT_EQ(MessageOf([] { Make<JBool>(true)->AsDouble(); }),
            "Try to do AsDouble() on Bool token! (name=\"\")");
}

TEST(JsonAccessors, OptStringGivesPlainTextOfScalars) {
  // Numbers print in their short form, 2.0f as "2" and 0.1f as "0.1", and bools with a capital
  // letter. Null, None and containers have no plain text and give the default.
  const std::pair<JTokenRef, std::string> cases[] = {
      {Make<JString>("text"), "text"},
      {Make<JBool>(true), "True"},
      {Make<JBool>(false), "False"},
      {Make<JInt>(-5), "-5"},
      {Make<JLong>(3000000000), "3000000000"},
      {Make<JFloat>(2.0f), "2"},
      {Make<JFloat>(0.1f), "0.1"},
      {Make<JDouble>(1e20), "1E+20"},
      {Make<JNull>(), "def"},
      {Make<JNone>(), "def"},
      {Make<JObject>(), "def"},
      {Make<JArray>(), "def"},
  };
  for (const auto& [token, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(token->OptString("def"), expected);
  }
  EXPECT_EQ(Make<JNone>()->OptString(), "");
}

TEST(JsonAccessors, ToStringOfScalarsIsNotJson) {
  // The text comes out raw, with no quotes around it and nothing escaped, so it cannot be parsed
  // back as JSON.
  EXPECT_EQ(Make<JString>("a\"b\n")->ToString(), "a\"b\n");
  EXPECT_EQ(Make<JBool>(true)->ToString(), "True");
  // Here None and Null print as "null", whereas OptString gives its default for both.
  EXPECT_EQ(Make<JNone>()->ToString(), "null");
  EXPECT_EQ(Make<JNull>()->ToString(), "null");
  EXPECT_EQ(Make<JFloat>(2.0f)->ToString(), "2");
  EXPECT_EQ(Make<JInt>(-3)->ToString(), "-3");
  // Formatted output needs an object or array at the top; a lone scalar raises an error.
  EXPECT_EQ(MessageOf([] { Make<JInt>(1)->ToFormatString(); }), "Can't add a value here");
}

TEST(JsonAccessors, StringTextParsing) {
  // One input text with the expected result of each Opt call. A field that equals its default
  // means the text was not accepted for that type.
  struct Case {
    std::string text;
    int32_t opt_int;
    int64_t opt_long;
    double opt_double;
    float opt_float;
    bool opt_bool;
  };
  // Defaults: 7, 7, 0.5, 0.5f, and the bool default false (true for the negative bool checks).
  const Case cases[] = {
      {"12", 12, 12, 12.0, 12.0f, false},
      {" 12 ", 12, 12, 12.0, 12.0f, false},
      {"+5", 5, 5, 5.0, 5.0f, false},
      {"-0", 0, 0, -0.0, -0.0f, false},
      {"abc", 7, 7, 0.5, 0.5f, false},
      {"", 7, 7, 0.5, 0.5f, false},
      {"12.5", 7, 7, 12.5, 12.5f, false},
      {"2147483648", 7, 2147483648, 2147483648.0, 2147483648.0f, false},
      {"99999999999999999999", 7, 7, 1e20, 1e20f, false},
      {"1,234.5", 7, 7, 1234.5, 1234.5f, false},
      {"1e3", 7, 7, 1000.0, 1000.0f, false},
      {"1e39", 7, 7, 1e39, 0.5f, false},
      {"1e400", 7, 7, 0.5, 0.5f, false},
      {"1.5.2", 7, 7, 0.5, 0.5f, false},
      {"TRUE", 7, 7, 0.5, 0.5f, true},
      {" true\t", 7, 7, 0.5, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    JString token(c.text);
    EXPECT_EQ(token.OptInt(7), c.opt_int);
    EXPECT_EQ(token.OptLong(7), c.opt_long);
    EXPECT_EQ(token.OptDouble(0.5), c.opt_double);
    EXPECT_EQ(token.OptFloat(0.5f), c.opt_float);
    EXPECT_EQ(token.OptBool(false), c.opt_bool);
  }
  // The default is true here, so a false result proves that the word was parsed; "yes" is not
  // recognised and returns the default.
  EXPECT_FALSE(JString("False").OptBool(true));
  EXPECT_TRUE(JString("yes").OptBool(true));
  // As and Get stay strict: text that looks like a number is read by Opt alone.
  EXPECT_EQ(MessageOf([] { JString("12").AsInt(); }), "Try to do AsInt() on String token! (name=\"\")");
  EXPECT_FALSE(JString("12").GetInt().has_value());
}

TEST(JsonAccessors, Enumerations) {
  EXPECT_EQ(JInt(3).AsEnum<Level>(), Level::Hard);
  // The number is converted without a check against the declared enumerators, so callers may
  // receive a Level that has no name.
  EXPECT_EQ(static_cast<int32_t>(JInt(42).AsEnum<Level>()), 42);
  EXPECT_EQ(JNone().OptEnum(Level::Hard), Level::Hard);
  // The default gives way to parsed text: "0" is read as a number and becomes Easy.
  EXPECT_EQ(JString("0").OptEnum(Level::Hard), Level::Easy);
  // The message names AsInt because AsEnum reads the number through it.
  EXPECT_EQ(MessageOf([] { JString("x").AsEnum<Level>(); }),
            "Try to do AsInt() on String token! (name=\"\")");
}

TEST(JsonAccessors, NativeConversions) {
  // The cast narrows like AsInt, so 2^32 + 1 becomes 1.
  EXPECT_EQ(static_cast<int32_t>(JLong(4294967297)), 1);
  EXPECT_EQ(static_cast<std::string>(JString("x")), "x");
  // An empty optional and a null character pointer both become a Null token, so the caller gets a
  // real token and not an empty reference.
  EXPECT_TRUE(JToken::From(std::optional<int32_t>())->IsNull());
  EXPECT_TRUE(JToken::From(static_cast<const char*>(nullptr))->IsNull());
  EXPECT_EQ(JValue::From(int64_t{5})->Value(), JNative(int64_t{5}));
  EXPECT_EQ(JToken::From(std::optional<float>(1.5f))->AsFloat(), 1.5f);
}

}  // namespace
}  // namespace PelPlugin::Data::Json
