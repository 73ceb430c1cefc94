#pragma once

#include <string>
#include <string_view>

namespace PelPlugin::GameClient {

// The client's constants. Not to be confused with the game's stored settings (bombclear::Defines).
class Defines {
 public:
  // The game's application id at the game centre: 32 upper-case hexadecimal characters, the build
  // setting "AppIds" → "GameCenter". Empty, with an error logged once, when the build has none or
  // it is malformed.
  static const std::string& PEL_GAME_CENTER_APPID();

  static constexpr std::string_view PEL_GAME_SHARE_URL = "";
  // Protected-preference key of the device id.
  static constexpr std::string_view SettingUDID = "UDID";
  // The plug-in's event name of a logout.
  static constexpr std::string_view LogoutEvent = "User.Logout";
  // Image and URL argument values of the plug-in's share call for the packaged image and the store
  // address.
  static constexpr std::string_view ShareAssetsImage = "AssetImage";
  static constexpr std::string_view ShareMacketUrl = "MarketURL";
};

}  // namespace PelPlugin::GameClient
