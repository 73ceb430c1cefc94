#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/json/IToJson.h"
#include "foundation/json/JObject.h"

namespace engine {
class Texture2D;
}
namespace PelPlugin::Update {
struct AssetRead;
}

namespace PelPlugin {

enum class VeskAdType : int32_t { Install = 1, View = 2 };

// The publisher's current house ad: its id, kind, target address (shown as a QR code), picture and
// whether its reward has been granted. The picture and the code are made when the dialog shows the
// ad; the picture is cached on the device per ad id and picture address.
class VeskAdInfo final : public Data::Json::IToJson, public std::enable_shared_from_this<VeskAdInfo> {
 public:
  // From the service's record {"id", "type", "url", "img", "rewarded"}: the first four are
  // required (a missing or mistyped one throws the JSON model's exception), "rewarded" defaults to
  // false.
  explicit VeskAdInfo(const Data::Json::JObjectRef& record);

  int32_t ID = 0;
  VeskAdType ADType = VeskAdType::Install;
  std::string ADUrl;
  std::string ImageUrl;
  bool IsRewarded = false;
  std::shared_ptr<engine::Texture2D> ADTexture;
  std::shared_ptr<engine::Texture2D> QRCodeTexture;
  std::string texturePath;  // "<data dir>/ADImages/<ID>", the picture's place in the URL cache

  // {"id", "type", "url", "img", "rewarded"}.
  Data::Json::JObjectRef ToJson() override;

  // Claims the reward: on success the ad counts as rewarded and `onDone` gets the service's
  // "reward"; on failure the toast shows why and `onDone` gets false.
  void GetReward(std::function<void(bool)> onDone);
  // Loads the picture (from the cache when it is there) unless it is loaded or there is none, then
  // calls `onDone` (may be empty); a picture that cannot be had is logged and leaves both textures
  // empty.
  void LoadADTextureAysnc(std::function<void()> onDone);
  void LoadADTexture();

 private:
  void ApplyPicture(const Update::AssetRead& read);
};

}  // namespace PelPlugin
