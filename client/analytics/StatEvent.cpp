/*
 * Defines the predefined events and sends them through the client's analytics module with an empty
 * label; without a client or module an event is dropped. The id text is what gets reported, so
 * changing it changes the event.
 */
#include "client/analytics/StatEvent.h"

#include "client/Client.h"
#include "client/analytics/AnalytcsModule.h"

namespace PelPlugin {

const StatEvent StatEvent::开局{"开局"};
const StatEvent StatEvent::复活{"复活"};
const StatEvent StatEvent::点击成就{"点击成就"};
const StatEvent StatEvent::进入新手引导{"进入新手引导"};
const StatEvent StatEvent::通过新手引导{"通过新手引导"};
const StatEvent StatEvent::跳过新手引导{"跳过新手引导"};
const StatEvent StatEvent::点击分享{"点击分享"};
const StatEvent StatEvent::点击排行榜{"点击排行榜"};

void StatEvent::Trigger(const Data::Json::JObjectRef& param) const {
  if (Client::Ins && Client::Ins->Analytcs) Client::Ins->Analytcs->Event(_id, std::string(), param);
}

}  // namespace PelPlugin
