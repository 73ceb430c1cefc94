/*
 * Reads the service addresses from the build settings at each call and strips every trailing
 * slash, so callers can append paths that begin with '/'.
 */
#include "client/vesk/OpenPlatform.h"

#include "foundation/storage/BuildSettings.h"

namespace PelPlugin {
namespace {

std::string Address(const char* service) {
  std::string url = BuildSettings::Get("Services")[service]->OptString("");
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

std::string OpenPlatform::BaseUrl() {
  return Address("OpenPlatform");
}

std::string OpenPlatform::UserCenterUrl() {
  return Address("UserCenter");
}

}  // namespace PelPlugin
