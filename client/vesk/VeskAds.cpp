/*
 * Posts requests to the open platform, unpacks the answers and keeps the latest ad. GetAd and
 * VeskAdInfo::GetReward both go through RequestAPI, which turns transport errors, refusals and
 * exceptions into one failure callback. IsShow is independent of the fetching and depends on the
 * configuration and the clock.
 */
#include "client/vesk/VeskAds.h"

#include <chrono>
#include <exception>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "client/vesk/OpenPlatform.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {
namespace {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JTokenRef;

constexpr std::chrono::seconds kRequestTimeout{20};

// Exceptions thrown by the callback stop here. RequestAPI also calls this from its catch block,
// where nothing else would hold them back.
void Fail(const VeskAds::RequestDone& onDone, const std::string& error) {
  if (!onDone) return;
  try {
    onDone(false, nullptr, error);
  } catch (const std::exception& e) {
    engine::Log::Error("[VeskAds] ", e.what());
  }
}

}  // namespace

std::string VeskAds::BASE_URL() {
  return OpenPlatform::BaseUrl();
}

void VeskAds::RequestAPI(const engine::WebForm& form, const std::string& url, RequestDone onDone) {
  engine::WebRequestOptions options;
  options.timeout = kRequestTimeout;
  std::shared_ptr<engine::WebRequest> www = engine::WebRequest::Post(url, form, options);
  // The completion holds the request, so it runs to its end with no other owner.
  www->SetOnDone([www, onDone = std::move(onDone)](engine::WebRequest& done) mutable {
    // Held until this completion returns: the request goes with it, and `done` is it.
    const std::shared_ptr<engine::WebRequest> keep = std::move(www);
    if (!done.error().empty()) {
      // An information line: a game started offline fetches no ad, which is no fault of the game.
      engine::Log::Info("[VeskAds] ", done.url(), ": ", done.error());
      Fail(onDone, done.error());
      return;
    }
    // The block covers the parsing and the success callback alike. A missing "code" ends in the
    // handler, and so does an onDone that throws while reading the data; that onDone is then
    // called a second time, with success false.
    try {
      const JObjectRef answer = JObject::OptParse(done.text(), nullptr);
      if (!answer) {
        Fail(onDone, "返回值为空");
        return;
      }
      if (answer["code"]->AsInt() == 1) {
        if (onDone) onDone(true, answer["data"], "");
      } else {
        Fail(onDone, answer["msg"]->AsString());
      }
    } catch (const std::exception& e) {
      engine::Log::Error("[VeskAds] ", e.what());
      Fail(onDone, e.what());
    }
  });
}

void VeskAds::GetAd(AdDone onDone) {
  engine::WebForm form;
  form.AddField("app_id", Client::Ins && Client::Ins->Config ? Client::Ins->Config->VeskAppID : "");
  form.AddField("udid", NativeModule::GetDeviceID());
  // A weak pointer lets the module drop this object during a request; onDone still gets the ad
  // then. AdInfo is replaced before onDone runs, so the callback already finds the new ad there.
  std::weak_ptr<VeskAds> self = weak_from_this();
  RequestAPI(form, BASE_URL() + "/api/Adv/get_adv",
             [self, onDone = std::move(onDone)](bool success, JTokenRef data, const std::string& error) {
               if (!success) {
                 if (onDone) onDone(false, nullptr, error);
                 return;
               }
               auto ad = std::make_shared<VeskAdInfo>(data->AsObject());  // an unreadable record throws
               if (const auto ads = self.lock()) ads->AdInfo = ad;
               if (onDone) onDone(true, ad, "");
             });
}

bool VeskAds::IsShow() {
  const auto& hideTime = Client::Ins && Client::Ins->Config ? Client::Ins->Config->AdHideTime : nullptr;
  if (!hideTime) return true;
  // Built again on each call, so a changed configuration takes effect at the next question.
  ShowTime = std::make_shared<AdShowTime>(hideTime);
  return ShowTime->IsShow();
}

}  // namespace PelPlugin
