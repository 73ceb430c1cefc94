#include "engine/automation/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

// Plays a script at 10 frames a second in a 100 × 200 window and writes every event as
// "frame:kind finger x,y" (screen coordinates, origin bottom-left).
std::vector<std::string> Play(const char* text, int frames = 40, std::vector<std::string>* shots = nullptr) {
  std::string error;
  auto script = Script::Parse(text, error);
  EXPECT_TRUE(script) << error;
  std::vector<std::string> events;
  int frame = 0;
  ScriptPlayer player(
      *script, [] { return 200.0f; },
      [&](const InputEvent& e) {
        std::ostringstream line;
        const char* kinds[] = {"down", "move", "up", "wheel", "keydown", "keyup", "text"};
        line << frame << ":" << kinds[static_cast<int>(e.type)];
        if (e.type <= InputEvent::Type::PointerUp)
          line << " " << e.pointerId << " " << e.position.x << "," << e.position.y;
        if (e.type == InputEvent::Type::Wheel) line << " " << e.wheel;
        if (e.type == InputEvent::Type::Text) line << " " << e.text;
        events.push_back(line.str());
      },
      [&](const std::string& file) {
        if (shots) shots->push_back(std::to_string(frame) + ":" + file);
        return file != "bad.png";
      });
  for (; frame < frames && !player.finished(); ++frame) player.Advance(0.1f);
  EXPECT_TRUE(player.finished());
  return events;
}

TEST(ScriptPlayerTest, StepsBecomeTheEventsOfAPlayer) {
  struct Case {
    const char* script;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"tap 10 20", {"0:down 0 10,180", "1:up 0 10,180"}},
      {"press 10 20 1\nmove 30 20 1\nrelease 1", {"0:down 1 10,180", "1:move 1 30,180", "2:up 1 30,180"}},
      {"drag 0 0 40 0 0.2", {"0:down 0 0,200", "1:move 0 20,200", "2:move 0 40,200", "3:up 0 40,200"}},
      {"pinch 50 100 20 60 0.2",
       {"0:down 0 40,100", "0:down 1 60,100", "1:move 0 30,100", "1:move 1 70,100", "2:move 0 20,100",
        "2:move 1 80,100", "3:up 0 20,100", "3:up 1 80,100"}},
      {"wheel 5 5 -2", {"0:move 0 5,195", "0:wheel -2"}},
      {"key escape", {"0:keydown", "1:keyup"}},
      {"text \"héllo world\"", {"0:text héllo world"}},
      // 0.3 s at 10 frames a second: frames 2, 3 and 4 run between the release and the next press.
      {"tap 1 1\nwait 0.3\ntap 2 2", {"0:down 0 1,199", "1:up 0 1,199", "5:down 0 2,198", "6:up 0 2,198"}},
      {"# only a comment\n\n   tap 1 1   # and a trailing one", {"0:down 0 1,199", "1:up 0 1,199"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.script), c.events) << c.script;
}

TEST(ScriptPlayerTest, ScreenshotsAreTakenInOrderAndFailuresReported) {
  std::vector<std::string> shots;
  Play("screenshot a.png\ntap 1 1\nscreenshot b.png", 10, &shots);
  EXPECT_EQ(shots, (std::vector<std::string>{"0:a.png", "2:b.png"}));

  std::string error;
  ScriptPlayer player(
      *Script::Parse("screenshot bad.png", error), [] { return 10.0f; }, [](const InputEvent&) {},
      [](const std::string&) { return false; });
  player.Advance(0.1f);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(player.error(), "line 1: cannot write screenshot bad.png");
}

TEST(ScriptPlayerTest, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"tap 1", "line 1: usage: tap X Y [FINGER]"},
      {"\ntap x 2", "line 2: \"x\" is not a number"},
      {"jump 1 2", "line 1: unknown command \"jump\""},
      {"key space", "line 1: unknown key \"space\""},
      {"wait -1", "line 1: a duration cannot be negative"},
      {"press 1 2 1.5", "line 1: a finger is a whole number 0 to 9"},
      {"pinch 1 2 3 4", "line 1: usage: pinch X Y FROM TO SECONDS"},
      {"text hello", "line 1: usage: text \"WORDS\""},
      {"screenshot", "line 1: usage: screenshot FILE"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.script, error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(Script::Load("/nonexistent/script.txt", error));
  EXPECT_EQ(error, "cannot read /nonexistent/script.txt");
}

}  // namespace
}  // namespace engine
