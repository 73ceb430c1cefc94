#pragma once

#include <string>

namespace PelPlugin::Update {

// The address of a host on the local network that the empty patch and main package indexes point
// at before any server answer: the build setting "Services"."UpdatePlaceholderHost", e.g.
// "http://127.0.0.1:9/" in the default build (the fixed paths follow it directly). Empty, with an error logged, when
// the build has none.
std::string PlaceholderHost();

}  // namespace PelPlugin::Update
