#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace PelPlugin::Security {

// Files the game keeps (the patch index, downloaded patches, cached pictures) are replaced whole:
// the new content goes to a fresh temporary file in the same directory, is flushed to the disk and
// then renamed over the old file. A kill or a full disk at any moment leaves either the old file or
// the new one, never a half-written file. Nothing follows a symbolic link: a link at `path` is
// replaced by the file, not written through, and a directory that is itself a link is refused.

// The temporary files start with this; a name with this start is never one of the game's files.
inline constexpr std::string_view kPartialFilePrefix = ".partial-";
bool IsPartialFileName(std::string_view name);

// Replaces (or creates) the file at `path` with `bytes`. On failure the old file is unchanged, the
// temporary file is gone, and `error` (when given) says what went wrong.
bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string* error = nullptr);
bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

}  // namespace PelPlugin::Security
