/*
 * Holds a set of patch files and works out from it what to download and what is damaged on disk.
 * FilterUpdatePatch compares two sets by version, while VerifyPatches compares one set with the
 * files themselves by digest. TotalPatchSize is a stored sum: the JSON constructor and
 * SetNewPatches refresh it, but UpdatePatch leaves it as it was until CalcTotalSize is called.
 */
#include "foundation/update/PatchIndex.h"

#include <utility>

#include "engine/core/Log.h"
#include "foundation/json/JToken.h"
#include "foundation/storage/DESFileUtil.h"
#include "foundation/storage/MD5Util.h"
#include "foundation/update/PlaceholderHost.h"
#include "foundation/update/UResources.h"
#include "foundation/update/UpdateManager.h"

namespace PelPlugin::Update {

using Data::Json::JObject;
using Data::Json::JToken;

namespace {

// A scalar's text, or none for a missing, null or collection member.
std::optional<std::string> OptText(const JToken& token) {
  if (!token.IsValue()) return std::nullopt;
  return token.OptString();
}

// The address format in one pass, so that a "{1}" inside a file name stays as it is.
std::string FormatAddress(std::string_view format, std::string_view name, std::int32_t version) {
  // With the format "p/{0}-{1}", the name "a{1}" and version 3 the result is "p/a{1}-3": the name
  // is appended to the output and not scanned again.
  std::string url;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Near the end of the format compare looks at the one or two characters left, so a cut-off
    // "{0" is copied as plain text.
    if (format.compare(i, 3, "{0}") == 0) {
      url += name;
      // Together with the loop's own increment this steps over the three characters of the
      // placeholder.
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      url += std::to_string(version);
      i += 2;
    } else {
      url += format[i];
    }
  }
  return url;
}

}  // namespace

PatchIndex::PatchIndex()
    : Version(-1),
      PatchVersion(0),
      PatchBaseURL(PlaceholderHost() + "PatchDownload/{0}-{1}"),
      PatchInfo("默认补丁包更新公告") {}

PatchIndex::PatchIndex(std::int32_t versionCode, const JObject& object)
    : Version(object["Version"]->OptInt(versionCode)),
      PatchVersion(object["PatchVersion"]->OptInt(0)),
      PatchBaseURL(OptText(*object["URL"])),
      PatchInfo(OptText(*object["Info"])),
      Patches(Patch::CreateDicFromJObj(*object["Patches"]->OptObject())) {
  CalcTotalSize();
}

void PatchIndex::SetNewPatches(PatchMap patches) {
  Patches = std::move(patches);
  CalcTotalSize();
}

void PatchIndex::UpdatePatch(std::string_view name, const Patch& patch) {
  Patches.Set(name, patch);
}

void PatchIndex::CalcTotalSize() {
  // Starting from zero makes repeated calls give the same sum.
  TotalPatchSize = 0;
  for (const auto& [name, patch] : Patches) {
    if (!patch.NeedDelete()) TotalPatchSize += patch.Size;
  }
}

std::string PatchIndex::PatchUrl(std::string_view name, const Patch& patch) const {
  return FormatAddress(PatchBaseURL.value_or(std::string()), name, patch.Version);
}

PatchMap PatchIndex::FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server) {
  PatchMap wanted;
  for (const auto& [name, patch] : server.Patches) {
    const Patch* installed = local.Patches.Find(name);
    // Digests play no part here. With version 3 installed, an offered 3 or 2 is skipped and a 4 is
    // wanted. A deletion is wanted whatever the local version, even if the file is already gone.
    if (installed == nullptr || patch.NeedDelete() || installed->Version < patch.Version)
      wanted.Set(name, patch);
  }
  return wanted;
}

PatchMap PatchIndex::VerifyPatches() const {
  PatchMap failed;
  for (const auto& [name, patch] : Patches) {
    const std::optional<std::filesystem::path> file = UResources::ReqFile(name);
    bool ok;
    if (patch.NeedDelete()) {
      ok = !file.has_value();
    } else {
      // A file that is not registered or cannot be digested leaves no digest, and the entry then
      // fails like one whose content differs.
      const std::optional<std::string> digest = file ? Security::MD5Util::GetMD5ForFile(*file) : std::nullopt;
      ok = digest && Security::MD5Util::EqualIgnoreCase(*digest, patch.MD5);
    }
    if (!ok) failed.Set(name, patch);
  }
  return failed;
}

std::string PatchIndex::ToFileText() const {
  Data::Json::JObjectRef object = Data::Json::Make<JObject>();
  object->Add("Version", JToken::From(Version));
  object->Add("PatchVersion", JToken::From(PatchVersion));
  object->Add("PatchBaseURL", PatchBaseURL ? JToken::From(*PatchBaseURL) : Data::Json::JTokenRef());
  // Deletion entries are written too, with their empty digest. The notice and the total size are
  // not part of the text.
  object->Add("Patches", Patch::DicToJObj(Patches));
  return object->ToString();
}

bool PatchIndex::WriteToFile() const {
  const std::filesystem::path path = UpdateManager::Full_Index_File_Path();
  if (!Security::DESFileUtil::DefaultWrite(path, ToFileText())) {
    engine::Log::Error("[UpdateManager] cannot write the patch index ", path.string());
    return false;
  }
  return true;
}

}  // namespace PelPlugin::Update
