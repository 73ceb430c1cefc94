/*
 * Turns a catalogue entry into a shop product and runs its purchase as a chain of callbacks: order
 * creation, store payment, fetch of the paid results, catalogue refresh, delivery. A restore skips
 * the order and goes straight to the store. In both, a null array tells the caller that no goods
 * came, while an empty one is still a success.
 */
#include "client/iap/IAPProduct.h"

#include "client/Client.h"
#include "client/iap/IAPModule.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"

namespace PelPlugin {

using Data::Json::JArray;
using Data::Json::JArrayRef;
using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::Make;

namespace {

// One of the plug-in's payment calls (order, restore); without a client (or its bridge) there is
// no store to ask, and the answer is none.
void AskStore(void (NativeModule::*call)(const JObjectRef&, NativeCallback), const JObjectRef& request,
              PelGamePayOrder::ResultCallback answer) {
  // The member pointer picks Order or Restore on the bridge; the null answer below takes the same
  // path as a payment that failed.
  if (Client::Ins && Client::Ins->Native) {
    (Client::Ins->Native.get()->*call)(request, std::move(answer));
  } else if (answer) {
    answer(JObjectRef());
  }
}

// Has the shape StartPay expects of its payment function, which it calls once the order has been
// created.
void NativeOrder(const JObjectRef& request, PelGamePayOrder::ResultCallback answer) {
  AskStore(&NativeModule::Order, request, std::move(answer));
}

}  // namespace

IAPProduct::IAPProduct(std::shared_ptr<PelGamePayOrder> order) : PayOrder(std::move(order)) {
  // A missing order or info reads as an empty object, so the optional reads below fall back to
  // their defaults.
  const JObjectRef info = PayOrder && PayOrder->Info ? PayOrder->Info : Make<JObject>();
  ID = PayOrder ? PayOrder->ID : 0;
  Name = info["name"]->OptString("");
  Desc = info["desc"]->OptString("");
  ImgName = info["img"]->OptString("");
  Type = info["type"]->OptEnum(IAPProductType::Consumable);
  Goods = PayOrder && PayOrder->Payload ? PayOrder->Payload : Make<JArray>();
  CNPrice = PayOrder ? PayOrder->CnPrice : 0;
  USPrice = PayOrder ? PayOrder->UsPrice : 0;
  OrderIndex = PayOrder ? PayOrder->OrderIndex : 0;
  // StartPay sends payType with the order creation, then copies desc and productType into the
  // payment request, where a NonConsumable product has type 1.
  OtherInfo = Make<JObject>();
  OtherInfo->Add("productType", static_cast<int32_t>(Type));
  OtherInfo->Add("desc", Desc);
  OtherInfo->Add("payType", Client::Ins && Client::Ins->Config ? Client::Ins->Config->TypeName
                                                               : ClientConfig().TypeName);
}

void IAPProduct::Consumable(GoodsCallback callback, bool isOnline) {
  if (!PayOrder) {
    if (callback) callback(JArrayRef());
    return;
  }
  // The callbacks capture no this: UpdateProducts replaces the map and may drop this product while
  // its purchase is still running.
  PayOrder->StartPay(1, OtherInfo, NativeOrder,
                     [callback = std::move(callback), isOnline](const JObjectRef& paid) {
                       // Null also when the order could not be created, in which case the store
                       // was never asked.
                       if (!paid) {
                         if (callback) callback(JArrayRef());
                         return;
                       }
                       if (isOnline) {
                         if (callback) callback(Make<JArray>());
                         return;
                       }
                       // The request names no order, so the goods may include those of other paid
                       // orders. Each payload is repeated by its count: two items with count 3
                       // give six.
                       PelGamePayOrder::GetPayResult([callback](const JArrayRef& goods) {
                         if (!goods) {
                           if (callback) callback(JArrayRef());
                           return;
                         }
                         const auto deliver = [callback, goods] {
                           if (callback) callback(goods);
                         };
                         if (Client::Ins && Client::Ins->IAP) {
                           // Delivery waits for the refresh, so the callback sees the new
                           // Products; after a failed catalogue request it still runs, with
                           // Products empty.
                           Client::Ins->IAP->UpdateProducts(deliver);
                         } else {
                           deliver();
                         }
                       });
                     });
}

void IAPProduct::Restore(GoodsCallback callback) {
  if (!PayOrder) {
    if (callback) callback(JArrayRef());
    return;
  }
  // An entry without a type was read as Consumable and is refused here too.
  if (Type != IAPProductType::NonConsumable) {
    engine::Log::Error("This Product is not NonConsumable, can not restore!");
    if (callback) callback(JArrayRef());
    return;
  }
  // The store's answer only decides between goods and none; the goods are this product's payload,
  // captured by the callback.
  AskStore(&NativeModule::Restore, PayOrder->ToJson(),
           [callback = std::move(callback), goods = Goods](const JObjectRef& restored) {
             if (callback) callback(restored ? goods : JArrayRef());
           });
}

}  // namespace PelPlugin
