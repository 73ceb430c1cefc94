#include "foundation/update/PatchFileName.h"

#include "foundation/update/SafePath.h"

namespace PelPlugin::Update {

bool IsSafePatchFileName(std::string_view name) {
  return IsPlainFileName(name) && name.find("..") == std::string_view::npos;
}

}  // namespace PelPlugin::Update
