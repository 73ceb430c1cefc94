#pragma once

#include <filesystem>
#include <memory>

#include "tools/service-double/OpenPlatformStore.h"
#include "tools/service-double/ServiceDouble.h"

namespace servicedouble {

// The publisher's open platform: accounts and house ads (form posts, fields checked by name and
// order), and the account pages.
//   POST /ucenter/user/login_with_visitor      appid, device, version
//   POST /ucenter/user/login_with_username     username, pwd, appid, device, version
//   POST /ucenter/user/register_with_username  username, pwd, appid, device, version
//        → {"code": 0, "msg": "", "data": {"username", "password", "open_id", "token"}}, or a code
//          other than 0 with "msg" saying why
//   POST /api/Adv/get_adv          app_id, udid          → {"code": 1, "data": the ad record}
//   POST /api/Adv/get_adv_reward   app_id, udid, adv_id  → {"code": 1, "data": {"reward": bool}}
//        (true once per ad and device); failures: a code other than 1 with "msg"
//   GET  /ucenter/user/reset_password.html, /ucenter/user/license.html, /user/my.html?data=…
//   GET  /ads/1.png (the sample ad's picture), /ads/1.html (its target page)
// The current ad is the setting "houseAd" (an ad record as JSON text); without it a sample ad.
class OpenPlatformRoutes final : public ServiceRoutes {
 public:
  explicit OpenPlatformRoutes(const std::filesystem::path& database);
  void Register(ServiceDouble& server) override;

  OpenPlatformStore& store() { return *store_; }

 private:
  std::unique_ptr<OpenPlatformStore> store_;
};

}  // namespace servicedouble
