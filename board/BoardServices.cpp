/*
 * Holds the one global pointer through which the board reaches its outer layers, and falls back to
 * a silent implementation while none is set, so Get has a usable object to return in either case.
 * Set takes no ownership: the object must outlive its use here, and passing null restores the
 * fallback.
 */
#include "board/BoardServices.h"

namespace bombclear {
namespace {

class SilentServices final : public BoardServices {
 public:
  void ShowFace(const std::string&) override {}
  void ResetFlagImg() override {}
  void SetBombCount(int) override {}
  void ShowGameOverBoard(const std::string&, const std::string&) override {}
  void ShowWatchAdVideoBoard() override {}
  void PlayEffect(const std::string&) override {}
  void SetEffectsMute(bool) override {}
  bool IsVideoReady(const std::string&) override { return false; }
  // Neither action runs here, so a step placed in onFinish does not happen while nothing is set.
  void ShowInter(const std::string&, std::function<void()>, std::function<void()>) override {}
  std::string Localize(const std::string& key) override { return key; }
  engine::SpritePtr GetSprite(const std::string&) override { return nullptr; }
};

SilentServices g_silent;
BoardServices* g_current = nullptr;

}  // namespace

BoardServices& BoardServices::Get() {
  return g_current != nullptr ? *g_current : g_silent;
}
void BoardServices::Set(BoardServices* services) {
  g_current = services;
}

}  // namespace bombclear
