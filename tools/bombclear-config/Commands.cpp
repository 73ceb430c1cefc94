/*
 * Implements the commands of the configuration tool, each as one straight pass from input files to
 * an output file or stream. The commands share small helpers that read and write whole files, load
 * the DES key and check JSON, and that report trouble by throwing CommandError. No state is kept
 * here between calls. The two commands that write files do so as their last step, after the whole
 * result exists in memory, so input that is refused leaves an earlier output file as it was.
 */
#include "tools/bombclear-config/Commands.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/Bytes.h"
#include "foundation/storage/DESKey.h"
#include "foundation/storage/DESUtil.h"
#include "foundation/storage/MD5Util.h"
#include "foundation/update/Bundle.h"

namespace bombclear::config {
namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;
using PelPlugin::Security::DESKey;
using PelPlugin::Update::Bundle;
using PelPlugin::Update::BundleEntryKind;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CommandError{"cannot read " + file.string()};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is closed before it is tested, because buffered bytes may reach the file only then
// and a full disk would otherwise go unnoticed.
void WriteAll(const std::filesystem::path& file, std::string_view content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) throw CommandError{"cannot write " + file.string()};
}

DESKey BuildDesKey() {
  const auto key = DESKey::LoadDefault();
  if (!key) {
    throw CommandError{"no usable DESKey in " + PelPlugin::BuildSettings::File().string()};
  }
  return *key;
}

// Both callers drop the result and use this purely as a check; `what` names the offending file in
// the message.
JObjectRef ParseObject(const std::string& text, const std::string& what) {
  try {
    return JObject::Parse(text);
  } catch (const std::exception& error) {
    throw CommandError{what + " is not a JSON object: " + error.what()};
  }
}

}  // namespace

void EncryptConfig(const std::filesystem::path& in, const std::filesystem::path& out) {
  const std::string plain = ReadAll(in);
  ParseObject(plain, in.string());  // the client reads nothing else
  // The text is enciphered exactly as read, not rebuilt from the parsed object, so its spacing and
  // member order are kept.
  const auto cipher = PelPlugin::Security::DESUtil::DefaultEncrypt(plain, BuildDesKey());
  if (!cipher) throw CommandError{"the DESKey of the build settings is not a usable DES key"};
  WriteAll(out, *cipher);
}

void DecryptConfig(const std::filesystem::path& in, std::ostream& out) {
  const auto plain = PelPlugin::Security::DESUtil::DefaultDecrypt(ReadAll(in), BuildDesKey());
  if (!plain) throw CommandError{in.string() + " cannot be deciphered with the DESKey of the build settings"};
  out << *plain;
}

void Md5(const std::filesystem::path& file, std::ostream& out) {
  const auto digest = PelPlugin::Security::MD5Util::GetMD5ForFile(file);
  if (!digest) throw CommandError{"cannot read " + file.string()};
  out << *digest << '\n';
}

void PatchIndex(const std::filesystem::path& dir, int version, std::ostream& out) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) throw CommandError{dir.string() + " is not a directory"};
  // Sorted by name, so the same directory always gives the same text.
  std::map<std::string, std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    // Only the top level is listed: subdirectories are passed over, not entered.
    if (!entry.is_regular_file(error) || name.starts_with('.')) continue;  // the local index, editors' files
    files.emplace(name, entry.path());
  }
  if (error) throw CommandError{"cannot list " + dir.string() + ": " + error.message()};
  JObjectRef patches = PelPlugin::Data::Json::Make<JObject>();
  for (const auto& [name, path] : files) {
    const auto digest = PelPlugin::Security::MD5Util::GetMD5ForFile(path);
    if (!digest) throw CommandError{"cannot read " + path.string()};
    JObjectRef patch = PelPlugin::Data::Json::Make<JObject>();
    patch->Add("Version", version);
    patch->Add("Size", static_cast<float>(std::filesystem::file_size(path)));
    patch->Add("MD5", *digest);
    patches->Add(name, patch);
  }
  out << patches->ToString() << '\n';
}

void PackBundle(const std::filesystem::path& out, const std::vector<std::string>& files) {
  if (files.empty()) throw CommandError{"pack-bundle needs at least one file"};
  Bundle bundle;
  for (const std::string& argument : files) {
    std::string file = argument;
    std::optional<BundleEntryKind> kind;
    // For example, "text:menu.json" sets the kind to Text and leaves "menu.json" as the path, so
    // the extension no longer decides.
    for (const auto& [prefix, named] :
         {std::pair{"template:", BundleEntryKind::Template}, std::pair{"text:", BundleEntryKind::Text},
          std::pair{"bytes:", BundleEntryKind::Bytes}}) {
      if (file.starts_with(prefix)) {
        kind = named;
        file.erase(0, std::string_view(prefix).size());
      }
    }
    const std::filesystem::path path(file);
    if (!kind) {
      const std::string extension = path.extension().string();
      // The comparison is case-sensitive, so ".JSON" gives Bytes, as does a name without an
      // extension.
      kind = extension == ".json"  ? BundleEntryKind::Template
             : extension == ".txt" ? BundleEntryKind::Text
                                   : BundleEntryKind::Bytes;
    }
    std::string data = ReadAll(path);
    if (*kind == BundleEntryKind::Template) ParseObject(data, file);
    std::string error;
    // stem() drops the directory and the last extension: "ui/menu.json" becomes the entry "menu",
    // so files from different directories can ask for the same name. Add() reports a refusal
    // through `error`, which ends the command before anything is written.
    if (!bundle.Add(*kind, path.stem().string(), std::move(data), &error))
      throw CommandError{file + ": " + error};
  }
  const auto bytes = bundle.Write();
  WriteAll(out, PelPlugin::Security::AsText(bytes));
}

}  // namespace bombclear::config
