#pragma once

#include <string>

namespace PelPlugin {

// The publisher's web addresses, build settings ("Services" → "OpenPlatform" and "UserCenter"):
// the open platform serves house ads and accounts, the user centre the account's web pages. Each is
// a scheme and host (and port), without a trailing '/'; empty when the build names none.
class OpenPlatform {
 public:
  static std::string BaseUrl();
  static std::string UserCenterUrl();
};

}  // namespace PelPlugin
