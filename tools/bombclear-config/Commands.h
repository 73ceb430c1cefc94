#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bombclear::config {

// Every command writes its result to `out` and returns nothing; a failure is thrown as
// CommandError with the one-line message the tool prints.
struct CommandError {
  std::string message;
};

// Enciphers the plain JSON object in `in` into `out` with the DES key asset of the build settings.
void EncryptConfig(const std::filesystem::path& in, const std::filesystem::path& out);
// Writes the plain text of the enciphered configuration `in`.
void DecryptConfig(const std::filesystem::path& in, std::ostream& out);
void Md5(const std::filesystem::path& file, std::ostream& out);
// The "Patches" object for the files of `dir`: name → {"Version", "Size" (bytes), "MD5"}.
void PatchIndex(const std::filesystem::path& dir, int version, std::ostream& out);
// Packs `files` into the bundle `out`. Entries are named by the file name without extension; the
// kind follows the extension (.json template, .txt text, else bytes) unless the argument starts
// with "template:", "text:" or "bytes:".
void PackBundle(const std::filesystem::path& out, const std::vector<std::string>& files);

}  // namespace bombclear::config
