/*
 * Compares AES encryption and decryption with fixed vectors, then pins down which inputs are
 * refused. The text and byte forms run side by side: both produce Base64, and the byte form
 * returns it as bytes. Any refusal is expected as std::nullopt, so a caller has one failure value
 * to test. The later tests reuse one key and IV pair and spoil a single part of it at a time.
 */
#include "foundation/storage/AESUtil.h"

#include <gtest/gtest.h>

#include "tests/foundation/storage/CipherVectors.h"

namespace PelPlugin::Security {
namespace {

// Key and IV are exactly 16 characters each, the AES-128 key size and the AES block size, so
// substr(1) below gives a 15-byte value.
constexpr std::string_view kKey = "test-aes-key-016";
constexpr std::string_view kIV = "test-aes-iv-0016";

TEST(AESUtil, MatchesOpensslInBothDirections) {
  for (const auto& v : vectors::kAes) {
    SCOPED_TRACE(testing::Message() << "key " << v.key << ", " << v.plain.size() << " bytes");
    EXPECT_EQ(AESUtil::Encrypt(v.plain, v.key, v.iv), v.base64);
    EXPECT_EQ(AESUtil::Decrypt(v.base64, v.key, v.iv), v.plain);
    EXPECT_EQ(AESUtil::Encrypt(AsBytes(v.plain), v.key, v.iv), ToBytes(v.base64));
    EXPECT_EQ(AESUtil::Decrypt(AsBytes(v.base64), v.key, v.iv), ToBytes(v.plain));
    EXPECT_EQ(AESUtil::DefaultDecrypt(v.base64, AESKey{std::string(v.key), std::string(v.iv)}), v.plain);
  }
}

// Short plain text is filled up with zero bytes, so "ab" and "ab\0\0" become the same 16-byte
// block and the original length can't be recovered.
TEST(AESUtil, TrailingZeroBytesAreTakenForPadding) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the embedded zeros; a plain literal converted to string_view would stop at
  // the first one.
  EXPECT_EQ(AESUtil::Encrypt("ab\0\0"sv, kKey, kIV), AESUtil::Encrypt("ab"sv, kKey, kIV));
  EXPECT_EQ(AESUtil::Decrypt(*AESUtil::Encrypt("ab\0\0"sv, kKey, kIV), kKey, kIV), "ab");
}

TEST(AESUtil, WrongKeyGivesNoText) {
  const auto& v = vectors::kAesWrongKey;
  EXPECT_EQ(AESUtil::Decrypt(v.base64, v.key, v.iv), std::nullopt);
}

TEST(AESUtil, BytesThatAreNotUtf8DecipherOnlyAsBytes) {
  const auto& v = vectors::kAesNotUtf8;
  EXPECT_EQ(AESUtil::Decrypt(v.base64, v.key, v.iv), std::nullopt);
  EXPECT_EQ(AESUtil::Decrypt(AsBytes(v.base64), v.key, v.iv), ToBytes(v.plain));
}

struct BadInput {
  const char* what;
  std::string_view base64, key, iv;
};

TEST(AESUtil, UndecodableInputGivesNullopt) {
  // The sound value is 24 Base64 characters for 16 bytes, one whole block, so each row fails for
  // the one reason it names.
  const BadInput cases[] = {
      {"not Base64", "!!!!!!!!!!!!!!!!!!!!!!==", kKey, kIV},
      {"URL-safe alphabet", "G5Ihl5X-ldB7qhYtUDZqcQ==", kKey, kIV},
      {"padding missing", "G5Ihl5X+ldB7qhYtUDZqcQ", kKey, kIV},
      {"text after the padding", "G5Cvm8T+wrH3atWsGNEyyL==QQ==", kKey, kIV},
      {"15 bytes, not a block", "MDEyMzQ1Njc4OWFiY2Rl", kKey, kIV},
      {"17 bytes", "MDEyMzQ1Njc4OWFiY2RlZmc=", kKey, kIV},
      {"15-byte key", "G5Cvm8T+wrH3atWsGNEyyL==", kKey.substr(1), kIV},
      {"33-byte key", "G5Cvm8T+wrH3atWsGNEyyL==", "test-aes-key-for-the-256-variant!", kIV},
      {"empty key", "G5Cvm8T+wrH3atWsGNEyyL==", "", kIV},
      {"15-byte IV", "G5Cvm8T+wrH3atWsGNEyyL==", kKey, kIV.substr(1)},
      {"17-byte IV", "G5Cvm8T+wrH3atWsGNEyyL==", kKey, "test-aes-iv-00016"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AESUtil::Decrypt(c.base64, c.key, c.iv), std::nullopt);
    EXPECT_EQ(AESUtil::Decrypt(AsBytes(c.base64), c.key, c.iv), std::nullopt);
  }
}

TEST(AESUtil, UnusableKeyOrIVGivesNoCiphertext) {
  // A 20-byte key lies between the AES sizes of 16 and 24, so it must be neither cut nor padded to
  // fit.
  const BadInput cases[] = {
      {"15-byte key", "", kKey.substr(1), kIV},
      {"20-byte key", "", "test-aes-key-016abcd", kIV},
      {"15-byte IV", "", kKey, kIV.substr(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty message needs no block at all, and still must not pass with a bad key.
    EXPECT_EQ(AESUtil::Encrypt("", c.key, c.iv), std::nullopt);
    EXPECT_EQ(AESUtil::Encrypt("a message", c.key, c.iv), std::nullopt);
    EXPECT_EQ(AESUtil::Encrypt(AsBytes("a message"), c.key, c.iv), std::nullopt);
  }
}

}  // namespace
}  // namespace PelPlugin::Security
