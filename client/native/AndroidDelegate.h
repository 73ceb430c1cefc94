#pragma once

#include "client/native/NativePlugin.h"

namespace PelPlugin {

// The callback object the client hands to the plug-in (setCallback). It holds nothing itself: each
// answer and event goes to the dispatch tables of the current client's native module, and is
// dropped when there is no client.
class AndroidDelegate final : public NativeCallbackReceiver {
 public:
  void onCallback(int32_t id, const std::string& content) override;
  void onEvent(const std::string& evt, const std::string& content) override;
};

}  // namespace PelPlugin
