#pragma once

#include <cstdint>

namespace PelPlugin::Update {

// The kind of the update server's last answer.
enum class UpdateType : std::int32_t {
  NoUpdate = 0,
  MainPak = 1,
  Patch = 2,
};

}  // namespace PelPlugin::Update
