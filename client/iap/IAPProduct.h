#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/iap/PelGamePayOrder.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

enum class IAPProductType : int32_t { Consumable = 0, NonConsumable = 1 };

// One product of the shop, built from a catalogue entry: what the shop shows (from the entry's
// "info") and what a purchase delivers (its payload), bought through the game centre and the
// native plug-in's store.
class IAPProduct {
 public:
  // Takes the goods that were paid for; none when nothing was paid (failed, cancelled).
  using GoodsCallback = std::function<void(const Data::Json::JArrayRef&)>;

  explicit IAPProduct(std::shared_ptr<PelGamePayOrder> order);

  int32_t ID = 0;
  std::string Name;
  std::string Desc;
  std::string ImgName;
  IAPProductType Type = IAPProductType::Consumable;
  Data::Json::JArrayRef Goods;
  float CNPrice = 0;
  float USPrice = 0;
  int32_t OrderIndex = 0;
  std::shared_ptr<PelGamePayOrder> PayOrder;
  // {"productType", "desc", "payType"}: what the order creation and the payment request read.
  Data::Json::JObjectRef OtherInfo;

  // Buys one: creates the order, has the store take the payment, then answers. An online game
  // (`isOnline`) gets its goods from the game centre later and hears an empty array; otherwise the
  // paid results are fetched at once, the products refreshed, and `callback` gets the goods.
  void Consumable(GoodsCallback callback, bool isOnline);
  // Asks the store to restore a non-consumable product bought earlier; `callback` gets its goods.
  // A consumable one cannot be restored: `callback` hears none at once.
  void Restore(GoodsCallback callback);
};

}  // namespace PelPlugin
