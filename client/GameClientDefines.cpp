/*
 * Reads the game-centre application id from the build settings at the first call and keeps it for
 * the rest of the process, so a later change of the setting is not seen.
 */
#include "client/GameClientDefines.h"

#include <cctype>

#include "engine/core/Log.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin::GameClient {
namespace {

bool IsAppId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    // isdigit is defined only for unsigned char values, hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) return false;
  }
  return true;
}

}  // namespace

const std::string& Defines::PEL_GAME_CENTER_APPID() {
  static const std::string id = [] {
    std::string value = BuildSettings::Get("AppIds")["GameCenter"]->OptString();
    if (!IsAppId(value)) {
      engine::Log::Error("[Client] the build setting AppIds.GameCenter is not 32 upper-case hex digits: \"",
                         value, "\"");
      value.clear();
    }
    return value;
  }();
  return id;
}

}  // namespace PelPlugin::GameClient
