#include "client/native/NativeDelegate.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "foundation/json/JToken.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;

namespace {

// The plug-in's answer without an object (a cancelled purchase, restore or login, a service it does
// not carry) is the JSON literal null. The reader takes only an object or an array at the top level,
// so the literal is recognised before parsing.
bool IsNullLiteral(std::string_view content) {
  constexpr std::string_view kWhiteSpace = " \t\r\n";
  const size_t first = content.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return false;
  return content.substr(first, content.find_last_not_of(kWhiteSpace) - first + 1) == "null";
}

}  // namespace

JObjectRef NativeDelegate::ParseContent(const std::string& content, const std::string& what) {
  // No object, as the callers read failure; nothing went wrong, so nothing is logged.
  if (IsNullLiteral(content)) return {};
  Data::Json::JTokenRef token;
  try {
    token = Data::Json::JToken::Parse(content);
  } catch (const std::exception& error) {
    engine::Log::Error("[NativeModule] ", what, " is not JSON (", error.what(),
                       "): ", content.substr(0, 200));
    return {};
  }
  if (!token || !token->IsObject()) {
    engine::Log::Error("[NativeModule] ", what, " is not a JSON object: ", content.substr(0, 200));
    return {};
  }
  return token->AsObject();
}

void NativeDelegate::RegisterEvent(const std::string& evt, NativeEventListener cb) {
  evtList[evt].push_back(std::move(cb));
}

void NativeDelegate::RemoveEvent(const std::string& evt, const NativeEventListener& cb) {
  auto it = evtList.find(evt);
  if (it == evtList.end()) return;
  auto& list = it->second;
  auto found = std::find(list.rbegin(), list.rend(), cb);
  if (found != list.rend()) list.erase(std::next(found).base());
}

int32_t NativeDelegate::WrapCallback(NativeCallback cb) {
  if (!cb) return -1;
  ++cbID;
  cbList.emplace(cbID, std::move(cb));
  return cbID;
}

void NativeDelegate::OnCallback(int32_t id, const std::string& content) {
  auto it = cbList.find(id);
  if (it == cbList.end()) return;
  // Out of the table before the call: the callback may register others, or be answered again.
  NativeCallback cb = std::move(it->second);
  cbList.erase(it);
  cb(ParseContent(content, "the answer to callback " + std::to_string(id)));
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
  auto it = evtList.find(evt);
  if (it == evtList.end() || it->second.empty()) return;
  const std::vector<NativeEventListener> listeners = it->second;
  const JObjectRef data = ParseContent(content, "the event \"" + evt + "\"");
  for (const NativeEventListener& listener : listeners) {
    if (listener && *listener) (*listener)(data);
  }
}

}  // namespace PelPlugin
