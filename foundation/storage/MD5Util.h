#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// MD5 digests written as 32 lower-case hexadecimal digits: the stored names of the protected
// preferences and the check of downloaded patch files.
namespace PelPlugin::Security::MD5Util {

// Digest of the text's UTF-8 bytes.
std::string GetMD5(std::string_view text);
std::string GetMD5(std::span<const std::uint8_t> bytes);
// Digest of the file's content; nullopt when the file cannot be read.
std::optional<std::string> GetMD5ForFile(const std::filesystem::path& path);

// Character by character, ASCII letters compared without case: digests from elsewhere may be written
// in capitals.
bool EqualIgnoreCase(std::string_view a, std::string_view b);

}  // namespace PelPlugin::Security::MD5Util
