#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/vesk/AdShowTime.h"
#include "client/vesk/VeskAdInfo.h"
#include "engine/net/WebForm.h"
#include "foundation/json/JToken.h"

namespace PelPlugin {

// The client of the publisher's house ads: fetches the current ad of this application and device
// from the open platform, and says whether house ads may show now (the server configuration's
// hiding window). The advertising module owns one.
class VeskAds : public std::enable_shared_from_this<VeskAds> {
 public:
  using AdDone = std::function<void(bool success, std::shared_ptr<VeskAdInfo> ad, const std::string& error)>;
  using RequestDone = std::function<void(bool success, Data::Json::JTokenRef data, const std::string& error)>;

  // The current ad: replaced by every successful fetch, kept on a failed one.
  std::shared_ptr<VeskAdInfo> AdInfo;
  // The hiding window last evaluated.
  std::shared_ptr<AdShowTime> ShowTime;

  // The open platform's address (a build setting).
  static std::string BASE_URL();

  void GetAd(AdDone onDone);
  void Init() { GetAd({}); }
  // True without an "AdHideTime" in the server configuration; otherwise the window, evaluated anew.
  bool IsShow();

  // Posts `form` to `url`. The answer is {"code": 1, "data": …} on success, another code with "msg"
  // otherwise; a body that is not an object fails with "返回值为空". A transport failure, or any
  // error while `onDone` reads the answer, fails with its text. Given up after 20 seconds.
  static void RequestAPI(const engine::WebForm& form, const std::string& url, RequestDone onDone);
};

}  // namespace PelPlugin
