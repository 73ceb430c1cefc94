#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JObject.h"

namespace PelPlugin {

// What the plug-in's answers and events are handed to: the content as a JSON object, or an empty
// reference when the plug-in sent something that is not one.
using NativeCallback = std::function<void(Data::Json::JObjectRef)>;
// An event listener, registered and removed by this handle.
using NativeEventListener = std::shared_ptr<const NativeCallback>;

// The dispatch tables of the native bridge: one-shot callbacks by id, and listeners by event name.
class NativeDelegate {
 public:
  // Appends a listener to the name's list.
  void RegisterEvent(const std::string& evt, NativeEventListener cb);
  // Takes away the most recent registration of `cb` under that name.
  void RemoveEvent(const std::string& evt, const NativeEventListener& cb);
  // The id to send to the plug-in for `cb`: -1 for an empty callback (nothing is registered),
  // otherwise the next id (1, 2, ...), never reused.
  int32_t WrapCallback(NativeCallback cb);
  // Calls the callback of `id` once with the content parsed; an unknown or already answered id is
  // dropped.
  void OnCallback(int32_t id, const std::string& content);
  // Calls every listener of `evt` in registration order; listeners stay registered.
  void OnEvent(const std::string& evt, const std::string& content);

  // The content as a JSON object, or an empty reference when it is not one. The JSON null is the
  // plug-in's quiet "no object" answer; any other content that is not an object is logged as an
  // error.
  static Data::Json::JObjectRef ParseContent(const std::string& content, const std::string& what);

  std::map<std::string, std::vector<NativeEventListener>> evtList;
  std::map<int32_t, NativeCallback> cbList;
  int32_t cbID = 0;
};

}  // namespace PelPlugin
