#include "client/iap/PelGamePayOrder.h"

#include <algorithm>

#include "client/gamecenter/PelGameCenter.h"
#include "engine/core/Log.h"

namespace PelPlugin {

using Data::Json::JArray;
using Data::Json::JArrayRef;
using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JTokenRef;
using Data::Json::Make;

namespace {

// More goods than any shop delivers at once: an answer asking for more is malformed, and
// repeating a payload billions of times would take the game down.
constexpr int64_t kMaxGoods = 100000;

// A catalogue entry as an object: anything else reads as one without members.
JObjectRef EntryObject(const JObjectRef& entry) {
  return entry ? entry : Make<JObject>();
}

JTokenRef Price(const JTokenRef& price) {
  return price->IsNumber() ? price : Data::Json::JToken::From(0);
}

std::string CurrentUid() {
  return PelGameCenter::CurUid().value_or("");
}

// The parameters every order request starts with, in this order.
JObjectRef IdentityParams() {
  const auto& identity = PelGameCenter::AppConfig();
  JObjectRef p = Make<JObject>();
  p->Add("appId", identity ? identity->AppID() : std::string());
  p->Add("pkgType", identity ? identity->PkgType() : std::string());
  p->Add("udid", identity ? identity->UDID() : std::string());
  p->Add("uid", CurrentUid());
  return p;
}

// A failed request is an expected failure (no network, the service down): the caller hears none
// and goes on, so it is an information line.
void LogFailure(const char* action, const std::optional<std::string>& error,
                const std::optional<std::string>& serviceError) {
  if (error) engine::Log::Info("[PelGamePayOrder] ", action, " failed: ", *error);
  if (serviceError) engine::Log::Info("[PelGamePayOrder] ", action, " error: ", *serviceError);
}

}  // namespace

PelGamePayOrder::PelGamePayOrder(const JObjectRef& catalogueEntry) {
  const JObjectRef entry = EntryObject(catalogueEntry);
  ID = entry["id"]->AsInt();
  Name = entry["name"]->AsString();
  Payload = entry["payload"]->AsArray();
  Info = entry["info"]->AsObject();
  UsPrice = entry["usPrice"]->AsFloat();
  CnPrice = entry["cnPrice"]->AsFloat();
  OrderIndex = entry["order"]->AsInt();
  AppStoreID = entry["appStoreID"]->OptString("");
  GooglePlayID = entry["googlePlayID"]->OptString("");
}

void PelGamePayOrder::GetOrderList(std::function<void(OrderList)> cb) {
  PelGameCenter::RequestAPI(
      "Order.GetList", IdentityParams(),
      [cb = std::move(cb)](const std::optional<std::string>& error,
                           const std::optional<std::string>& serviceError, const JTokenRef& result) {
        LogFailure("Order.GetList", error, serviceError);
        OrderList orders;
        if (JArrayRef entries = result ? result->GetArray() : JArrayRef()) {
          for (const JTokenRef& entry : entries->Items()) {
            // An entry that is no object reads as one without members: it lacks "id".
            orders.push_back(std::make_shared<PelGamePayOrder>(entry->OptObject()));
          }
        }
        if (cb) cb(std::move(orders));
      });
}

void PelGamePayOrder::StartPay(int32_t count, const JObjectRef& otherInfo, NativePayFunc nativePayFunc,
                               ResultCallback cb) const {
  JObjectRef p = IdentityParams();
  p->Add("id", ID);
  p->Add("count", count);
  p->Add("payType", otherInfo ? otherInfo["payType"]->OptString() : std::string());
  // What the payment request needs of this order, kept by value: the catalogue may be refreshed
  // while the order is under way.
  JObjectRef info = otherInfo ? otherInfo : Make<JObject>();
  PelGameCenter::RequestAPI(
      "Order.CreateOrder", p,
      [id = ID, name = Name, storeID = GooglePlayID, count, info, nativePayFunc = std::move(nativePayFunc),
       cb = std::move(cb)](const std::optional<std::string>& error,
                           const std::optional<std::string>& serviceError, const JTokenRef& result) {
        LogFailure("Order.CreateOrder", error, serviceError);
        JObjectRef created = result ? result->GetObject() : JObjectRef();
        if (!created) {
          if (cb) cb(JObjectRef());
          return;
        }
        JObjectRef request = Make<JObject>();
        request->Add("id", id);
        request->Add("name", name);
        request->Add("storeID", storeID);
        request->Add("uid", CurrentUid());
        // The prices as the game centre wrote them (0 when one is no number).
        request->Add("usPrice", Price(created["usPrice"]));
        request->Add("cnPrice", Price(created["cnPrice"]));
        request->Add("orderId", created["orderId"]->OptString());
        request->Add("count", count);
        request->Add("desc", info["desc"]->OptString(""));
        request->Add("type", info["productType"]->OptInt(0));
        request->Add("ext", JTokenRef(created["ext"]->OptObject()));
        if (nativePayFunc) {
          nativePayFunc(request, cb);
        } else if (cb) {
          cb(JObjectRef());
        }
      });
}

JObjectRef PelGamePayOrder::ToJson() {
  JObjectRef json = Make<JObject>();
  json->Add("id", ID);
  json->Add("name", Name);
  json->Add("storeID", GooglePlayID);
  json->Add("uid", CurrentUid());
  json->Add("usPrice", UsPrice);
  json->Add("cnPrice", CnPrice);
  return json;
}

void PelGamePayOrder::GetPayResult(std::function<void(const JArrayRef&)> cb) {
  PelGameCenter::RequestAPI(
      "Order.GetPayResult", IdentityParams(),
      [cb = std::move(cb)](const std::optional<std::string>& error,
                           const std::optional<std::string>& serviceError, const JTokenRef& result) {
        LogFailure("Order.GetPayResult", error, serviceError);
        JArrayRef results = result ? result->GetArray() : JArrayRef();
        if (!results) {
          if (cb) cb(JArrayRef());
          return;
        }
        // A result that is no object, or lacks a payload or count, delivers nothing.
        int64_t total = 0;
        for (const JTokenRef& paid : results->Items()) {
          const JObjectRef entry = paid->OptObject();
          total += static_cast<int64_t>(entry["payload"]->OptArray()->Count()) *
                   std::max(0, entry["count"]->OptInt(0));
          if (total > kMaxGoods) break;
        }
        if (total > kMaxGoods) {
          engine::Log::Error("[PelGamePayOrder] Order.GetPayResult: more than ", kMaxGoods,
                             " goods in one answer; the answer is not used");
          if (cb) cb(JArrayRef());
          return;
        }
        JArrayRef goods = Make<JArray>();
        goods->Reserve(static_cast<int32_t>(total));
        for (const JTokenRef& paid : results->Items()) {
          const JObjectRef entry = paid->OptObject();
          const JArrayRef payload = entry["payload"]->OptArray();
          for (int32_t i = entry["count"]->OptInt(0); i > 0; --i) {
            for (const JTokenRef& item : payload->Items()) goods->Add(item);
          }
        }
        if (cb) cb(goods);
      });
}

}  // namespace PelPlugin
