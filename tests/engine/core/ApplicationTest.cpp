/*
 * Checks that pause listeners run in the order they were added, only on a real change of state,
 * and not after removal, even when removed in mid-notification.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class ApplicationTest : public support::EngineFixture {};

TEST_F(ApplicationTest, ListenersHearEachChangeOnceInOrder) {
  std::vector<std::string> heard;
  const auto a = Application::AddPauseListener([&](bool p) { heard.push_back(p ? "a:pause" : "a:resume"); });
  const auto b = Application::AddPauseListener([&](bool p) { heard.push_back(p ? "b:pause" : "b:resume"); });
  Application::SetPaused(true);
  Application::SetPaused(true);  // no change
  Application::SetPaused(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "b:resume"}));
  EXPECT_FALSE(Application::isPaused());
  // The listeners capture the local vector by reference, so they must be gone before it is.
  Application::RemovePauseListener(a);
  Application::RemovePauseListener(b);
}

TEST_F(ApplicationTest, AListenerRemovedDuringANotificationIsNotCalled) {
  std::vector<std::string> heard;
  // Captured by reference: still 0 when the first listener is created, it holds the second one's
  // id by the time SetPaused calls that listener.
  Application::ListenerId second = 0;
  const auto first = Application::AddPauseListener([&](bool) {
    heard.push_back("first");
    Application::RemovePauseListener(second);
  });
  second = Application::AddPauseListener([&](bool) { heard.push_back("second"); });
  Application::SetPaused(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  Application::RemovePauseListener(first);
  Application::SetPaused(false);
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace engine
