#include "foundation/storage/Base64.h"

#include <gtest/gtest.h>

#include "tests/foundation/storage/CipherVectors.h"

namespace PelPlugin::Security {
namespace {

TEST(Base64, MatchesOpensslInBothDirections) {
  for (const auto& v : vectors::kBase64) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(Base64::Encode(AsBytes(v.bytes)), v.text);
    EXPECT_EQ(Base64::Decode(v.text), ToBytes(v.bytes));
  }
}

TEST(Base64, SkipsLineBreaks) {
  EXPECT_EQ(Base64::Decode(vectors::kBase64Wrapped.text), ToBytes(vectors::kBase64Wrapped.bytes));
}

TEST(Base64, MalformedTextGivesNullopt) {
  const std::string_view cases[] = {
      "Zg",        // padding missing
      "Zg=",       // padding incomplete
      "Zg===",     // too much padding
      "Z",         // a lone character
      "====",      // padding only
      "Zg==Zg==",  // text after the padding
      "Zm9v!",     // outside the alphabet
      "-_-_",      // URL-safe alphabet
      "Zh==",      // spare bits not zero
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Base64::Decode(text), std::nullopt);
  }
}

}  // namespace
}  // namespace PelPlugin::Security
