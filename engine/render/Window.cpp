#include "engine/render/Window.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RendererBackend.h"

namespace engine {
namespace {

SDL_Window* W(void* window) {
  return static_cast<SDL_Window*>(window);
}

Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_AC_HOME:
    case SDLK_HOME:
      return Key::Home;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // "+" is the shifted "=" on most layouts
    case SDLK_KP_PLUS:
      return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::Minus;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_KP_0:
      return Key::Digit0;
    default:
      if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
      if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
      if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
      return Key::Unknown;
  }
}

// SDL's video drivers that draw into memory only: a window opened on one is seen by nobody.
bool ShowsNothing(const char* driver) {
  return driver == nullptr || std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

// Whether the machine has a GPU that SDL's accelerated renderers would run on. Without one they
// run on a software GL, slower to start and several times larger than SDL's own software renderer.
// BOMBCLEAR_RENDERER=gpu or =software overrides the guess.
bool HasGpu() {
  if (const char* choice = std::getenv("BOMBCLEAR_RENDERER")) return std::string(choice) != "software";
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
  const auto fail = [&](const char* what) -> std::unique_ptr<Window> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const bool software = options.software || options.headless || !HasGpu();
  if (software) {
    // Otherwise SDL would show the software renderer's picture through a GL context of its own:
    // a software GL where there is no GPU, which costs far more memory and time than the copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Touches are real touches here; SDL must not also report them as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A click that focuses the window is a click on the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Without a display SDL falls back to a driver that draws into memory, and the game would run
  // on with no window and no word: only a headless run may have that.
  constexpr const char* kNoDisplay = "no display (set DISPLAY, or use --headless)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(options.headless ? "SDL video" : kNoDisplay);
  if (!options.headless && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) *error = kNoDisplay;
    return nullptr;
  }

  auto window = std::unique_ptr<Window>(new Window());
  window->headless_ = options.headless;
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.headless ? SDL_WINDOW_HIDDEN : 0);
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (window->window_ == nullptr) return fail("window");

  auto backend = std::make_unique<Renderer::Backend>();
  if (!software) backend->renderer = SDL_CreateRenderer(W(window->window_), -1, SDL_RENDERER_ACCELERATED);
  if (backend->renderer == nullptr) {
    backend->renderer = SDL_CreateRenderer(W(window->window_), -1, SDL_RENDERER_SOFTWARE);
  }
  if (backend->renderer == nullptr) return fail("renderer");
  window->renderer_ = Renderer::Wrap(std::move(backend));
  window->UpdateScreenSize();
  return window;
}

Window::~Window() {
  renderer_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(W(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::pair<int, int> Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(W(window_), &w, &h);
  return {w, h};
}

void Window::Resize(int width, int height) {
  SDL_SetWindowSize(W(window_), width, height);
  UpdateScreenSize();
  renderer_->Invalidate();
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(W(window_));
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

void Window::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(W(window_), &w, &h);
  // On a high-density display the renderer has more pixels than the window has points.
  const int pw = renderer_->width(), ph = renderer_->height();
  pixelsPerPoint_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
  Screen::SetSize(pw, ph);
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(W(window_));
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
}

int Window::PointerFor(long long fingerId, bool down) {
  for (int i = 0; i < 10; ++i) {
    if (slotUsed_[i] && slotFinger_[i] == fingerId) return i;
  }
  if (!down) return -1;
  for (int i = 0; i < 10; ++i) {
    if (!slotUsed_[i]) {
      slotUsed_[i] = true;
      slotFinger_[i] = fingerId;
      return i;
    }
  }
  return -1;  // more fingers than the game tracks
}

void Window::ReleaseFinger(long long fingerId) {
  for (int i = 0; i < 10; ++i) {
    if (slotUsed_[i] && slotFinger_[i] == fingerId) slotUsed_[i] = false;
  }
}

bool Window::PumpEvents(int waitMs) {
  SDL_Event event;
  bool any = false;
  if (waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs) != 0) {
    Handle(&event);
    any = true;
  }
  while (SDL_PollEvent(&event) != 0) {
    Handle(&event);
    any = true;
  }
  return any;
}

void Window::Handle(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  const float screenH = static_cast<float>(Screen::height());
  const auto mousePoint = [&](int x, int y) {
    return Vector2{static_cast<float>(x) * pixelsPerPoint_,
                   screenH - static_cast<float>(y) * pixelsPerPoint_};
  };
  InputEvent input;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    // A phone's app switch, and a desktop window minimised and restored: the game in the background.
    case SDL_APP_WILLENTERBACKGROUND:
      Application::SetPaused(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      Application::SetPaused(false);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateScreenSize();
        renderer_->Invalidate();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        renderer_->Invalidate();
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        Application::SetPaused(true);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        Application::SetPaused(false);
      }
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      if (e.button.button == SDL_BUTTON_LEFT) {
        input.button = MouseButton::Left;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        input.button = MouseButton::Right;
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        input.button = MouseButton::Middle;
      } else {
        return;
      }
      input.type =
          e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
      input.position = mousePoint(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      input.type = InputEvent::Type::PointerMove;
      input.position = mousePoint(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      input.type = InputEvent::Type::Wheel;
      const float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      input.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      input.position = mousePoint(x, y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int pointer = PointerFor(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (pointer < 0) return;
      if (e.type == SDL_FINGERUP) ReleaseFinger(static_cast<long long>(e.tfinger.fingerId));
      input.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                   : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                            : InputEvent::Type::PointerMove;
      input.pointerId = pointer;
      // Finger positions are fractions of the window.
      input.position = {e.tfinger.x * static_cast<float>(Screen::width()), screenH * (1 - e.tfinger.y)};
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      input.key = KeyOf(e.key.keysym.sym);
      if (input.key == Key::Unknown) return;
      input.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      // Which keys may repeat is the reader's choice (Input::GetKeyRepeat); the window says which
      // downs are repeats.
      input.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
      break;
    case SDL_TEXTINPUT:
      input.type = InputEvent::Type::Text;
      input.text = e.text.text;
      break;
    default:
      return;
  }
  Input::Feed(input);
}

}  // namespace engine
