// Fuzzes the patch index as the update manager reads it: the deciphered text of the local index
// file or a server's answer, parsed as a JSON object and built into an index. Whatever the text,
// the index is built without failing, its total counts only the files to fetch, and the file text
// it writes reads back as the same version, patch set and entries.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/json/JObject.h"
#include "foundation/json/JsonException.h"
#include "foundation/update/PatchIndex.h"

namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;
using PelPlugin::Update::PatchIndex;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_patch_index: %s\n%s\n", what, detail.c_str());
  std::abort();
}

JObjectRef ParseObject(std::string_view text) {
  try {
    return JObject::Parse(text);
  } catch (const PelPlugin::Data::Json::JsonException&) {
    return {};
  }
}

bool SameFloat(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b)) ||
         std::fabs(a - b) <= 1e-6f * std::fmax(std::fabs(a), std::fabs(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const JObjectRef object = ParseObject(text);
  if (!object) return 0;
  const PatchIndex index(12, *object);

  float total = 0;
  for (const auto& [name, patch] : index.Patches) {
    if (!patch.NeedDelete()) total += patch.Size;
  }
  if (!SameFloat(total, index.TotalPatchSize)) Fail("total size counts the wrong entries", std::string(text));
  (void)PatchIndex::FilterUpdatePatch(index, index);

  const std::string written = index.ToFileText();
  const JObjectRef back = ParseObject(written);
  if (!back) Fail("the index file text does not read back", written);
  const PatchIndex reloaded(7, *back);
  if (reloaded.Version != index.Version || reloaded.PatchVersion != index.PatchVersion) {
    Fail("version or patch set changed on the way back", written);
  }
  if (reloaded.Patches.size() != index.Patches.size()) Fail("entry count changed on the way back", written);
  for (std::size_t i = 0; i < index.Patches.size(); ++i) {
    const auto& [name, patch] = index.Patches[i];
    const auto& [backName, backPatch] = reloaded.Patches[i];
    if (name != backName || patch.Version != backPatch.Version || patch.MD5 != backPatch.MD5) {
      Fail("an entry changed on the way back", written);
    }
  }
  return 0;
}
