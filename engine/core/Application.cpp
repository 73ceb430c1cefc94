#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {

void Application::Quit() {
  if (!quit_) Log::Info("Application: quit requested");
  quit_ = true;
}

}  // namespace engine
