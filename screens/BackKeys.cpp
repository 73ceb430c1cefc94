/*
 * Turns clicks and key presses into a step back on the main stack, or into quitting after a
 * confirming tip. MenuBackBtn keeps no state and hands straight over to ModMenu. QuitAApp polls
 * its keys and remembers the first press in flag, which the tip's callback clears again.
 */
#include "screens/BackKeys.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "screens/ModMenu.h"
#include "screens/TipPanel.h"

namespace bombclear {

void MenuBackBtn::OnPointerClick(engine::PointerEventData&) {
  if (ModMenu::Ins) ModMenu::Ins->Back(destroy);
}

void MenuBackBtn::Update() {
#ifdef __ANDROID__
  if (engine::Input::GetKeyDown(engine::Key::Back) && ModMenu::Ins) ModMenu::Ins->Back(destroy);
#endif
}

void QuitAApp::Update() {
  const bool pressed =
      engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::Home);
  if (!pressed) return;
  if (flag == 0) {
    // The tip's callback may run after this component is gone, so it holds a Ref and checks it
    // before touching flag.
    engine::Ref<QuitAApp> self(this);
    TipPanel::Show(LocalizedUtil::T(LString::UI_APPLICATIONQUIT), [self] {
      if (self) self->flag = 0;
    });
    flag = 1;
  } else if (flag == 1) {
    engine::Application::Quit();
  }
}

void RegisterBackKeys() {
  engine::ComponentRegistry::Register<MenuBackBtn>("MenuBackBtn");
  engine::ComponentRegistry::Register<QuitAApp>("QuitAApp");
}

}  // namespace bombclear
