#pragma once

#include <memory>
#include <string>

#include "foundation/json/JObject.h"

namespace PelPlugin {

// The game-analytics service as the client uses it: a session (started with the service's
// application id and the channel name, and ended), the account (id, then name), and named events
// whose parameters are strings or numbers. On a phone its client library carries these; on the
// desktop JsonLinesAnalytics writes them to a file. Main thread only.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void StartSession(const std::string& appId, const std::string& channelName) = 0;
  virtual void EndSession() = 0;
  virtual void SetAccount(const std::string& accountId) = 0;
  // The name of the account set last.
  virtual void SetAccountName(const std::string& name) = 0;
  // `params` holds only strings and numbers; empty: an event without parameters.
  virtual void SendEvent(const std::string& eventId, const Data::Json::JObjectRef& params) = 0;

  // The service in use: the one given to Use, else a JsonLinesAnalytics in the data directory.
  static AnalyticsService& Current();
  // Replaces the service (tests, another platform); empty goes back to the default.
  static void Use(std::unique_ptr<AnalyticsService> service);
};

}  // namespace PelPlugin
