#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/storage/Bytes.h"
#include "foundation/storage/DESKey.h"

// Files whose whole content is the Base64 DES text of DESUtil (the local patch index).
// Reads give nullopt when the file cannot be read or its content cannot be deciphered (see DESUtil);
// writes give false when the key is unusable or the file cannot be written completely.
namespace PelPlugin::Security::DESFileUtil {

std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string_view key,
                                       std::string_view iv);
bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                  std::string_view iv);

std::optional<Bytes> ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                                  std::string_view iv);
bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   std::string_view key, std::string_view iv);

// The same with the product's key asset (the one named DESKey::DEFAULT_NAME).
std::optional<std::string> DefaultRead(const std::filesystem::path& path, const DESKey& keyAsset);
bool DefaultWrite(const std::filesystem::path& path, std::string_view text, const DESKey& keyAsset);
std::optional<Bytes> DefaultReadBytes(const std::filesystem::path& path, const DESKey& keyAsset);
bool DefaultWriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       const DESKey& keyAsset);

// The same with the key asset loaded from the build settings on each call (nullopt / false without it).
std::optional<std::string> DefaultRead(const std::filesystem::path& path);
bool DefaultWrite(const std::filesystem::path& path, std::string_view text);
std::optional<Bytes> DefaultReadBytes(const std::filesystem::path& path);
bool DefaultWriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace PelPlugin::Security::DESFileUtil
