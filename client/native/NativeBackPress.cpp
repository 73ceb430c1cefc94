/*
 * Checks on each Android update whether the back key was released and passes that to the current
 * client's native module; elsewhere the update body is empty.
 */
#include "client/native/NativeBackPress.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace PelPlugin {

void NativeBackPress::Update() {
#ifdef __ANDROID__
  if (engine::Input::GetKeyUp(engine::Key::Escape) && Client::Ins && Client::Ins->Native)
    Client::Ins->Native->Quit();
#endif
}

void NativeBackPress::Register() {
  engine::ComponentRegistry::Register<NativeBackPress>("NativeBackPress");
}

}  // namespace PelPlugin
