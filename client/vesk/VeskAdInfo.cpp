/*
 * Holds one house ad, converts it from and to JSON, claims its reward through VeskAds::RequestAPI
 * and loads its picture. The asynchronous calls keep only a weak pointer to the ad, so the ad must
 * be owned by a shared_ptr for their results to be stored. Their callbacks still run when the ad
 * has been dropped. Both ways of loading end in ApplyPicture, which sets the two textures.
 */
#include "client/vesk/VeskAdInfo.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "client/vesk/VeskAds.h"
#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "foundation/qrcode/QRCodeImage.h"
#include "foundation/update/UResources.h"
#include "screens/CommonTip.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;

VeskAdInfo::VeskAdInfo(const JObjectRef& record) {
  ID = record["id"]->AsInt();
  // The number is not checked against the enum: a type of 3 is kept as it is, and the dialog then
  // shows neither caption.
  ADType = static_cast<VeskAdType>(record["type"]->AsInt());
  ADUrl = record["url"]->AsString();
  ImageUrl = record["img"]->AsString();
  IsRewarded = record["rewarded"]->OptBool(false);
  texturePath = engine::DataDirectory::Get().string() + "/ADImages/" + std::to_string(ID);
}

// Writes the keys the constructor reads, so the result can be turned back into an equal record;
// textures are left out.
JObjectRef VeskAdInfo::ToJson() {
  JObjectRef json = Data::Json::Make<JObject>();
  json->Add("id", ID);
  json->Add("type", static_cast<int32_t>(ADType));
  json->Add("url", ADUrl);
  json->Add("img", ImageUrl);
  json->Add("rewarded", IsRewarded);
  return json;
}

void VeskAdInfo::GetReward(std::function<void(bool)> onDone) {
  engine::WebForm form;
  form.AddField("app_id", Client::Ins && Client::Ins->Config ? Client::Ins->Config->VeskAppID : "");
  form.AddField("udid", NativeModule::GetDeviceID());
  form.AddField("adv_id", ID);
  std::weak_ptr<VeskAdInfo> self = weak_from_this();
  VeskAds::RequestAPI(
      form, VeskAds::BASE_URL() + "/api/Adv/get_adv_reward",
      [self, onDone = std::move(onDone)](bool success, Data::Json::JTokenRef data, const std::string& error) {
        if (!success) {
          bombclear::CommonTip::Show(error);
          if (onDone) onDone(false);
          return;
        }
        // Marked before "reward" is read, so a successful answer counts as claimed even when
        // "reward" is false or unreadable. In the unreadable case the exception reaches
        // RequestAPI, which calls this callback again with success false: the toast shows and
        // onDone gets false.
        if (const auto ad = self.lock()) ad->IsRewarded = true;
        const bool reward = data["reward"]->AsBool();  // anything else throws: a failure
        if (onDone) onDone(reward);
      });
}

// With a texture already loaded or no picture address, onDone runs before this returns, so callers
// must have their state ready.
void VeskAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
  if (ADTexture || ImageUrl.empty()) {
    if (onDone) onDone();
    return;
  }
  std::weak_ptr<VeskAdInfo> self = weak_from_this();
  Update::UResources::LoadAssetAsync(texturePath, ImageUrl,
                                     [self, onDone = std::move(onDone)](const Update::AssetRead& read) {
                                       if (const auto ad = self.lock()) ad->ApplyPicture(read);
                                       if (onDone) onDone();
                                     });
}

void VeskAdInfo::LoadADTexture() {
  if (ADTexture || ImageUrl.empty()) return;
  ApplyPicture(Update::UResources::LoadAsset(texturePath, ImageUrl));
}

// Decoding comes before saving, so bytes that are not a picture are not written to the cache from
// here. On a failed read the message is the read's own, otherwise the decoder's. An ad without a
// target address gets a picture but no QR code.
void VeskAdInfo::ApplyPicture(const Update::AssetRead& read) {
  std::string error = read.error;
  std::shared_ptr<engine::Texture2D> picture;
  if (read.ok()) picture = engine::Texture2D::Decode(read.text.data(), read.text.size(), &error);
  if (!picture) {
    engine::Log::Error("Download Texture Fail! Error:", error);
    return;
  }
  ADTexture = picture;
  if (!ADUrl.empty()) QRCodeTexture = QRCode::Encode(ADUrl, 20);
  Update::UResources::SaveAsset(texturePath, ImageUrl, read);
}

}  // namespace PelPlugin
