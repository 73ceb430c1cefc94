/*
 * Brings the engine's global state back to one known start, subsystem by subsystem, and steps it
 * frame by frame. SetUp and TearDown share the one reset, so a fixture that overrides either must
 * call the base version too.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"

namespace support {

void EngineFixture::ResetEngine() {
  engine::Application::Reset();
  engine::Frame::ClearHooks();
  engine::MainThreadQueue::Clear();
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::DestroyQueue::Flush();
  engine::Time::Reset();
  engine::Time::UseVirtualClock(true);
  engine::Random::InitState(1);
  engine::Input::Reset();
  engine::Log::SetSink(nullptr, nullptr);
  engine::Log::SetFile({});
}

void EngineFixture::SetUp() {
  ResetEngine();
}

void EngineFixture::TearDown() {
  ResetEngine();
}

// Frames run back to back without sleeping; a count of zero or less runs none.
void EngineFixture::Tick(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) engine::Frame::Tick(seconds);
}

}  // namespace support
