#pragma once

#include <string>

#include "foundation/json/JObject.h"

namespace PelPlugin {

// A named analytics event. The predefined ones are the vocabulary games built on the client use;
// each is named by its own id.
class StatEvent {
 public:
  explicit StatEvent(std::string id) : _id(std::move(id)) {}

  // Sends the event through the client's analytics module, when there is one.
  void Trigger(const Data::Json::JObjectRef& param = {}) const;
  const std::string& id() const { return _id; }

  static const StatEvent 开局;          // a round is started
  static const StatEvent 复活;          // a revive is used
  static const StatEvent 点击成就;      // the achievements button is tapped
  static const StatEvent 进入新手引导;  // the tutorial is entered
  static const StatEvent 通过新手引导;  // the tutorial is completed
  static const StatEvent 跳过新手引导;  // the tutorial is skipped
  static const StatEvent 点击分享;      // the share button is tapped
  static const StatEvent 点击排行榜;    // the leaderboard button is tapped

 private:
  std::string _id;
};

}  // namespace PelPlugin
