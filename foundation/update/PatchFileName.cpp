/*
 * Accepts a name only if all three tests pass; "a/b" already fails the first, the index file's
 * name the second.
 */
#include "foundation/update/PatchFileName.h"

#include "foundation/storage/ReplaceFile.h"
#include "foundation/update/SafePath.h"
#include "foundation/update/UpdateManager.h"

namespace PelPlugin::Update {

bool IsSafePatchFileName(std::string_view name) {
  return IsPlainFileName(name) && name != UpdateManager::INDEX_FILE_NAME &&
         !Security::IsPartialFileName(name);
}

}  // namespace PelPlugin::Update
