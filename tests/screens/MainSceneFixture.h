#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/BoardComponents.h"
#include "board/BoardServices.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/localization/LocalizedDict.h"
#include "screens/ImageNumber.h"
#include "screens/ScreenComponents.h"
#include "screens/ScreenServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bombclear::test {

// The game's main scene "Gaming" from the content directory, on a fresh preferences store, with
// the screens as the board's services, started (its first frames run). A case stores what the
// player would have stored before in Prepare(), and sets the device language with `locale`.
class MainSceneFixture : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The log goes where the game keeps it, so the directory's check for secrets reads it too.
    engine::Log::SetFile(dir / "bombclear.log");
    engine::Log::SetQuiet(true);
    engine::Screen::Reset();
    engine::Screen::SetSize(540, 960);
    setenv("LC_ALL", locale.c_str(), 1);
    engine::PlayerPrefs::Open(dir / "prefs.db");
    Prepare();
    engine::ComponentRegistry::RegisterEngineTypes();
    RegisterBoardComponents();
    RegisterScreenComponents();
    engine::TemplateLoader::Install();
    BoardServices::Set(&services);
    engine::SceneLoader::Register("Gaming");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Gaming"));
    Tick(2);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    LocalizedDict::Ins().UnLoad();
    BoardServices::Set(nullptr);
    engine::PlayerPrefs::Close();
    engine::Screen::Reset();
    unsetenv("LC_ALL");
    engine::Log::SetQuiet(false);
  }
  virtual void Prepare() {}

  // A click on a UI object, as the event system delivers it.
  static void Click(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    engine::PointerEventData e;
    std::vector<engine::IPointerClickHandler*> handlers;
    for (const auto& c : object->components()) {
      if (auto* h = dynamic_cast<engine::IPointerClickHandler*>(c.get())) handlers.push_back(h);
    }
    ASSERT_FALSE(handlers.empty()) << object->name() << " takes no clicks";
    for (auto* h : handlers) h->OnPointerClick(e);
  }
  // The digits a display shows, left to right ("009").
  static std::string Shown(const ImageNumber& number) {
    std::string out;
    const engine::GameObject* home = number.gameObject().Find("CellHome");
    if (home == nullptr) return out;
    for (const auto& cell : home->children()) {
      if (!cell->activeSelf()) break;
      const std::string& sprite = cell->GetComponent<engine::Image>()->spriteName();
      out += sprite.empty() ? '?' : sprite.back();
    }
    return out;
  }

  std::string locale = "en_US.UTF-8";
  support::TempDir dir{"bombclear-screens"};
  ScreenServices services;
};

}  // namespace bombclear::test
