// The game played from the keyboard alone: the cursor cell on the board, and the focus that Tab
// moves through the buttons on screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/KeyboardPlay.h"
#include "client/native/QRCodeDialog.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "screens/GuideBoard.h"
#include "screens/PauseBoard.h"
#include "screens/SettingsOutBoard.h"
#include "tests/e2e/GameFixture.h"

namespace bombclear::e2e {
namespace {

// Difficulty 0 is 10 rows × 8 columns: a wall of mines across row 6 and one at (0, 0). The
// cursor starts in the middle, at (5, 4).
class KeyboardPlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlaceMines({{0, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}});
  }
  KeyboardPlay& keys() { return *board().GetComponent<KeyboardPlay>(); }
  static std::string Keys(const std::string& name, int times = 1) {
    std::string script;
    for (int i = 0; i < times; ++i) script += "key " + name + "\n";
    return script;
  }
  engine::GameObject* Focused() { return engine::EventSystem::current()->keyboardFocus().focused(); }
  // Whether a tap at the cell's centre would reach the cell.
  bool Reachable(int x, int y) {
    const engine::Vector2 p = CellPoint(x, y);
    return engine::EventSystem::Raycast({p.x, static_cast<float>(engine::Screen::height()) - p.y})
               .gameObject == Cell(x, y).btn;
  }
  // A key held down the way the window reports it: its press, `repeats` auto-repeats of it a frame
  // apart, and its release.
  void Hold(SDL_Keycode key, int repeats) {
    const auto push = [key](Uint32 type, bool repeat) {
      SDL_Event e{};
      e.type = type;
      e.key.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.repeat = repeat ? 1 : 0;
      e.key.keysym.sym = key;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    push(SDL_KEYDOWN, false);
    Play("wait 0.05");
    for (int i = 0; i < repeats; ++i) {
      push(SDL_KEYDOWN, true);
      Play("wait 0.05");
    }
    push(SDL_KEYUP, false);
    Play("wait 0.05");
  }
};

TEST_F(KeyboardPlayTest, ARoundWonByKeysAlone) {
  ASSERT_FALSE(keys().shown());
  Play(Keys("down"));  // the first press shows the cursor and does nothing more
  EXPECT_TRUE(keys().shown());
  EXPECT_EQ(keys().x, 5);
  EXPECT_EQ(keys().y, 4);
  EXPECT_NE(Cell(5, 4).gameObject().Find("KeyboardCursor"), nullptr);
  EXPECT_EQ(board().curRunState, GameRunState::Start);

  Play(Keys("down", 2) + Keys("s") + "wait 0.1");
  EXPECT_EQ(keys().x, 8);
  EXPECT_EQ(keys().y, 4);
  EXPECT_NE(Cell(8, 4).gameObject().Find("KeyboardCursor"), nullptr) << "the cursor moved with its cell";
  EXPECT_EQ(Cell(5, 4).gameObject().Find("KeyboardCursor"), nullptr);

  // Up to the corner and flag its mine: the keys stop at the edges.
  Play(Keys("up", 9) + Keys("left", 3) + Keys("a", 2) + Keys("f") + "wait 0.1");
  EXPECT_EQ(keys().x, 0);
  EXPECT_EQ(keys().y, 0);
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(board().TotalBomb, 8);

  // A dig on (1, 1) shows its 1; Return on it chords, opening everything above the wall.
  Play(Keys("s") + Keys("d") + Keys("space") + "wait 0.1");
  ASSERT_EQ(Cell(1, 1).elementTag, ElementTag::Number);
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::NotOpened);
  Play(Keys("return") + "wait 1.2");
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::Opened);
  EXPECT_EQ(Cell(5, 7).elementState, ElementState::Opened);
  EXPECT_EQ(Cell(8, 4).elementState, ElementState::NotOpened);  // below the wall

  // The wall, flag by flag, wins the round.
  std::string wall = Keys("down", 5) + Keys("left") + Keys("f");
  for (int y = 1; y < 8; ++y) wall += Keys("right") + Keys("f");
  Play(wall + "wait 1.5");  // the round-end sequence stores the best time
  EXPECT_EQ(board().curRunState, GameRunState::Over);
  EXPECT_EQ(GameBoard::Ins->btnReStartImg->spriteName(), "i_emoji_win");
  EXPECT_GE(board().curCountDown, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_easyBestTime", -1), static_cast<int>(board().curCountDown));

  // In a finished round the keys do nothing.
  Play(Keys("f") + Keys("left") + Keys("space") + "wait 0.1");
  EXPECT_EQ(Cell(6, 7).elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(keys().y, 7);
}

TEST_F(KeyboardPlayTest, ThePointerHidesTheCursorAndADialogStopsTheKeys) {
  Play(Keys("right") + Keys("right"));
  ASSERT_TRUE(keys().shown());
  EXPECT_EQ(keys().y, 5);
  for (const char* key : {"space", "return", "f", "left"}) {
    SCOPED_TRACE(key);
    Play("move 10 500\nwait 0.1");
    EXPECT_FALSE(keys().shown());
    Play(Keys(key) + "wait 0.1");  // shows it again, and does nothing more
    EXPECT_TRUE(keys().shown());
    EXPECT_EQ(keys().y, 5);
    EXPECT_EQ(Cell(5, 5).elementState, ElementState::NotOpened);
    EXPECT_EQ(Cell(5, 5).elementTag, ElementTag::NotBomb);
    EXPECT_EQ(board().TotalBomb, 9);
  }

  PelPlugin::QRCodeDialog::Show("https://example.org/a");
  Play("wait 0.5\n" + Keys("left") + Keys("space") + Keys("f") + Keys("plus") + "wait 0.1");
  EXPECT_EQ(keys().y, 5);
  EXPECT_EQ(Cell(5, 5).elementState, ElementState::NotOpened);
  EXPECT_EQ(board().TotalBomb, 9);
  EXPECT_FLOAT_EQ(board().contentTransform->localScale().x, 1.0f);
}

// Under a dialog no board key does anything: not even the scroll that would bring the cursor's
// cell, out of view after a pan, back into view.
TEST_F(KeyboardPlayTest, UnderADialogNoKeyMovesTheBoard) {
  Play(Keys("plus", 6) + Keys("down", 9) + "wait 0.5");  // zoomed in, the cursor on the last row
  ASSERT_EQ(keys().x, 9);
  Play("drag 270 300 270 800 0.5\nwait 2");  // the board panned back to its first row
  const engine::Vector3 panned = board().contentTransform->localPosition();
  const float scale = board().contentTransform->localScale().x;
  PelPlugin::QRCodeDialog::Show("https://example.org/a");
  Play("wait 0.5");
  for (const char* key : {"down", "up", "space", "return", "f", "plus", "minus", "0"}) {
    SCOPED_TRACE(key);
    Play(Keys(key) + "wait 0.1");
    const engine::Vector3 at = board().contentTransform->localPosition();
    EXPECT_FLOAT_EQ(at.x, panned.x);
    EXPECT_FLOAT_EQ(at.y, panned.y);
    EXPECT_FLOAT_EQ(board().contentTransform->localScale().x, scale);
    EXPECT_EQ(keys().x, 9);
  }
  EXPECT_EQ(Cell(9, 4).elementState, ElementState::NotOpened);
  EXPECT_EQ(board().TotalBomb, 9);
}

// Nor does a key under a dialog stop the board gliding, though the cursor's cell is out of view.
TEST_F(KeyboardPlayTest, UnderADialogAKeyLeavesTheBoardGliding) {
  Play(Keys("plus", 8) + Keys("down", 9) + "wait 0.5");  // zoomed in, the cursor on the last row
  Play("drag 270 300 270 800 0.5\nwait 2");              // the board panned back to its first row
  PelPlugin::QRCodeDialog::Show("https://example.org/a");
  Play("wait 0.5");
  auto* view = board().scrollView->GetComponent<engine::ScrollRect>();
  view->SetVelocity({0, -300});  // gliding towards the last row, as after a fling
  Play(Keys("down"));
  EXPECT_LT(view->velocity().y, 0.0f);
  EXPECT_EQ(keys().x, 9);
}

// The cursor stops at the board's edges: pressing on past one keeps it on the edge's cell.
TEST_F(KeyboardPlayTest, TheCursorStopsAtTheEdges) {
  Play(Keys("down"));  // shows it at (5, 4)
  struct Case {
    const char* key;
    int times, x, y;
  };
  const Case cases[] = {
      {"up", 7, 0, 4}, {"left", 6, 0, 0}, {"down", 12, 9, 0}, {"d", 10, 9, 7}, {"w", 11, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Play(Keys(c.key, c.times));
    EXPECT_EQ(keys().x, c.x);
    EXPECT_EQ(keys().y, c.y);
    EXPECT_TRUE(keys().shown());
    EXPECT_NE(Cell(c.x, c.y).gameObject().Find("KeyboardCursor"), nullptr);
  }
  // One step back from the corner moves at once: no presses were stored up beyond it.
  Play(Keys("s"));
  EXPECT_EQ(keys().x, 1);
}

// A cursor key held down goes on moving the cursor at the keyboard's repeat rate; dig and flag act
// once however long their key is held.
TEST_F(KeyboardPlayTest, HeldCursorKeysRepeatAndHeldDigAndFlagDoNot) {
  Play(Keys("down"));  // shows it at (5, 4)
  struct Move {
    SDL_Keycode key;
    int repeats, x, y;
  };
  const Move moves[] = {
      {SDLK_DOWN, 2, 8, 4}, {SDLK_LEFT, 3, 8, 0},  {SDLK_w, 1, 6, 0}, {SDLK_d, 1, 6, 2}, {SDLK_UP, 0, 5, 2},
      {SDLK_s, 2, 8, 2},    {SDLK_RIGHT, 2, 8, 5}, {SDLK_a, 1, 8, 3}, {SDLK_w, 2, 5, 3},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(SDL_GetKeyName(m.key));
    Hold(m.key, m.repeats);
    EXPECT_EQ(keys().x, m.x);
    EXPECT_EQ(keys().y, m.y);
  }

  // F held on a closed cell: a repeat would take the flag off again.
  Play(Keys("down") + Keys("left", 3));  // (6, 0), a mine
  Hold(SDLK_f, 3);
  EXPECT_EQ(Cell(6, 0).elementTag, ElementTag::FlagBombReal);
  // Space held on (5, 0), whose 2 sits by the flags on (6, 0) and (6, 1): the dig opens it, and a
  // repeat would chord it, opening its other neighbours.
  Play(Keys("right") + Keys("f") + Keys("up") + Keys("left") + "wait 0.1");
  ASSERT_EQ(Cell(6, 1).elementTag, ElementTag::FlagBombReal);
  Hold(SDLK_SPACE, 3);
  Play("wait 1");
  EXPECT_EQ(Cell(5, 0).elementState, ElementState::Opened);
  EXPECT_EQ(Cell(4, 0).elementState, ElementState::NotOpened);
  EXPECT_EQ(Cell(5, 1).elementState, ElementState::NotOpened);
  // The same with Return on (5, 7), by the flags on (6, 6) and (6, 7).
  Play(Keys("right", 6) + Keys("down") + Keys("f") + Keys("right") + Keys("f") + Keys("up") + "wait 0.1");
  ASSERT_EQ(Cell(6, 6).elementTag, ElementTag::FlagBombReal);
  ASSERT_EQ(Cell(6, 7).elementTag, ElementTag::FlagBombReal);
  Hold(SDLK_RETURN, 3);
  Play("wait 1");
  EXPECT_EQ(Cell(5, 7).elementState, ElementState::Opened);
  EXPECT_EQ(Cell(4, 7).elementState, ElementState::NotOpened);
  EXPECT_EQ(Cell(5, 6).elementState, ElementState::NotOpened);
}

// The round is over from the move that ends it, before its dialog comes up: a key at once after
// the last flag of a win, or after the dig of a mine, changes nothing.
class KeyboardPlayEndTest : public KeyboardPlayTest {
 protected:
  void EndThenPressKeys(const std::string& ending) {
    Play(Keys("down") + ending);  // the first press shows the cursor at (5, 4)
    ASSERT_EQ(board().curRunState, GameRunState::Over);
    const int mines = board().TotalBomb;
    const int x = keys().x, y = keys().y;
    const ElementTag tag = Cell(x, y).elementTag;
    Play(Keys("f") + Keys("right") + Keys("space") + Keys("f"));
    EXPECT_EQ(Cell(x, y).elementTag, tag);
    EXPECT_EQ(keys().x, x);
    EXPECT_EQ(keys().y, y);
    EXPECT_EQ(board().TotalBomb, mines);
    EXPECT_EQ(Cell(x, y + 1).elementState, ElementState::NotOpened);
  }
};

TEST_F(KeyboardPlayEndTest, AWonRound) {
  std::string win = Keys("down") + Keys("left", 4) + Keys("f");
  for (int y = 1; y < 8; ++y) win += Keys("right") + Keys("f");
  win += Keys("up", 6) + Keys("left", 7) + Keys("f");  // the last mine, at (0, 0)
  EndThenPressKeys(win);
  EXPECT_EQ(GameBoard::Ins->btnReStartImg->spriteName(), "i_emoji_win");
}

TEST_F(KeyboardPlayEndTest, ALostRound) {
  EndThenPressKeys(Keys("down") + Keys("space"));  // the mine at (6, 4)
}

// A button that cannot be pressed now is not one Tab goes to.
TEST_F(KeyboardPlayTest, TabSkipsAButtonThatCannotBePressed) {
  auto* flag = Find(GameBoard::Ins.get(), "Tools/flag")->GetComponent<engine::Selectable>();
  ASSERT_NE(flag, nullptr);
  const size_t all = engine::KeyboardFocus::Candidates().size();
  flag->SetInteractable(false);
  Play("wait 0.1");
  const std::vector<engine::Selectable*> order = engine::KeyboardFocus::Candidates();
  EXPECT_EQ(order.size(), all - 1);
  for (size_t i = 0; i <= all; ++i) {
    Play(Keys("tab"));
    EXPECT_NE(Focused(), &flag->gameObject());
  }
  flag->SetInteractable(true);
}

// The keys as the window reports them: "=" (which "+" is shifted on) and the keypad's +, − and 0
// zoom as + and − do, and the keypad's Enter digs as Return does.
TEST_F(KeyboardPlayTest, TheKeypadAndTheEqualsKeyPlayAsTheirMainKeys) {
  Play(Keys("right"));  // the cursor on (5, 4)
  struct Case {
    SDL_Keycode key;
    float scale;
  };
  const Case cases[] = {
      {SDLK_EQUALS, 1.05f}, {SDLK_KP_PLUS, 1.10f}, {SDLK_KP_MINUS, 1.05f},
      {SDLK_PLUS, 1.10f},   {SDLK_MINUS, 1.05f},   {SDLK_KP_0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    Hold(c.key, 0);
    EXPECT_NEAR(board().contentTransform->localScale().x, c.scale, 1e-4);
  }
  ASSERT_EQ(Cell(5, 4).elementState, ElementState::NotOpened);
  Hold(SDLK_KP_ENTER, 0);
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::Opened);
}

// + and − zoom by the desktop step within the wheel's limits (1 to 8 / 6 here), 0 resets both
// zooms; the cursor's cell stays in view.
TEST_F(KeyboardPlayTest, PlusMinusAndZeroZoom) {
  auto scale = [&] { return board().contentTransform->localScale().x; };
  Play(Keys("plus") + Keys("plus") + "wait 0.1");  // the first shows the cursor and zooms at once
  EXPECT_NEAR(scale(), 1.10f, 1e-4);
  Play(Keys("minus") + "wait 0.1");
  EXPECT_NEAR(scale(), 1.05f, 1e-4);
  Play(Keys("plus", 10) + "wait 0.1");
  EXPECT_NEAR(scale(), 8.0f / 6, 1e-4);
  // To the first row and to the last, which the view follows: a tap at the cell's centre reaches it.
  Play(Keys("up", 5) + "wait 0.5");
  EXPECT_EQ(keys().x, 0);
  EXPECT_TRUE(Reachable(0, 4));
  Play(Keys("down", 9) + "wait 0.5");
  EXPECT_EQ(keys().x, 9);
  EXPECT_TRUE(Reachable(9, 4));
  EXPECT_FALSE(Reachable(0, 4)) << "the zoomed board is taller than the view";
  Play(Keys("space") + "wait 0.1");
  EXPECT_EQ(Cell(9, 4).elementState, ElementState::Opened);
  Play(Keys("0") + "wait 0.1");
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// Tab goes through the buttons on screen in reading order, Return presses the focused one, and a
// dialog's buttons are all there is while it covers the screen.
TEST_F(KeyboardPlayTest, TabFocusesTheButtonsOnScreenAndReturnPressesThem) {
  const std::vector<engine::Selectable*> order = engine::KeyboardFocus::Candidates();
  auto place = [&](const char* path) {
    const engine::GameObject* object = Find(GameBoard::Ins.get(), path);
    for (size_t i = 0; i < order.size(); ++i) {
      if (&order[i]->gameObject() == object) return static_cast<int>(i);
    }
    return -1;
  };
  const int pause = place("Header/Row/Pause"), face = place("Header/Row/Face"),
            settings = place("Header/Row/Settings"), dig = place("Tools/chanzi"), flag = place("Tools/flag");
  ASSERT_GE(pause, 0);
  EXPECT_LT(pause, face);
  EXPECT_LT(face, settings);
  EXPECT_LT(settings, dig);
  EXPECT_LT(dig, flag);

  for (int i = 0; i <= flag; ++i) Play(Keys("tab"));
  ASSERT_EQ(Focused(), Find(GameBoard::Ins.get(), "Tools/flag"));
  EXPECT_NE(Focused()->Find("KeyboardFocusMark"), nullptr);
  Play(Keys("tab") + Keys("tab") + "keydown shift\n" + Keys("tab", 2) + "keyup shift\n");  // on and back
  ASSERT_EQ(Focused(), Find(GameBoard::Ins.get(), "Tools/flag"));
  Play(Keys("return") + "wait 0.1");
  EXPECT_EQ(board().currentOpState, OperationState::MackFlag);
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened) << "Return was the button's, not the board's";

  Play("move 20 20\nwait 0.1");
  EXPECT_EQ(Focused(), nullptr);

  PelPlugin::QRCodeDialog::Show("https://example.org/a");
  Play("wait 0.5");
  const engine::GameObject* screen = &GameBoard::Ins->gameObject();
  for (engine::Selectable* s : engine::KeyboardFocus::Candidates()) {
    for (const engine::GameObject* o = &s->gameObject(); o != nullptr; o = o->parent())
      EXPECT_NE(o, screen) << s->gameObject().name() << " is under the dialog";
  }
  Play(Keys("tab") + Keys("return") + "wait 0.1");
  EXPECT_EQ(board().currentOpState, OperationState::MackFlag);
}

// Return is the focused button's, even with the cursor on the board; a board key takes the focus
// off the buttons, and Return digs from then on. Shift + Tab from no focus goes to the last button.
TEST_F(KeyboardPlayTest, ReturnIsTheFocusedButtonsUntilABoardKey) {
  const std::vector<engine::Selectable*> order = engine::KeyboardFocus::Candidates();
  ASSERT_FALSE(order.empty());
  Play(Keys("right"));  // the cursor on (5, 4)
  Play("keydown shift\n" + Keys("tab") + "keyup shift\n");
  EXPECT_EQ(Focused(), &order.back()->gameObject());
  const engine::GameObject* flag = Find(GameBoard::Ins.get(), "Tools/flag");
  for (int i = 0; i < 8 && Focused() != flag; ++i) Play(Keys("tab"));
  ASSERT_EQ(Focused(), flag);
  Play(Keys("return") + "wait 0.1");
  EXPECT_EQ(board().currentOpState, OperationState::MackFlag);
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened) << "Return was the button's, not the board's";
  EXPECT_EQ(Focused(), flag);
  Play(Keys("left") + Keys("return") + "wait 0.1");  // to (5, 3), then a dig whatever the mode
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_EQ(Cell(5, 3).elementState, ElementState::Opened);
  EXPECT_EQ(board().currentOpState, OperationState::MackFlag)
      << "Return pressed the button the focus had left";
}

// A text field on the screen that Tab has focused takes the keys: the board's keys do nothing
// until it lets them go.
TEST_F(KeyboardPlayTest, WhileATextFieldHasTheKeysTheBoardIgnoresThem) {
  Play(Keys("right"));  // the cursor on (5, 4)
  // A field over the board's first column, clear of the cursor's cell.
  engine::GameObject* field = engine::GameObject::Create("Field", &GameBoard::Ins->gameObject());
  field->transform().SetAnchors({0.02f, 0.55f}, {0.2f, 0.6f});
  field->transform().SetSizeDelta({0, 0});
  field->AddComponent<engine::Image>();
  auto* input = field->AddComponent<engine::InputField>();
  input->SetTextComponent(engine::GameObject::Create("Text", field)->AddComponent<engine::Text>());
  Play("wait 0.1");
  for (int i = 0; i < 12 && Focused() != field; ++i) Play(Keys("tab"));
  ASSERT_EQ(Focused(), field);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), field);
  Play(Keys("f") + Keys("space") + Keys("down") + Keys("plus") + "text \"f\"\nwait 0.1");
  EXPECT_EQ(input->text(), "f");
  EXPECT_EQ(keys().x, 5);
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened);
  EXPECT_EQ(Cell(5, 4).elementTag, ElementTag::NotBomb);
  EXPECT_EQ(board().TotalBomb, 9);
  EXPECT_FLOAT_EQ(board().contentTransform->localScale().x, 1.0f);
  // Return ends the typing and is the field's: it digs nothing. The next key is the board's again.
  Play(Keys("return") + "wait 0.1");
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened);
  Play(Keys("f") + "wait 0.1");
  EXPECT_EQ(Cell(5, 4).elementTag, ElementTag::FlagBombFalse);
}

// A dialog that comes up over the focused button takes its Return: the button is not pressed.
TEST_F(KeyboardPlayTest, ReturnDoesNotPressAFocusedButtonADialogCovers) {
  const engine::GameObject* flag = Find(GameBoard::Ins.get(), "Tools/flag");
  for (int i = 0; i < 8 && Focused() != flag; ++i) Play(Keys("tab"));
  ASSERT_EQ(Focused(), flag);
  PelPlugin::QRCodeDialog::Show("https://example.org/a");
  Play("wait 0.5\n" + Keys("return") + "wait 0.1");
  EXPECT_EQ(board().currentOpState, OperationState::ClearBomb);
  EXPECT_EQ(Focused(), nullptr);
}

// The zoom keys and 0 keep the cursor's cell in view; 0 undoes a pinch's zoom as well as the
// keys'.
TEST_F(KeyboardPlayTest, ZoomKeysKeepTheCursorInViewAndZeroUndoesAPinch) {
  // Every corner of the cell inside the board's view (half a pixel's leeway).
  auto wholeInView = [&](int x, int y) {
    engine::Vector2 port[4], cell[4];
    board().scrollView->GetComponent<engine::ScrollRect>()->viewRect().GetWorldCorners(port);
    Cell(x, y).gameObject().transform().GetWorldCorners(cell);
    for (const engine::Vector2& c : cell) {
      if (c.x < port[0].x - 0.5f || c.x > port[2].x + 0.5f || c.y < port[0].y - 0.5f ||
          c.y > port[2].y + 0.5f)
        return false;
    }
    return true;
  };
  for (const auto& [x, y] : {std::pair{9, 4}, {0, 0}, {9, 7}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    Play(Keys("0") + Keys("up", x < 5 ? 9 : 0) + Keys("down", x < 5 ? 0 : 9) + Keys("left", y < 4 ? 7 : 0) +
         Keys("right", y > 4 ? 7 : 0) + "wait 0.2");
    ASSERT_EQ(keys().x, x);
    ASSERT_EQ(keys().y, y);
    Play(Keys("plus", 7) + "wait 0.5");  // the last press is the one up to the limit
    EXPECT_NEAR(board().contentTransform->localScale().x, 8.0f / 6, 1e-4);
    EXPECT_TRUE(Reachable(x, y));
    EXPECT_TRUE(wholeInView(x, y));
  }
  Play(Keys("0") + "pinch 270 500 100 300 0.5\nwait 0.5");
  ASSERT_GT(board().parent->localScale().x, 1.0f);
  Play(Keys("0") + "wait 0.2");
  EXPECT_FLOAT_EQ(board().parent->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(board().contentTransform->localScale().x, 1.0f);
  EXPECT_TRUE(Reachable(keys().x, keys().y));
}

// A first start, through the guide to the list, whose settings hold the language list.
class KeyboardMenuTest : public GameFixture {
 protected:
  KeyboardMenuTest() { enterFirstLevel = false; }
  engine::GameObject* Focused() { return engine::EventSystem::current()->keyboardFocus().focused(); }
};

// The open list covers the screen with a clear layer that closes it at a press outside: Tab goes
// through the list's choices alone, from the first, and Return takes the focused one.
TEST_F(KeyboardMenuTest, TabInTheOpenLanguageListGoesThroughItsChoices) {
  ASSERT_TRUE(GuideBoard::Ins);
  for (const char* page : {"Page1/Next", "Page2/Next"}) {
    Play("tap " + AtObject(*Find(GuideBoard::Ins.get(), page)) + "\nwait 0.3");
  }
  ASSERT_TRUE(DifficultyBoard::Ins);
  Play("tap " + AtObject(*Find(DifficultyBoard::Ins.get(), "Settings")) + "\nwait 0.5");
  ASSERT_TRUE(SettingsOutBoard::Ins);
  engine::GameObject* dropdown = Find(SettingsOutBoard::Ins.get(), "Panel/Language/Dropdown");
  ASSERT_NE(dropdown, nullptr);
  for (int i = 0; i < 8 && Focused() != dropdown; ++i) Play("key tab\nwait 0.05");
  ASSERT_EQ(Focused(), dropdown);
  Play("key return\nwait 0.3");
  ASSERT_TRUE(dropdown->GetComponent<engine::Dropdown>()->IsExpanded());

  const auto label = [](const engine::GameObject* o) {
    const auto* text = o != nullptr ? o->GetComponentInChildren<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string("(none)");
  };
  std::vector<std::string> choices;
  for (engine::Selectable* s : engine::KeyboardFocus::Candidates()) {
    EXPECT_NE(s->gameObject().GetComponent<engine::Toggle>(), nullptr) << s->gameObject().name();
    choices.push_back(label(&s->gameObject()));
  }
  EXPECT_EQ(choices, (std::vector<std::string>{"简体中文", "繁體中文", "English", "日本語", "한국어"}));
  Play("key tab\nwait 0.05");
  EXPECT_EQ(label(Focused()), "简体中文");
  Play("key tab\nkey tab\nkey tab\nwait 0.05");
  EXPECT_EQ(label(Focused()), "日本語");
  Play("key return\nwait 0.3");
  EXPECT_FALSE(dropdown->GetComponent<engine::Dropdown>()->IsExpanded());
  EXPECT_EQ(label(dropdown), "日本語");
}

}  // namespace
}  // namespace bombclear::e2e
