#pragma once

#include <string_view>

namespace PelPlugin::Update {

// Names that come from outside (downloads, a server's patch list, callers' resource paths) are
// joined to a directory; these checks keep the result inside that directory.

// A plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
bool IsPlainFileName(std::string_view name);

// A relative path whose every '/'-separated component is a plain file name: not absolute, no
// "..", no '\\' and no NUL, no empty component.
bool IsContainedRelativePath(std::string_view path);

}  // namespace PelPlugin::Update
