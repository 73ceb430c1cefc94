/*
 * Runs a table of byte strings through IsValidUtf8, from the empty string to sequences that are
 * cut short, overlong or out of range, and compares each verdict with the expected one.
 */
#include "foundation/storage/Utf8.h"

#include <gtest/gtest.h>

namespace PelPlugin::Security {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedAndRefusesTheRest) {
  using namespace std::string_view_literals;
  struct Case {
    const char* what;
    std::string_view text;
    bool valid;
  };
  // The sv suffix keeps the full length, so "a\0b" is tested as three bytes. The broken sequence
  // is written as two literals because \xe4 followed directly by a would be read as one longer hex
  // escape.
  const Case cases[] = {
      {"empty", ""sv, true},
      {"ASCII with NUL", "a\0b"sv, true},
      {"two, three and four bytes", "\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80"sv, true},
      {"highest code point", "\xf4\x8f\xbf\xbf"sv, true},
      {"lone continuation byte", "\x80"sv, false},
      {"truncated sequence at the end", "\xe4\xb8"sv, false},
      {"sequence broken by ASCII",
       "\xe4"
       "a\xad"sv,
       false},
      {"overlong slash", "\xc0\xaf"sv, false},
      {"overlong three-byte", "\xe0\x80\xaf"sv, false},
      {"surrogate", "\xed\xa0\x80"sv, false},
      {"above U+10FFFF", "\xf4\x90\x80\x80"sv, false},
      {"five-byte lead", "\xf8\x88\x80\x80\x80"sv, false},
      {"0xFF", "\xff"sv, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsValidUtf8(c.text), c.valid);
  }
}

}  // namespace
}  // namespace PelPlugin::Security
