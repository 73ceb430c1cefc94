/*
 * Answers the game-centre envelope, the update check and the feedback page from the server's
 * DoubleStore. Api picks a handler by the action; the handler checks the parameters' names and
 * order first, and touches the store only once they pass. Answers that a test can steer come
 * through SettingOr, which reads a stored JSON text and falls back to a built-in one. Failures
 * travel as text: the check functions return an empty string for success, and the handlers wrap
 * anything else in Error.
 */
#include "tools/service-double/GameCentreRoutes.h"

#include <atomic>
#include <initializer_list>
#include <string_view>

#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JToken.h"
#include "tools/service-double/HtmlText.h"

namespace servicedouble {
namespace {

using PelPlugin::Data::Json::JArray;
using PelPlugin::Data::Json::JArrayRef;
using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;
using PelPlugin::Data::Json::JToken;
using PelPlugin::Data::Json::JTokenRef;
using PelPlugin::Data::Json::Make;

// The sample catalogue a developer plays against until a test or the developer sets another.
constexpr std::string_view kSampleCatalogue =
    R"([{"id":1,"name":"remove_ads","payload":[{"item":"no_ads","amount":1}],)"
    R"("info":{"name":"No ads","desc":"Plays without advertisements","img":"shop_noads","type":1},)"
    R"("usPrice":0.99,"cnPrice":6,"order":1},)"
    R"({"id":2,"name":"revive_pack","payload":[{"item":"revive","amount":5}],)"
    R"("info":{"name":"Five revives","desc":"Five revives without a video","img":"shop_revive","type":0},)"
    R"("usPrice":1.99,"cnPrice":12,"order":2}])";

// The HTTP status stays 200 for a refusal too, so a client has to look for "E" in the body to
// notice it.
Reply Error(std::string_view text) {
  auto answer = Make<JObject>();
  answer->Add("E", std::string(text));
  return {200, answer->ToString()};
}

Reply Result(JTokenRef result) {
  auto answer = Make<JObject>();
  answer->Add("P", std::move(result));
  return {200, answer->ToString()};
}

// The members of `object`, by name, in order, must start with `names`. Empty when they do, else
// what is wrong.
std::string ExpectMembers(const JObject& object, std::initializer_list<std::string_view> names,
                          std::string_view what) {
  // Compares by position, so a missing member usually shows up as the next one standing in its
  // place; "lacks" is reported only when the object ends early. Members after the last expected
  // name are accepted here, and callers that forbid them must count for themselves.
  const auto keys = object.Keys();
  size_t i = 0;
  for (std::string_view name : names) {
    if (i >= keys.size()) return std::string(what) + " lacks \"" + std::string(name) + "\"";
    if (keys[i] != name) {
      return std::string(what) + " has \"" + std::string(keys[i]) + "\" where \"" + std::string(name) +
             "\" belongs";
    }
    ++i;
  }
  return {};
}

std::string ExpectExactly(const JObject& object, std::initializer_list<std::string_view> names,
                          std::string_view what) {
  // The names match as a prefix first, so an equal count then proves there is nothing else. For
  // {"sessionId"}, an object with "sessionId" and one more member passes the first check and fails
  // on 2 against 1.
  std::string problem = ExpectMembers(object, names, what);
  if (problem.empty() && object.Count() != static_cast<int32_t>(names.size())) {
    problem = std::string(what) + " has members beyond " + std::to_string(names.size());
  }
  return problem;
}

// Any JSON value, a bare number or boolean included.
JTokenRef ParseValue(std::string_view text) {
  // The brackets let a bare value go through as the single element of an array: "0" is parsed as
  // "[0]" and gives back 0. Empty text gives no element and "1,2" gives two, so both end as an
  // empty reference.
  JArrayRef holder = JToken::OptParse("[" + std::string(text) + "]", Make<JArray>())->GetArray();
  return holder && holder->Count() == 1 ? (*holder)[0] : JTokenRef();
}

// A setting's value; the fallback when it is unset or not JSON.
JTokenRef SettingOr(DoubleStore& store, std::string_view key, std::string_view fallback) {
  // The fallback is used twice: for a key that was never set, and for a stored text that is not
  // exactly one JSON value. It must itself be valid JSON, because the second parse is returned
  // unchecked.
  JTokenRef token = ParseValue(store.Setting(key).value_or(std::string(fallback)));
  return token ? token : ParseValue(fallback);
}

// One log record: its members by type, in order, with their kinds.
std::string CheckRecord(const JTokenRef& token, ReceivedRecord& out) {
  JObjectRef record = token->GetObject();
  if (!record) return "a log record is not an object";
  out.type = (*record)["type"]->OptString();
  std::string problem;
  if (out.type == "open" || out.type == "close") {
    // These two types carry "sid" before "time", while the others below put "time" first. The
    // order is part of the check, so a record with the two swapped is refused.
    problem = ExpectExactly(*record, {"type", "sid", "time"}, "record \"" + out.type + "\"");
  } else if (out.type == "login") {
    problem = ExpectExactly(*record, {"type", "time", "sid", "uid", "name"}, "record \"login\"");
  } else if (out.type == "valid") {
    problem = ExpectExactly(*record, {"type", "time", "sid", "uid"}, "record \"valid\"");
  } else {
    return "unknown record type \"" + out.type + "\"";
  }
  if (!problem.empty()) return problem;
  // Both tests have to pass for "time": it must yield a long and also be a JSON number, so a value
  // that merely converts to a long is refused.
  const auto time = (*record)["time"]->GetLong();
  const auto sid = (*record)["sid"]->GetString();
  if (!time || !(*record)["time"]->IsNumber()) return "record \"" + out.type + "\": \"time\" is not a number";
  if (!sid) return "record \"" + out.type + "\": \"sid\" is not a string";
  out.time = *time;
  out.sid = *sid;
  for (const char* name : {"uid", "name"}) {
    // Only "login" has both members; "valid" has no "name", and "open" and "close" have neither.
    // The absent ones stay empty in the record.
    if (!record->ContainsKey(name)) continue;
    const auto text = (*record)[name]->GetString();
    if (!text) return "record \"" + out.type + "\": \"" + name + "\" is not a string";
    (std::string_view(name) == "uid" ? out.uid : out.name) = *text;
  }
  // The text is written anew from the parsed object, not cut from the request. DoubleStore tells
  // records apart by this text, and the fixed member order above helps a resent record to produce
  // the same one.
  out.body = record->ToString();
  return {};
}

// Works in two passes: every record and the envelope are checked before the first is stored. One
// bad record therefore refuses the whole report and leaves none of its records behind. An empty
// "logs" array is valid and still gets the settings as its answer.
Reply Report(DoubleStore& store, const Call& call, const JObject& p) {
  JArrayRef logs = p["logs"]->GetArray();
  if (!logs) return Error("Client.Report: \"logs\" is not an array");
  if (!p["time"]->IsNumber()) return Error("Client.Report: \"time\" is not a number");
  std::vector<ReceivedRecord> records;
  bool hasOpen = false;
  for (const JTokenRef& token : *logs) {
    ReceivedRecord record;
    if (std::string problem = CheckRecord(token, record); !problem.empty())
      return Error("Client.Report: " + problem);
    hasOpen = hasOpen || record.type == "open";
    records.push_back(std::move(record));
  }
  // A single "open" record anywhere in the batch changes the required shape: the report must then
  // also describe the app and the device. Without one, those extra members are refused.
  const std::string problem =
      hasOpen ? ExpectExactly(p, {"logs", "time", "appId", "pkgType", "pkgVersion", "udid", "info"},
                              "Client.Report with an \"open\" record")
              : ExpectExactly(p, {"logs", "time"}, "Client.Report without an \"open\" record");
  if (!problem.empty()) return Error(problem);
  if (hasOpen) {
    if (p["appId"]->OptString().empty()) return Error("Client.Report: \"appId\" is empty");
    if (!p["info"]->IsObject()) return Error("Client.Report: \"info\" is not an object");
  }
  // The return value, which tells new records from repeated ones, is not needed here: a resent
  // report gets the same kind of answer as a first one, so a client can safely repeat it after a
  // lost reply.
  for (const ReceivedRecord& record : records) store.AddRecord(call.requestId, record);
  auto result = Make<JObject>();
  result->Add("hbTime", SettingOr(store, "hbTime", "0"));
  result->Add("config", SettingOr(store, "config", "{}"));
  return Result(result);
}

// No session is looked up: a request with just the member "sessionId" is recorded as a heartbeat
// and answered with true.
Reply Alive(DoubleStore& store, const JObject& p) {
  if (std::string problem = ExpectExactly(p, {"sessionId"}, "Client.Alive"); !problem.empty())
    return Error(problem);
  store.AddHeartbeat(p["sessionId"]->OptString());
  return Result(JToken::From(true));
}

Reply RedPoint(DoubleStore& store, const JObject& p) {
  if (std::string problem = ExpectExactly(p, {"appId", "udid", "uid"}, "Feedback.RedPoint");
      !problem.empty()) {
    return Error(problem);
  }
  return Result(SettingOr(store, "redPoint", "false"));
}

// Every order request starts with the caller's identity.
std::string CheckOrderIdentity(const JObject& p, std::initializer_list<std::string_view> further,
                               std::string_view action) {
  std::initializer_list<std::string_view> identity = {"appId", "pkgType", "udid", "uid"};
  std::string problem = ExpectMembers(p, identity, action);
  if (!problem.empty()) return problem;
  const auto keys = p.Keys();
  // The count is compared before the remaining names, which keeps keys[i] below within range.
  // Order.CreateOrder, for example, needs 4 identity members and 3 further ones, so 7 in all.
  if (keys.size() != identity.size() + further.size()) {
    return std::string(action) + " has " + std::to_string(keys.size()) + " members, not " +
           std::to_string(identity.size() + further.size());
  }
  size_t i = identity.size();
  for (std::string_view name : further) {
    if (keys[i] != name)
      return std::string(action) + " has \"" + std::string(keys[i]) + "\" where \"" + std::string(name) +
             "\" belongs";
    ++i;
  }
  return {};
}

Reply CreateOrder(DoubleStore& store, const JObject& p) {
  if (std::string problem = CheckOrderIdentity(p, {"id", "count", "payType"}, "Order.CreateOrder");
      !problem.empty()) {
    return Error(problem);
  }
  const auto id = p["id"]->GetInt();
  const auto count = p["count"]->GetInt();
  if (!id || !count || *count < 1)
    return Error("Order.CreateOrder: \"id\" and \"count\" must be whole numbers, count at least 1");
  // Orders are matched against the same setting that Order.GetList returns, so a catalogue set by
  // a test governs both the list and what can be bought.
  JArrayRef catalogue = SettingOr(store, "catalogue", kSampleCatalogue)->OptArray();
  for (const JTokenRef& entry : *catalogue) {
    if ((*entry)["id"]->OptInt(-1) != *id) continue;
    static std::atomic<int> serial{0};
    // The first number is the count of stored orders plus one, the second a serial shared by the
    // whole process. With 3 orders in the file, the first order after a start is "order-4-1". The
    // serial keeps two simultaneous requests apart when they read the same count; the count keeps
    // ids apart after a restart, when the serial begins at 1 again.
    const std::string orderId =
        "order-" + std::to_string(store.Count("orders") + 1) + "-" + std::to_string(++serial);
    store.AddOrder(orderId, *id, *count, p["payType"]->OptString(), p["appId"]->OptString(),
                   p["udid"]->OptString(), p["uid"]->OptString());
    auto result = Make<JObject>();
    // The answer holds totals, not unit prices: three of sample entry 2 come to 3 × 1.99 = 5.97
    // and 3 × 12 = 36. An entry without a price counts as 0.
    result->Add("usPrice", (*entry)["usPrice"]->OptDouble(0) * *count);
    result->Add("cnPrice", (*entry)["cnPrice"]->OptDouble(0) * *count);
    result->Add("orderId", orderId);
    auto ext = Make<JObject>();
    ext->Add("orderId", orderId);
    result->Add("ext", ext);
    return Result(result);
  }
  return Error("Order.CreateOrder: no order with id " + std::to_string(*id));
}

Reply Api(DoubleStore& store, const Call& call) {
  const std::string action = call.Field("A");
  JObjectRef p;
  try {
    // A parse failure is swallowed on purpose and leaves p empty, so that it ends in the same "E"
    // answer below. This test comes before the action is looked at, so bad parameters are reported
    // even for an unknown action.
    p = JObject::Parse(call.Field("P"));
  } catch (const std::exception&) {
  }
  if (!p) return Error("Parameters \"P\" are not a JSON object");
  if (action == "Client.Report") return Report(store, call, *p);
  if (action == "Client.Alive") return Alive(store, *p);
  if (action == "Feedback.RedPoint") return RedPoint(store, *p);
  if (action == "Order.GetList") {
    if (std::string problem = CheckOrderIdentity(*p, {}, "Order.GetList"); !problem.empty())
      return Error(problem);
    return Result(SettingOr(store, "catalogue", kSampleCatalogue));
  }
  if (action == "Order.CreateOrder") return CreateOrder(store, *p);
  if (action == "Order.GetPayResult") {
    if (std::string problem = CheckOrderIdentity(*p, {}, "Order.GetPayResult"); !problem.empty())
      return Error(problem);
    // Pending results are handed out once.
    JTokenRef results = SettingOr(store, "payResults", "[]");
    // Cleared only after the identity check, so a refused request leaves the results pending. A
    // test that wants another delivery has to set them again.
    store.SetSetting("payResults", "[]");
    return Result(results);
  }
  return Error("Unknown action \"" + action + "\"");
}

Reply UpdateCheck(DoubleStore& store, const Call& call) {
  JObjectRef p;
  try {
    p = JObject::Parse(call.Field("P"));
  } catch (const std::exception&) {
  }
  if (!p) return Error("Parameters \"P\" are not a JSON object");
  // Only the first two members are fixed; further ones may follow, unlike in most of the actions
  // above.
  if (std::string problem = ExpectMembers(*p, {"version", "patchVersion"}, "update check");
      !problem.empty()) {
    return Error(problem);
  }
  return Result(SettingOr(store, "update", R"({"Type":0})"));
}

}  // namespace

// The handlers hold a reference to the server's store, so the store has to live for as long as
// requests can arrive.
void GameCentreRoutes::Register(ServiceDouble& server) {
  DoubleStore& store = server.store();
  server.Post("/api", [&store](const Call& call) { return Api(store, call); });
  server.Post("/api/update/check", [&store](const Call& call) { return UpdateCheck(store, call); });
  server.Get("/feedback", [](const Call& call) {
    const std::string body = "<!doctype html><title>Feedback</title><h1>Feedback</h1><p>app " +
                             EscapeHtml(call.Field("appId")) + ", device " + EscapeHtml(call.Field("udid")) +
                             ", account " + EscapeHtml(call.Field("uid")) + "</p>";
    return Reply{200, body, "text/html; charset=utf-8"};
  });
}

}  // namespace servicedouble
