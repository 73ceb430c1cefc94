#include "engine/automation/ScriptRecorder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/ScriptPlayer.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

InputEvent Pointer(InputEvent::Type type, int id, Vector2 at, MouseButton button = MouseButton::Left) {
  InputEvent e;
  e.type = type;
  e.pointerId = id;
  e.position = at;
  e.button = button;
  return e;
}
InputEvent KeyEvent(InputEvent::Type type, Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

// Every field a frame's input can carry, as text, to compare what was fed with what a replay feeds.
std::string Describe(const InputEvent& e) {
  std::ostringstream out;
  out << static_cast<int>(e.type) << " " << e.pointerId << " " << static_cast<int>(e.button) << " "
      << e.position.x << "," << e.position.y << " " << e.wheel << " " << static_cast<int>(e.key) << " "
      << e.repeat << " " << e.text;
  return out.str();
}

TEST(ScriptRecorderTest, EventsBecomeSteps) {
  struct Case {
    InputEvent event;
    const char* step;
  };
  InputEvent wheel = Pointer(InputEvent::Type::Wheel, 0, {10, 150});
  wheel.wheel = -1.5f;
  InputEvent text;
  text.type = InputEvent::Type::Text;
  text.text = "say \"hi\" \\ ;#";
  InputEvent repeat = KeyEvent(InputEvent::Type::KeyDown, Key::Down);
  repeat.repeat = true;
  const Case cases[] = {
      {Pointer(InputEvent::Type::PointerDown, 0, {10, 150}), "buttondown 10 50 left"},
      {Pointer(InputEvent::Type::PointerUp, 0, {10.25f, 150}, MouseButton::Right), "buttonup 10.25 50 right"},
      {Pointer(InputEvent::Type::PointerDown, 0, {1, 2}, MouseButton::Middle), "buttondown 1 198 middle"},
      {Pointer(InputEvent::Type::PointerDown, 2, {1, 2}), "press 1 198 2"},
      {Pointer(InputEvent::Type::PointerMove, 0, {1, 2}), "move 1 198"},
      {Pointer(InputEvent::Type::PointerUp, 3, {1, 2}), "move 1 198 3 ; release 3"},
      {wheel, "wheel 10 50 -1.5"},
      {KeyEvent(InputEvent::Type::KeyDown, Key::Plus), "keydown plus"},
      {KeyEvent(InputEvent::Type::KeyUp, Key::F), "keyup f"},
      {KeyEvent(InputEvent::Type::KeyDown, Key::Digit0), "keydown 0"},
      {repeat, "keyrepeat down"},
      {text, R"(text "say \"hi\" \\ ;#")"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptRecorder::StepOf(c.event, 200), c.step);
}

// Typed text comes back from its step as it was typed, line breaks, quotes and backslashes
// included, and its step stays on one line.
TEST(ScriptRecorderTest, TypedTextRoundTrips) {
  const struct {
    const char* typed;
    const char* step;
  } cases[] = {
      {"two\nlines", R"(text "two\nlines")"},
      {"cr\r and\ttab", R"(text "cr\r and\ttab")"},
      {"say \"hi\"; # no comment", R"(text "say \"hi\"; # no comment")"},
      {"a \\n is no break", R"(text "a \\n is no break")"},
      {"\\", R"(text "\\")"},
      {"", R"(text "")"},
  };
  for (const auto& c : cases) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = c.typed;
    const std::string step = ScriptRecorder::StepOf(e, 100);
    EXPECT_EQ(step, c.step);
    std::string error;
    const auto script = Script::Parse(step + "\n", error);
    ASSERT_TRUE(script) << step << ": " << error;
    ASSERT_EQ(script->steps.size(), 1u) << step;
    EXPECT_EQ(script->steps[0].kind, ScriptStep::Kind::Text);
    EXPECT_EQ(script->steps[0].text, c.typed) << step;
  }
}

// What a player fed, frame by frame, is what the replay of its recording feeds, frame by frame;
// the recording is in place only once finished.
TEST(ScriptRecorderTest, AReplayFeedsEveryFrameAsRecorded) {
  const support::TempDir dir("bombclear-recorder");
  const auto file = dir.Path() / "rec.txt";
  std::string error;
  auto recorder = ScriptRecorder::Create(
      file, 42, 100, 200, [] { return 200.0f; }, error);
  ASSERT_TRUE(recorder) << error;

  // Frame → its events; frames not listed pass without input. Frame 9 is the last one.
  std::vector<std::vector<InputEvent>> frames(10);
  frames[2] = {Pointer(InputEvent::Type::PointerMove, 0, {3.3f, 7.7f}),
               Pointer(InputEvent::Type::PointerDown, 0, {3.3f, 7.7f})};
  frames[3] = {Pointer(InputEvent::Type::PointerUp, 0, {3.3f, 7.7f}),
               KeyEvent(InputEvent::Type::KeyDown, Key::Space)};
  frames[4] = {KeyEvent(InputEvent::Type::KeyUp, Key::Space),
               Pointer(InputEvent::Type::PointerDown, 1, {50, 60})};
  InputEvent again = KeyEvent(InputEvent::Type::KeyDown, Key::Down);
  again.repeat = true;  // the keyboard's auto-repeat
  frames[5] = {KeyEvent(InputEvent::Type::KeyDown, Key::Down)};
  frames[6] = {again};
  frames[7] = {Pointer(InputEvent::Type::PointerUp, 1, {55, 66}),
               Pointer(InputEvent::Type::PointerDown, 0, {9, 9}, MouseButton::Right)};
  frames[8] = {KeyEvent(InputEvent::Type::KeyUp, Key::Down)};
  std::vector<std::string> fed;
  for (size_t f = 0; f < frames.size(); ++f) {
    for (const InputEvent& e : frames[f]) {
      recorder->Take(e);
      fed.push_back(std::to_string(f) + ": " + Describe(e));
    }
    recorder->EndFrame(0.1f);
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "rec.txt.part"));
  ASSERT_TRUE(recorder->Finish(error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "rec.txt.part"));

  auto script = Script::Load(file.string(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->seed, 42u);
  EXPECT_EQ(script->window, (std::pair{100, 200}));
  std::vector<std::string> replayed;
  size_t frame = 0;
  ScriptPlayer player(
      *script, [] { return 200.0f; },
      [&](const InputEvent& e) {
        // The replay lifts a finger with a move to where it is lifted: the same state.
        if (e.type == InputEvent::Type::PointerMove && e.pointerId == 1) return;
        replayed.push_back(std::to_string(frame) + ": " + Describe(e));
      },
      {});
  int ran = 0;
  for (; frame < 40; ++frame) {
    player.Advance(0.1f);
    ++ran;
    if (player.finished()) break;
  }
  EXPECT_EQ(replayed, fed);
  EXPECT_EQ(ran, 10) << "the replay stops after as many frames as were recorded";
}

// A change of the window's size is a `resize` step ahead of the events of its frame, and the
// replay resizes the window there before it feeds them.
TEST(ScriptRecorderTest, AWindowResizeIsRecordedAndReplayed) {
  const support::TempDir dir("bombclear-recorder-resize");
  const auto file = dir.Path() / "rec.txt";
  std::string error;
  auto recorder = ScriptRecorder::Create(
      file, 7, 100, 200, [] { return 200.0f; }, error);
  ASSERT_TRUE(recorder) << error;
  std::pair size{100, 200};
  recorder->WatchWindowSize([&] { return size; });
  recorder->EndFrame(0.1f);
  size = {300, 150};
  recorder->Take(KeyEvent(InputEvent::Type::KeyDown, Key::F));
  recorder->EndFrame(0.1f);
  recorder->EndFrame(0.1f);
  size = {250, 400};  // a resize alone in its frame
  recorder->EndFrame(0.1f);
  ASSERT_TRUE(recorder->Finish(error)) << error;

  const std::string text = support::ReadFile(file);
  EXPECT_EQ(text,
            "# bombclear recording: replay with --script\n# seed 7\n# window 100x200\n"
            "wait 0.100000001\nresize 300 150 ; keydown f\nwait 0.100000001\nresize 250 400\n");

  auto script = Script::Load(file.string(), error);
  ASSERT_TRUE(script) << error;
  std::vector<std::string> replayed;
  ScriptPlayer player(
      *script, [] { return 200.0f; }, [&](const InputEvent& e) { replayed.push_back(Describe(e)); }, {});
  player.SetResize([&](int w, int h) { replayed.push_back(std::to_string(w) + "x" + std::to_string(h)); });
  for (int frame = 0; frame < 10 && !player.finished(); ++frame) player.Advance(0.1f);
  ASSERT_EQ(replayed.size(), 3u);
  EXPECT_EQ(replayed[0], "300x150");
  EXPECT_EQ(replayed[1], Describe(KeyEvent(InputEvent::Type::KeyDown, Key::F)));
  EXPECT_EQ(replayed[2], "250x400");

  for (const char* bad : {"resize 0 100", "resize 100", "resize 1.5 100", "resize 100 20000", "resize a b"}) {
    EXPECT_FALSE(Script::Parse(std::string(bad) + "\n", error)) << bad;
    EXPECT_EQ(error, "line 1: usage: resize WIDTH HEIGHT (whole numbers 1 to 16384)") << bad;
  }
}

TEST(ScriptRecorderTest, AnUnwritableFileIsReported) {
  std::string error;
  EXPECT_FALSE(ScriptRecorder::Create(
      "/nonexistent/rec.txt", 1, 10, 10, [] { return 10.0f; }, error));
  EXPECT_EQ(error, "cannot write /nonexistent/rec.txt.part: No such file or directory");

  // A directory in the file's place is refused at once, with nothing written beside it.
  const support::TempDir dir("bombclear-recorder-dir");
  const auto taken = dir.Path() / "rec.txt";
  std::filesystem::create_directory(taken);
  EXPECT_FALSE(ScriptRecorder::Create(
      taken, 1, 10, 10, [] { return 10.0f; }, error));
  EXPECT_EQ(error, "cannot write " + taken.string() + ": Is a directory");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "rec.txt.part"));
}

// A directory that took the file's place while the session was recorded: the end reports the
// failed rename, and the recording stays whole in its temporary file.
TEST(ScriptRecorderTest, ARenameThatFailsAtTheEndIsReported) {
  const support::TempDir dir("bombclear-recorder-late");
  const auto file = dir.Path() / "rec.txt";
  std::string error;
  auto recorder = ScriptRecorder::Create(
      file, 3, 10, 10, [] { return 10.0f; }, error);
  ASSERT_TRUE(recorder) << error;
  recorder->Take(KeyEvent(InputEvent::Type::KeyDown, Key::Space));
  recorder->EndFrame(0.5f);
  std::filesystem::create_directories(file / "inside");
  EXPECT_FALSE(recorder->Finish(error));
  EXPECT_EQ(error.rfind("cannot rename " + file.string() + ".part to " + file.string() + ": ", 0), 0u)
      << error;
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_NE(support::ReadFile(dir.Path() / "rec.txt.part").find("keydown space\n"), std::string::npos);
}

}  // namespace
}  // namespace engine
