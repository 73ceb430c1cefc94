// Rules at the edges of the JSON layer that a small slip would break without any other test
// noticing: where a number stops being a float, what Reset keeps, and the one conversion from a
// 64-bit integer the mapper makes on its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/json/Json.h"
#include "foundation/json/JsonMapper.h"
#include "foundation/json/JsonReader.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

// A fraction is a Float when it rounds to a finite float, else a Double: the largest float
// rounds from up to just below 2^128 - 2^103, and anything at or above that is no float at all.
TEST(JsonBoundaryRules, FractionsBeyondTheFloatRangeAreDoubles) {
  const struct {
    const char* text;
    JsonToken token;
    const char* written;
  } cases[] = {
      {"3.4028235e38", JsonToken::Float, "3.402823E+38"},
      {"-3.4028235e38", JsonToken::Float, "-3.402823E+38"},
      {"3.40282356e38", JsonToken::Float, "3.402823E+38"},
      {"3.4028236e38", JsonToken::Double, "3.4028236E+38"},
      {"-3.4028236e38", JsonToken::Double, "-3.4028236E+38"},
      {"3.5e38", JsonToken::Double, "3.5E+38"},
      {"1e39", JsonToken::Double, "1E+39"},
      {"1e300", JsonToken::Double, "1E+300"},
      {"0.1", JsonToken::Float, "0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    JsonReader reader("[" + std::string(c.text) + "]");
    ASSERT_TRUE(reader.Read());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), c.token);
    // The tree keeps the value, and writes it back as a number, never as null.
    EXPECT_EQ(JToken::Parse("[" + std::string(c.text) + "]")->ToString(), "[" + std::string(c.written) + "]");
  }
}

// Reset starts a fresh value but keeps the indentation the writer had reached.
TEST(JsonBoundaryRules, ResetKeepsTheIndentation) {
  JsonWriter writer;
  writer.SetPrettyPrint(true);
  writer.WriteObjectStart();
  writer.WritePropertyName("a");
  writer.WriteArrayStart();  // two levels deep
  writer.Reset();
  EXPECT_EQ(writer.ToString(), "");
  writer.WriteArrayStart();
  writer.Write(1);
  writer.WriteArrayEnd();
  EXPECT_EQ(writer.ToString(), "\t\t[\n\t\t\t1\n\t\t]");

  JsonWriter fresh;
  fresh.SetPrettyPrint(true);
  fresh.WriteArrayStart();
  fresh.Write(1);
  fresh.WriteArrayEnd();
  EXPECT_EQ(fresh.ToString(), "[\n\t1\n]");
}

struct Counter {
  uint32_t count = 0;
  int64_t total = 0;
};

// The mapper's own importers include one from a 64-bit integer to an unsigned 32-bit field, so a
// count written by a 64-bit writer reads back; without it the value would be refused.
TEST(JsonBoundaryRules, LongNumbersFillUnsigned32BitFields) {
  JsonMapper::RegisterType<Counter>("Counter")
      .Field("count", &Counter::count)
      .Field("total", &Counter::total);
  const struct {
    const char* text;
    uint32_t count;
  } cases[] = {
      {R"({"count":7})", 7u},                    // an Int token: the int32 importer
      {R"({"count":2147483648})", 2147483648u},  // a Long token: the int64 importer
      {R"({"count":4294967295})", 4294967295u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto counter = JsonMapper::ToObject<Counter>(c.text);
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->count, c.count);
  }
  const auto total = JsonMapper::ToObject<Counter>(R"({"total":5000000000})");
  ASSERT_TRUE(total);
  EXPECT_EQ(total->total, 5000000000);
}

}  // namespace
}  // namespace PelPlugin::Data::Json
