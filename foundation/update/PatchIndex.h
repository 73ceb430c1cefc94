#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/json/JObject.h"
#include "foundation/update/PatchMap.h"

namespace PelPlugin::Update {

// A set of patch files: the installed state (the local index file) or the server's description of
// a patch set.
class PatchIndex {
 public:
  // The empty index: version -1, patch set 0, files fetched from the placeholder host's
  // "PatchDownload/{0}-{1}", no files.
  PatchIndex();
  // From JSON: "Version" (default `versionCode`), "PatchVersion" (default 0), "Info", "URL" (none
  // unless scalar), "Patches" (see Patch::CreateDicFromJObj).
  PatchIndex(std::int32_t versionCode, const Data::Json::JObject& object);

  std::int32_t Version;
  std::int32_t PatchVersion;
  // Address of a patch file: {0} the file name, {1} the patch's version.
  std::optional<std::string> PatchBaseURL;
  std::optional<std::string> PatchInfo;  // notice for the player
  PatchMap Patches;
  // Sum of the sizes of the files to download (deletions do not count).
  float TotalPatchSize = 0;

  void SetNewPatches(PatchMap patches);
  // Sets or replaces one entry; a deletion entry is stored too.
  void UpdatePatch(std::string_view name, const Patch& patch);
  void CalcTotalSize();

  // The address of one patch file, from PatchBaseURL (empty without one).
  std::string PatchUrl(std::string_view name, const Patch& patch) const;

  // The server's entries, in its order, that the local state lacks: names the local index does not
  // list, deletions, and files whose local version is lower.
  static PatchMap FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server);
  // The entries whose downloaded file (as registered at the last scan of the download directory)
  // does not match: a file with a digest that is missing or differs ignoring letter case, or a file
  // to be deleted that exists. Reads and digests every listed file.
  PatchMap VerifyPatches() const;

  // Compact JSON of "Version", "PatchVersion", "PatchBaseURL" (null when none) and "Patches".
  std::string ToFileText() const;
  // Writes the DES text of ToFileText() with the default key to the index file of the download
  // directory; false (error logged) when it cannot.
  bool WriteToFile() const;
};

}  // namespace PelPlugin::Update
