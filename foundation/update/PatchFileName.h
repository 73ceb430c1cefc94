#pragma once

#include <string_view>

namespace PelPlugin::Update {

// A patch file name from the update server names a file directly inside the download directory: it
// must be a plain file name (not empty, not "." or "..", no '/', '\\' or NUL, so never absolute;
// "x..y" is harmless and allowed), and it must not be one of the manager's own files: the index
// ".patchIndex" or a temporary file of an unfinished write. Anything else is refused before it
// touches the file system.
bool IsSafePatchFileName(std::string_view name);

}  // namespace PelPlugin::Update
