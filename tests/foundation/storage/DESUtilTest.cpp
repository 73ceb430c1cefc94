/*
 * Compares DES encryption and decryption with fixed vectors in text, byte and key-asset forms,
 * then lists the input that must be refused. Unlike the AES tests, these expect damaged padding to
 * be noticed, even when only bytes are asked for. Keys and IVs must have exactly eight characters,
 * and some keys of the right length are refused as well.
 */
#include "foundation/storage/DESUtil.h"

#include <gtest/gtest.h>

#include "tests/foundation/storage/CipherVectors.h"

namespace PelPlugin::Security {
namespace {

constexpr std::string_view kKey = "tDeskey8";
constexpr std::string_view kIV = "desIV-08";

TEST(DESUtil, MatchesOpensslInBothDirections) {
  for (const auto& v : vectors::kDes) {
    SCOPED_TRACE(testing::Message() << v.plain.size() << " bytes");
    EXPECT_EQ(DESUtil::Encrypt(v.plain, v.key, v.iv), v.base64);
    EXPECT_EQ(DESUtil::Decrypt(v.base64, v.key, v.iv), v.plain);
    EXPECT_EQ(DESUtil::Encrypt(AsBytes(v.plain), v.key, v.iv), ToBytes(v.base64));
    EXPECT_EQ(DESUtil::Decrypt(AsBytes(v.base64), v.key, v.iv), ToBytes(v.plain));
    const DESKey asset{std::string(v.key), std::string(v.iv)};
    EXPECT_EQ(DESUtil::DefaultEncrypt(v.plain, asset), v.base64);
    EXPECT_EQ(DESUtil::DefaultDecrypt(AsBytes(v.base64), asset), ToBytes(v.plain));
  }
}

TEST(DESUtil, WrongKeyOrBadPaddingGivesNullopt) {
  // The byte form makes no demand on the text encoding, so its refusal shows that the padding
  // itself is checked.
  for (const auto& v : vectors::kDesUndecipherable) {
    SCOPED_TRACE(v.base64);
    EXPECT_EQ(DESUtil::Decrypt(v.base64, v.key, v.iv), std::nullopt);
    EXPECT_EQ(DESUtil::Decrypt(AsBytes(v.base64), v.key, v.iv), std::nullopt);
  }
}

TEST(DESUtil, BytesThatAreNotUtf8DecipherOnlyAsBytes) {
  const auto& v = vectors::kDesNotUtf8;
  EXPECT_EQ(DESUtil::Decrypt(v.base64, v.key, v.iv), std::nullopt);
  EXPECT_EQ(DESUtil::Decrypt(AsBytes(v.base64), v.key, v.iv), ToBytes(v.plain));
}

struct BadInput {
  const char* what;
  std::string_view base64, key, iv;
};

TEST(DESUtil, UndecodableInputGivesNullopt) {
  // "tesgNU/8roI=" decodes to 8 bytes, exactly one DES block, and each row after the first damages
  // it, the key or the IV. Empty input fails because padding is always added: even an empty
  // message enciphers to one block.
  const BadInput cases[] = {
      {"empty: not even the padding block", "", kKey, kIV},
      {"not Base64", "tesg*U/8roI=", kKey, kIV},
      {"padding missing", "tesgNU/8roI", kKey, kIV},
      {"7 bytes, not a block", "tesgNU/8rg==", kKey, kIV},
      {"9 bytes", "tesgNU/8roIA", kKey, kIV},
      {"7-character key", "tesgNU/8roI=", kKey.substr(1), kIV},
      {"9-character key", "tesgNU/8roI=", "tDeskey89", kIV},
      {"7-character IV", "tesgNU/8roI=", kKey, kIV.substr(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DESUtil::Decrypt(c.base64, c.key, c.iv), std::nullopt);
    EXPECT_EQ(DESUtil::Decrypt(AsBytes(c.base64), c.key, c.iv), std::nullopt);
  }
}

TEST(DESUtil, UnusableKeyOrIVGivesNoCiphertext) {
  // The second key has seven characters but eight bytes, since \xc3\xa9 is one UTF-8 character, so
  // a length check on bytes alone would let it through. With the weak key, enciphering twice gives
  // back the plain text.
  const BadInput cases[] = {
      {"7-character key", "", kKey.substr(1), kIV},
      {"8 bytes but not ASCII", "", "cl\xc3\xa9-des", kIV},
      {"weak key", "", "\x01\x01\x01\x01\x01\x01\x01\x01", kIV},
      {"9-character IV", "", kKey, "desIV-089"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DESUtil::Encrypt("", c.key, c.iv), std::nullopt);
    EXPECT_EQ(DESUtil::Encrypt(AsBytes("a message"), c.key, c.iv), std::nullopt);
    // The ciphertext is a well-formed block, so its alphabet and length can't be what causes the
    // refusal.
    EXPECT_EQ(DESUtil::Decrypt("tesgNU/8roI=", c.key, c.iv), std::nullopt);
  }
}

}  // namespace
}  // namespace PelPlugin::Security
