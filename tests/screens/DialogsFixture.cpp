/*
 * Builds and takes down the world the dialog cases run in, and supplies the finding, clicking and
 * time-stepping they share. SetUp opens the preferences and registers the component types before
 * it creates any object, lets the screens start, then empties the page stack and switches to
 * English texts. From then on the log sink passes lines to Record, which sorts them into the
 * fixture's two lists. TearDown detaches that sink first and clears the board's services only
 * after the base tear-down.
 */
#include "tests/screens/DialogsFixture.h"

#include <gtest/gtest.h>

#include "board/BoardComponents.h"
#include "client/Client.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedDict.h"
#include "screens/ModMenu.h"
#include "screens/ModTip.h"
#include "screens/ScreenComponents.h"

namespace bombclear::dialogs_test {

using engine::GameObject;
using PelPlugin::Localization::LanguageEnum;
using PelPlugin::Localization::Localization;

void DialogsFixture::SetUp() {
  EngineFixture::SetUp();
  engine::PlayerPrefs::Open(dataDir / "prefs.db");
  engine::ComponentRegistry::RegisterEngineTypes();
  RegisterBoardComponents();
  RegisterScreenComponents();
  engine::TemplateLoader::Install();
  BoardServices::Set(&services);

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* menu = GameObject::Create("ModMenu", canvas);
  menu->AddComponent<engine::Canvas>();
  menu->AddComponent<ModMenu>();
  GameObject* tips = GameObject::Create("ModTip", canvas);
  tips->AddComponent<engine::Canvas>();
  tips->AddComponent<ModTip>();
  board = GameObject::Create("BombClearManager")->AddComponent<BombClearManager>();
  Tick();                               // the main stack's start-up runs and shows its first screen
  ModMenu::Ins->BackTo(nullptr, true);  // every case starts from an empty stack
  // The start-up made the client; these cases run the dialogs without one (the end-to-end tests
  // play them with it).
  if (PelPlugin::Client::Ins) PelPlugin::Client::Ins->Destroy();
  Tick();
  ASSERT_FALSE(PelPlugin::Client::Ins);

  // English texts whatever the machine's language.
  LocalizedDict::Ins().UnLoad();
  Localization::Init(LanguageEnum::en);
  LString::Load_ScriptText();
  LString::Load_UIPrefabText();
  engine::Log::SetQuiet(true);
  // Attached last, so neither list holds a line from the start-up above.
  engine::Log::SetSink(&DialogsFixture::Record, this);
}

void DialogsFixture::TearDown() {
  // The sink holds a raw pointer to this fixture and must be gone before the fixture is.
  engine::Log::SetSink(nullptr, nullptr);
  engine::Log::SetQuiet(false);
  EngineFixture::TearDown();
  BoardServices::Set(nullptr);
  LocalizedDict::Ins().UnLoad();
  Localization::SetLanguage(LanguageEnum::unkonwn);
  engine::PlayerPrefs::Close();
}

void DialogsFixture::Record(engine::Log::Level level, std::string_view line, void* self) {
  // Error lines go to errors; every other level lands in infos.
  auto* fixture = static_cast<DialogsFixture*>(self);
  (level == engine::Log::Level::Error ? fixture->errors : fixture->infos).emplace_back(line);
}

GameObject* DialogsFixture::Find(GameObject& root, const std::string& path) {
  GameObject* found = path.empty() ? &root : root.Find(path);
  // Not fatal: the failure is recorded and null still returned, so callers have to check, as Click
  // does.
  EXPECT_NE(found, nullptr) << path;
  return found;
}

void DialogsFixture::Click(GameObject& root, const std::string& path) {
  GameObject* target = Find(root, path);
  if (target == nullptr) return;
  engine::PointerEventData click;
  // Just the first component found takes the click, tried in this order.
  if (auto* button = target->GetComponent<engine::Button>()) {
    button->OnPointerClick(click);
  } else if (auto* toggle = target->GetComponent<engine::Toggle>()) {
    toggle->OnPointerClick(click);
  } else if (auto* dropdown = target->GetComponent<engine::Dropdown>()) {
    dropdown->OnPointerClick(click);
  } else {
    ADD_FAILURE() << path << " takes no clicks";
  }
}

void DialogsFixture::Run(float seconds) {
  constexpr float kFrame = 1.0f / 60;
  // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30 frames even if the float quotient falls
  // slightly short of 30.
  Tick(static_cast<int>(seconds / kFrame + 0.5f), kFrame);
}

}  // namespace bombclear::dialogs_test
