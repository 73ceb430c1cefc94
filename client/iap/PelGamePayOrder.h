#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/IToJson.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// One entry of the game centre's catalogue of goods (a pay order), and the three game-centre
// requests of a purchase: the catalogue, the creation of an order, the results of paid orders.
// Every request carries the game's identity first: "appId", "pkgType", "udid" of the game-centre
// reporter and "uid", the current account ("" when none is set).
class PelGamePayOrder final : public Data::Json::IToJson {
 public:
  using OrderList = std::vector<std::shared_ptr<PelGamePayOrder>>;
  using ResultCallback = std::function<void(const Data::Json::JObjectRef&)>;
  // Hands a payment request to the store and passes the store's answer on (none: no payment).
  using NativePayFunc = std::function<void(const Data::Json::JObjectRef& request, ResultCallback answer)>;

  // Reads a catalogue entry. "id", "name", "payload", "info", "usPrice", "cnPrice" and "order" are
  // required: a missing one, or one of the wrong kind, throws the JSON layer's
  // JInvalidTypeException. "appStoreID" and "googlePlayID" default to "".
  explicit PelGamePayOrder(const Data::Json::JObjectRef& entry);

  int32_t ID = 0;
  std::string Name;
  Data::Json::JArrayRef Payload;  // the goods the order delivers
  Data::Json::JObjectRef Info;    // display data: "name", "desc", "img", "type"
  float UsPrice = 0;
  float CnPrice = 0;
  int32_t OrderIndex = 0;  // position in the shop
  std::string AppStoreID;
  std::string GooglePlayID;

  // Asks for the catalogue ("Order.GetList"); `cb` gets one order per entry, or an empty list
  // after a transport or service error or an answer that is no array. An entry that cannot be read
  // ends the handling of the answer: the error is logged and `cb` is not called.
  static void GetOrderList(std::function<void(OrderList)> cb);

  // Creates an order of `count` at the game centre ("Order.CreateOrder", with the "payType" of
  // `otherInfo`) and hands the payment request to `nativePayFunc`, whose answer reaches `cb`. A
  // failed creation reaches `cb` as none.
  void StartPay(int32_t count, const Data::Json::JObjectRef& otherInfo, NativePayFunc nativePayFunc,
                ResultCallback cb) const;

  // The restore request: "id", "name", "storeID", "uid", "usPrice", "cnPrice" (the order's own).
  Data::Json::JObjectRef ToJson() override;

  // Asks for the results of paid orders not yet delivered ("Order.GetPayResult"); `cb` gets the
  // goods: each result's "payload" repeated "count" times, in order. None after any failure or an
  // answer that is no array.
  static void GetPayResult(std::function<void(const Data::Json::JArrayRef&)> cb);
};

}  // namespace PelPlugin
