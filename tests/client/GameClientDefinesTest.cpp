/*
 * Pins the client's constants to exact values, but checks only the form of the app id, because
 * that value comes from the build.
 */
#include "client/GameClientDefines.h"

#include <gtest/gtest.h>

#include <cctype>

namespace PelPlugin::GameClient {
namespace {

TEST(GameClientDefinesTest, TheClientsConstants) {
  EXPECT_EQ(Defines::PEL_GAME_SHARE_URL, "");
  EXPECT_EQ(Defines::SettingUDID, "UDID");
  EXPECT_EQ(Defines::LogoutEvent, "User.Logout");
  EXPECT_EQ(Defines::ShareAssetsImage, "AssetImage");
  EXPECT_EQ(Defines::ShareMacketUrl, "MarketURL");
}

TEST(GameClientDefinesTest, TheGameCentreAppIdIsThirtyTwoUpperCaseHexDigitsFromTheBuild) {
  const std::string& id = Defines::PEL_GAME_CENTER_APPID();
  ASSERT_EQ(id.size(), 32u) << id;
  // The cast is needed because isdigit is undefined for negative char values; lower-case hex
  // digits fail.
  for (char c : id) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << id;
}

}  // namespace
}  // namespace PelPlugin::GameClient
