/*
 * Parses small automation scripts, plays them with a fixed time step and compares the resulting
 * input events, as text, with literal expectations. The event tables go through Play, which owns
 * the frame counter that tags each event. Refused lines, limits and header comments are checked on
 * the result of Script::Parse, without a player. Loading is tested on real files in a temporary
 * directory, where the kind and size of a file decide whether it is parsed.
 */
#include "engine/automation/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Plays a script at 10 frames a second in a 100 × 200 window and writes every event as
// "frame:kind finger x,y" (screen coordinates, origin bottom-left).
std::vector<std::string> Play(const char* text, int frames = 40, std::vector<std::string>* shots = nullptr) {
  std::string error;
  auto script = Script::Parse(text, error);
  EXPECT_TRUE(script) << error;
  std::vector<std::string> events;
  // Both callbacks capture this by reference, so an event or a shot carries the number of the
  // Advance call that produced it.
  int frame = 0;
  // A script counts y from the top edge and events count it from the bottom. With the height fixed
  // at 200, "tap 10 20" arrives at y = 200 - 20 = 180.
  ScriptPlayer player(
      *script, [] { return 200.0f; },
      [&](const InputEvent& e) {
        std::ostringstream line;
        // Indexed by the numeric value of InputEvent::Type, so the words must stay in the order of
        // the enumerators.
        const char* kinds[] = {"down", "move", "up", "wheel", "keydown", "keyup", "text"};
        line << frame << ":" << kinds[static_cast<int>(e.type)];
        // Relies on the three pointer types coming first in the enumeration, as in the table
        // above.
        if (e.type <= InputEvent::Type::PointerUp)
          line << " " << e.pointerId << " " << e.position.x << "," << e.position.y;
        // The left button is left out of the text, which is why the "buttondown 1 2 left" case
        // expects no button name.
        if (e.type != InputEvent::Type::PointerMove && e.button != MouseButton::Left)
          line << " " << Script::ButtonName(e.button);
        if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp)
          line << " " << Script::KeyName(e.key) << (e.repeat ? " repeat" : "");
        if (e.type == InputEvent::Type::Wheel) line << " " << e.wheel;
        if (e.type == InputEvent::Type::Text) line << " " << e.text;
        events.push_back(line.str());
      },
      [&](const std::string& file) {
        if (shots) shots->push_back(std::to_string(frame) + ":" + file);
        return file != "bad.png";
      });
  // The counter goes up after each Advance, so the first call is frame 0. The bound turns a script
  // that does not end into a failed expectation below instead of an endless loop.
  for (; frame < frames && !player.finished(); ++frame) player.Advance(0.1f);
  EXPECT_TRUE(player.finished());
  return events;
}

TEST(ScriptPlayerTest, StepsBecomeTheEventsOfAPlayer) {
  struct Case {
    const char* script;
    std::vector<std::string> events;
  };
  // Timed gestures are spread over frames of 0.1 s. The 0.2 s drag from x 0 to 40 moves to 20 and
  // then 40, and lifts in a further frame. The pinch around x 50 opens from a distance of 20 to
  // 60: the fingers start at 50 ± 10, pass 50 ± 20 and end at 50 ± 30. A release names no
  // position, so its event repeats the finger's last one.
  const Case cases[] = {
      {"tap 10 20", {"0:down 0 10,180", "1:up 0 10,180"}},
      {"press 10 20 1\nmove 30 20 1\nrelease 1", {"0:down 1 10,180", "1:move 1 30,180", "2:up 1 30,180"}},
      {"drag 0 0 40 0 0.2", {"0:down 0 0,200", "1:move 0 20,200", "2:move 0 40,200", "3:up 0 40,200"}},
      {"pinch 50 100 20 60 0.2",
       {"0:down 0 40,100", "0:down 1 60,100", "1:move 0 30,100", "1:move 1 70,100", "2:move 0 20,100",
        "2:move 1 80,100", "3:up 0 20,100", "3:up 1 80,100"}},
      {"wheel 5 5 -2", {"0:move 0 5,195", "0:wheel -2"}},
      {"key escape", {"0:keydown escape", "1:keyup escape"}},
      {"click 10 20 right", {"0:down 0 10,180 right", "1:up 0 10,180 right"}},
      {"buttondown 1 2 middle\nbuttonup 1 3 middle", {"0:down 0 1,198 middle", "1:up 0 1,197 middle"}},
      {"buttondown 1 2 left", {"0:down 0 1,198"}},
      // Steps on one line share a frame; the next line starts the next frame.
      {"keydown ctrl ; wheel 5 5 1 ; keyup ctrl\nkey a",
       {"0:keydown ctrl", "0:move 0 5,195", "0:wheel 1", "0:keyup ctrl", "1:keydown a", "2:keyup a"}},
      {"tap 1 1 ; key plus", {"0:down 0 1,199", "1:up 0 1,199", "1:keydown plus", "2:keyup plus"}},
      {"keydown down\nkeyrepeat down ; keyrepeat s\nkeyup down",
       {"0:keydown down", "1:keydown down repeat", "1:keydown s repeat", "2:keyup down"}},
      {"key space\nkey 0\nkey minus",
       {"0:keydown space", "1:keyup space", "2:keydown 0", "3:keyup 0", "4:keydown minus", "5:keyup minus"}},
      {"text \"say \\\"hi\\\" ; # not a comment \\\\\"", {"0:text say \"hi\" ; # not a comment \\"}},
      {"text \"héllo world\"", {"0:text héllo world"}},
      // 0.3 s at 10 frames a second: frames 2, 3 and 4 run between the release and the next press.
      {"tap 1 1\nwait 0.3\ntap 2 2", {"0:down 0 1,199", "1:up 0 1,199", "5:down 0 2,198", "6:up 0 2,198"}},
      {"# only a comment\n\n   tap 1 1   # and a trailing one", {"0:down 0 1,199", "1:up 0 1,199"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.script), c.events) << c.script;
}

TEST(ScriptPlayerTest, ScreenshotsAreTakenInOrderAndFailuresReported) {
  std::vector<std::string> shots;
  // Only two frames separate the shots, the length of the tap between them.
  Play("screenshot a.png\ntap 1 1\nscreenshot b.png", 10, &shots);
  EXPECT_EQ(shots, (std::vector<std::string>{"0:a.png", "2:b.png"}));

  std::string error;
  // Built by hand because Play does not hand out the player, whose error() is needed here.
  ScriptPlayer player(
      *Script::Parse("screenshot bad.png", error), [] { return 10.0f; }, [](const InputEvent&) {},
      [](const std::string&) { return false; });
  player.Advance(0.1f);
  // A failed shot also ends the run, within the same Advance, so callers have to look at error()
  // as well as finished().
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
      {"key hyper", "line 1: unknown key \"hyper\""},
      {"wait -1", "line 1: a duration cannot be negative"},
      {"press 1 2 1.5", "line 1: a finger is a whole number 0 to 9"},
      {"pinch 1 2 3 4", "line 1: usage: pinch X Y FROM TO SECONDS"},
      {"text hello", "line 1: usage: text \"WORDS\""},
      {"screenshot", "line 1: usage: screenshot FILE"},
      {"click 1 2", "line 1: usage: click X Y left|right|middle"},
      {"buttondown 1 2 up", "line 1: usage: buttondown X Y left|right|middle"},
      {"buttonup x 2 right", "line 1: \"x\" is not a number"},
      {"keydown", "line 1: usage: keydown NAME"},
      {"tap 1 1 ; keyup hyper", "line 1: unknown key \"hyper\""},
      // Numbers that no step can use: not finite, or beyond any window and any sensible run.
      {"wait nan", "line 1: \"nan\" is not a number"},
      {"tap 1 2\ndrag 0 0 10 10 nan", "line 2: \"nan\" is not a number"},
      {"press 1 2 nan", "line 1: \"nan\" is not a number"},
      {"tap inf 2", "line 1: \"inf\" is not a number"},
      {"wheel 1 2 -infinity", "line 1: \"-infinity\" is not a number"},
      {"move 1 1e39", "line 1: \"1e39\" is not a number"},
      {"wait 3601", "line 1: a duration is at most 3600 seconds"},
      {"pinch 1 2 3 4 1e9", "line 1: a duration is at most 3600 seconds"},
      {"tap 100001 2", "line 1: a position or distance is at most 100000 pixels"},
      {"drag 0 0 0 -1e6 1", "line 1: a position or distance is at most 100000 pixels"},
      {"pinch 1 2 -3 4 1", "line 1: a distance cannot be negative"},
      {"wheel 1 2 1001", "line 1: a wheel turn is at most 1000 steps"},
  };
  for (const Case& c : cases) {
    std::string error;
    // One bad line refuses the whole script: the valid tap ahead of the faulty drag yields no
    // partial result.
    EXPECT_FALSE(Script::Parse(c.script, error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(Script::Load("/nonexistent/script.txt", error));
  EXPECT_EQ(error, "cannot read /nonexistent/script.txt");
}

TEST(ScriptPlayerTest, NumbersAtTheirBoundsAreTaken) {
  std::string error;
  // Each limit is met exactly: 3600 seconds, 100000 pixels in both directions, finger 9 and -1000
  // wheel steps. Zero is allowed as a distance and as a duration.
  auto script = Script::Parse(
      "wait 3600\ntap -100000 100000 9\npinch 0 0 0 100000 0\nwheel 1 1 -1000\ndrag 1 1 2 2 0 3", error);
  ASSERT_TRUE(script) << error;
  // Must stop the test on a mismatch, since the steps are indexed below. Each line gives one step,
  // so steps[i] comes from line i + 1.
  ASSERT_EQ(script->steps.size(), 5u);
  EXPECT_EQ(script->steps[0].seconds, 3600);
  EXPECT_EQ(script->steps[1].from.x, -100000);
  EXPECT_EQ(script->steps[1].finger, 9);
  // A pinch keeps its final distance in to.y.
  EXPECT_EQ(script->steps[2].to.y, 100000);
  EXPECT_EQ(script->steps[3].wheel, -1000);
  EXPECT_EQ(script->steps[4].finger, 3);
}

// A recording names the seed and the window size it was made with in its first comment lines.
TEST(ScriptPlayerTest, TheHeaderCommentsGiveSeedAndWindow) {
  struct Case {
    const char* script;
    std::optional<uint64_t> seed;
    std::optional<std::pair<int, int>> window;
  };
  // Malformed headers are ignored as ordinary comments instead of failing the parse: a negative
  // seed, a missing height and a zero width all leave the values empty. The last seed is the
  // largest 64-bit unsigned number, and extra spaces around the word do not matter.
  const Case cases[] = {
      {"# recorded\n# seed 42\n# window 300x400\ntap 1 1", 42, std::pair{300, 400}},
      {"tap 1 1\n# seed 42\n# window 300x400", std::nullopt, std::nullopt},  // after a step: comments
      {"# seed -1\n# window 300x\n# window 0x5", std::nullopt, std::nullopt},
      {"#   seed   18446744073709551615", 18446744073709551615ull, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = Script::Parse(c.script, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, c.seed) << c.script;
    EXPECT_EQ(script->window, c.window) << c.script;
  }
}

// Only a regular file of at most 16 MiB is read as a script; a link to one is followed.
TEST(ScriptPlayerTest, OnlyRegularFilesOfBoundedSizeAreLoaded) {
  namespace fs = std::filesystem;
  const support::TempDir temp("bombclear-script");
  const fs::path& dir = temp.Path();
  const auto write = [&](const std::string& name, const std::string& text) {
    // Binary mode keeps the byte count exact. The unnamed stream is closed at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  // "tap 1 1\n" takes 8 bytes, so the filler brings the file to exactly the limit. The filler is
  // one long comment line and adds no step.
  const std::string justFits = write("fits.txt", "tap 1 1\n" + std::string(Script::kMaxScriptBytes - 8, '#'));
  const std::string tooLong = write("long.txt", std::string(Script::kMaxScriptBytes + 1, '\n'));
  fs::create_symlink(dir / "fits.txt", dir / "link.txt");
  struct Case {
    std::string file;
    std::string error;  // empty: loads
  };
  // /dev/zero delivers bytes without end, so it has to be refused by its kind and not by reading
  // until the limit.
  const Case cases[] = {
      {justFits, ""},
      {(dir / "link.txt").string(), ""},
      {tooLong, tooLong + " is larger than a script may be (16777216 bytes)"},
      {dir.string(), dir.string() + " is not a regular file"},
      {"/dev/zero", "/dev/zero is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto script = Script::Load(c.file, error);
    EXPECT_EQ(script.has_value(), c.error.empty()) << c.file;
    EXPECT_EQ(error, c.error);
    if (script) {
      EXPECT_EQ(script->steps.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace engine
