/*
 * Reads and writes files holding DESUtil's Base64 text. A read loads the whole file into memory
 * and then deciphers it; a write enciphers everything first and touches the file only if that
 * succeeded. The Default functions add just the choice of key: those with a DESKey unpack it into
 * key and IV, and those without load the default asset first and then call the former.
 */
#include "foundation/storage/DESFileUtil.h"

#include <fstream>
#include <iterator>

#include "foundation/storage/DESUtil.h"
#include "foundation/storage/ReplaceFile.h"

namespace PelPlugin::Security::DESFileUtil {
namespace {

// An empty file gives an empty string, not nullopt; it is DESUtil that then refuses it, because
// even an empty message enciphers to one full block.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return content;
}

// Replaced whole, so a failed or interrupted write keeps the previous file.
bool WriteFile(const std::filesystem::path& path, std::string_view content) {
  return ReplaceFile(path, content);
}

}  // namespace

std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string_view key,
                                       std::string_view iv) {
  const auto content = ReadFile(path);
  if (!content) return std::nullopt;
  return DESUtil::Decrypt(*content, key, iv);
}

bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                  std::string_view iv) {
  const auto content = DESUtil::Encrypt(text, key, iv);
  // The && stops before WriteFile when enciphering fails, so an unusable key leaves an existing
  // file as it was.
  return content && WriteFile(path, *content);
}

std::optional<Bytes> ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                                  std::string_view iv) {
  const auto content = ReadFile(path);
  if (!content) return std::nullopt;
  // The file content is viewed as bytes to select DESUtil's byte overload, which skips the UTF-8
  // check made for ReadAllText.
  return DESUtil::Decrypt(AsBytes(*content), key, iv);
}

bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   std::string_view key, std::string_view iv) {
  const auto content = DESUtil::Encrypt(bytes, key, iv);
  // AsText only views the enciphered bytes; `content` outlives the call, so the view stays valid
  // while the file is written.
  return content && WriteFile(path, AsText(*content));
}

std::optional<std::string> DefaultRead(const std::filesystem::path& path, const DESKey& keyAsset) {
  return ReadAllText(path, keyAsset.key, keyAsset.iv);
}

bool DefaultWrite(const std::filesystem::path& path, std::string_view text, const DESKey& keyAsset) {
  return WriteAllText(path, text, keyAsset.key, keyAsset.iv);
}

std::optional<Bytes> DefaultReadBytes(const std::filesystem::path& path, const DESKey& keyAsset) {
  return ReadAllBytes(path, keyAsset.key, keyAsset.iv);
}

bool DefaultWriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       const DESKey& keyAsset) {
  return WriteAllBytes(path, bytes, keyAsset.key, keyAsset.iv);
}

// The key asset is loaded before the file is opened, so without the asset the path is not even
// looked at.
std::optional<std::string> DefaultRead(const std::filesystem::path& path) {
  const auto keyAsset = DESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  return DefaultRead(path, *keyAsset);
}

bool DefaultWrite(const std::filesystem::path& path, std::string_view text) {
  const auto keyAsset = DESKey::LoadDefault();
  // A missing asset gives false, the same result as a failed write; callers cannot tell the two
  // apart.
  return keyAsset && DefaultWrite(path, text, *keyAsset);
}

std::optional<Bytes> DefaultReadBytes(const std::filesystem::path& path) {
  const auto keyAsset = DESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  return DefaultReadBytes(path, *keyAsset);
}

bool DefaultWriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const auto keyAsset = DESKey::LoadDefault();
  return keyAsset && DefaultWriteBytes(path, bytes, *keyAsset);
}

}  // namespace PelPlugin::Security::DESFileUtil
