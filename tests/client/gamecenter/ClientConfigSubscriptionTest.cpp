// The client's configuration as a subscriber of the game centre: each notification brings the
// server's flags and the service's two addresses.
#include <gtest/gtest.h>

#include "client/ClientConfig.h"
#include "client/gamecenter/PelGameCenter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/client/gamecenter/GameCenterFixture.h"

namespace gamecentertest {
namespace {

using PelPlugin::ClientConfig;
using PelPlugin::PelGameCenter;

class ClientConfigSubscriptionTest : public GameCenterFixture {};

TEST_F(ClientConfigSubscriptionTest, TheLoadedConfigurationFollowsTheGameCentre) {
  PelGameCenter::IsNetworkReachable = [] { return false; };  // only the start's notification
  // The configuration the service sent last time, kept by the game centre.
  engine::PlayerPrefs::SetString("PEL_CONFIG",
                                 R"({"SupportShare": false, "share_url": "https://s.example/b"})");
  const std::shared_ptr<ClientConfig> config = ClientConfig::Load();
  int changes = 0;
  config->OnChange = [&] { ++changes; };
  ASSERT_TRUE(config->SupportShare);

  PelGameCenter::Init(identity_);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(config->SupportShare);
  EXPECT_EQ(config->ShareURL, "https://s.example/b");
  EXPECT_EQ(config->CheckUpdateURL, server_->BaseUrl() + "/api/update/check");
  EXPECT_EQ(config->FeedbackURL,
            server_->BaseUrl() + "/feedback?appId=AB2F883C48205D7FD2A46B70C338A082&udid=dev-1&uid=");
}

}  // namespace
}  // namespace gamecentertest
