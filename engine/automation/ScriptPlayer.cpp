/*
 * Runs a parsed script frame by frame, turning its steps into input events. Advance takes the step
 * at next_ and calls Begin for it once, then Continue in each later call until the step reports
 * that it is complete. Pointer events go through Pointer, which converts the position and
 * remembers it for a later release; the other events go straight to feed_. Resizes and screenshots
 * use their own callbacks.
 */
#include "engine/automation/ScriptPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

ScriptPlayer::ScriptPlayer(Script script, WindowHeight windowHeight, Feed feed, Screenshot screenshot)
    : script_(std::move(script)),
      windowHeight_(std::move(windowHeight)),
      feed_(std::move(feed)),
      screenshot_(std::move(screenshot)) {}

// Flips y from top-left to bottom-left origin: in a window 720 high, 100 from the top becomes 620.
// The height is asked for each time, so positions after a resize use the new one.
Vector2 ScriptPlayer::ToScreen(Vector2 p) const {
  return {p.x, windowHeight_() - p.y};
}

void ScriptPlayer::Pointer(InputEvent::Type type, int finger, Vector2 windowPoint, MouseButton button) {
  InputEvent event;
  event.type = type;
  event.pointerId = finger;
  event.button = button;
  event.position = ToScreen(windowPoint);
  // Kept in window coordinates, before the flip, so that a Release converts it with the height of
  // its own frame. `finger` must be 0 to 9, which the parser ensures.
  lastPosition_[finger] = windowPoint;
  feed_(event);
}

void ScriptPlayer::Advance(float seconds) {
  // Steps that complete at once run back to back; the first one that needs frames ends the call.
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_];
    bool done;
    if (phase_ == Phase::Idle) {
      // Set before Begin: when the step needs more frames, the next call finds Running and goes to
      // Continue instead of starting the step again.
      phase_ = Phase::Running;
      elapsed_ = 0;
      stage_ = 0;
      done = Begin(step);
      if (!done) return;  // the step continues next frame
    } else {
      done = Continue(step, seconds);
      if (!done) return;
    }
    phase_ = Phase::Idle;
    ++next_;
    // An input step used this frame; the next step starts with the next frame unless it was
    // written on the same line.
    const bool joined = next_ < script_.steps.size() && script_.steps[next_].sameFrame;
    // Waits and screenshots use no frame, so the loop goes on to the next step within this call.
    // "buttondown 5 5 left ; buttonup 5 5 left" feeds both events before the frame runs; on two
    // lines they fall in two frames.
    if (step.kind != ScriptStep::Kind::Wait && step.kind != ScriptStep::Kind::Screenshot && !joined) return;
  }
}

bool ScriptPlayer::Begin(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::Tap:
    case ScriptStep::Kind::Drag:
      // Only the press; the moves and the lift come from Continue in later frames.
      Pointer(InputEvent::Type::PointerDown, step.finger, step.from);
      return false;
    case ScriptStep::Kind::Press:
      Pointer(InputEvent::Type::PointerDown, step.finger, step.from);
      return true;
    case ScriptStep::Kind::Move:
      Pointer(InputEvent::Type::PointerMove, step.finger, step.from);
      return true;
    case ScriptStep::Kind::Release:
      // The step carries no position, so the finger lifts where its last event was.
      Pointer(InputEvent::Type::PointerUp, step.finger, lastPosition_[step.finger]);
      return true;
    case ScriptStep::Kind::Pinch: {
      // `to.x` is the starting distance: centre 400 and distance 100 put finger 0 at 350 and
      // finger 1 at 450, on one horizontal line.
      const float half = step.to.x / 2;
      Pointer(InputEvent::Type::PointerDown, 0, {step.from.x - half, step.from.y});
      Pointer(InputEvent::Type::PointerDown, 1, {step.from.x + half, step.from.y});
      return false;
    }
    case ScriptStep::Kind::Wheel: {
      // Brings pointer 0 to the spot before the turn arrives there.
      Pointer(InputEvent::Type::PointerMove, 0, step.from);
      InputEvent wheel;
      wheel.type = InputEvent::Type::Wheel;
      wheel.position = ToScreen(step.from);
      wheel.wheel = step.wheel;
      feed_(wheel);
      return true;
    }
    case ScriptStep::Kind::Key:
    case ScriptStep::Kind::KeyDown: {
      InputEvent down;
      down.type = InputEvent::Type::KeyDown;
      down.key = step.key;
      feed_(down);
      // A keydown ends here; a key goes on to Continue, which sends the release in the next frame.
      return step.kind == ScriptStep::Kind::KeyDown;
    }
    case ScriptStep::Kind::KeyRepeat: {
      InputEvent again;
      again.type = InputEvent::Type::KeyDown;
      again.key = step.key;
      again.repeat = true;
      feed_(again);
      return true;
    }
    case ScriptStep::Kind::KeyUp: {
      InputEvent up;
      up.type = InputEvent::Type::KeyUp;
      up.key = step.key;
      feed_(up);
      return true;
    }
    case ScriptStep::Kind::Click:
    case ScriptStep::Kind::ButtonDown:
      Pointer(InputEvent::Type::PointerDown, 0, step.from, step.button);
      return step.kind == ScriptStep::Kind::ButtonDown;
    case ScriptStep::Kind::ButtonUp:
      Pointer(InputEvent::Type::PointerUp, 0, step.from, step.button);
      return true;
    case ScriptStep::Kind::Text: {
      InputEvent text;
      text.type = InputEvent::Type::Text;
      text.text = step.text;
      feed_(text);
      return true;
    }
    case ScriptStep::Kind::Resize:  // the window's new size is the coming frame's, as a player's
      if (resize_) resize_(static_cast<int>(step.from.x), static_cast<int>(step.from.y));
      return true;
    case ScriptStep::Kind::Wait:  // counts the frames that run from now on
      // "wait 0", which a recording may end with, completes at once.
      return step.seconds <= 0;
    case ScriptStep::Kind::Screenshot:
      // A missing callback counts as a failure too. The script goes on either way, and error_
      // keeps the first message.
      if (!screenshot_ || !screenshot_(step.text)) {
        if (error_.empty())
          error_ = "line " + std::to_string(step.line) + ": cannot write screenshot " + step.text;
        Log::Error("script: ", error_);
      }
      return true;
  }
  return true;
}

bool ScriptPlayer::Continue(const ScriptStep& step, float seconds) {
  ++stage_;
  switch (step.kind) {
    case ScriptStep::Kind::Tap:
      Pointer(InputEvent::Type::PointerUp, step.finger, step.from);
      return true;
    case ScriptStep::Kind::Click:
      Pointer(InputEvent::Type::PointerUp, 0, step.from, step.button);
      return true;
    case ScriptStep::Kind::Key: {
      InputEvent up;
      up.type = InputEvent::Type::KeyUp;
      up.key = step.key;
      feed_(up);
      return true;
    }
    case ScriptStep::Kind::Wait:
      elapsed_ += seconds;
      // The small margin absorbs rounding in the summed frame times, which could otherwise cost
      // one more frame. With frames of 0.25 seconds "wait 1" ends in the fourth call after the one
      // that began it.
      return elapsed_ >= step.seconds - 1e-6f;
    case ScriptStep::Kind::Drag: {
      // A drag from x 0 to 100 in 0.5 seconds, with frames of 0.25, presses at 0, moves to 50,
      // moves to 100 and lifts one frame later. With a duration of 0 this is true at once, and the
      // finger lifts at the end point without a move.
      if (elapsed_ >= step.seconds) {  // arrived last frame: lift the finger
        Pointer(InputEvent::Type::PointerUp, step.finger, step.to);
        return true;
      }
      elapsed_ += seconds;
      // Capped at 1 so that a long last frame does not carry the finger past the end point.
      const float t = step.seconds > 0 ? std::min(1.0f, elapsed_ / step.seconds) : 1.0f;
      if (t >= 1) elapsed_ = step.seconds;
      Pointer(InputEvent::Type::PointerMove, step.finger, step.from + (step.to - step.from) * t);
      return false;
    }
    case ScriptStep::Kind::Pinch: {
      // Half the final distance, so the fingers lift where the last move left them.
      const float half = step.to.y / 2;
      if (elapsed_ >= step.seconds) {
        Pointer(InputEvent::Type::PointerUp, 0, {step.from.x - half, step.from.y});
        Pointer(InputEvent::Type::PointerUp, 1, {step.from.x + half, step.from.y});
        return true;
      }
      elapsed_ += seconds;
      const float t = step.seconds > 0 ? std::min(1.0f, elapsed_ / step.seconds) : 1.0f;
      if (t >= 1) elapsed_ = step.seconds;
      // From 100 to 300, halfway through, gives 200: each finger is 100 from the centre.
      const float distance = step.to.x + (step.to.y - step.to.x) * t;
      Pointer(InputEvent::Type::PointerMove, 0, {step.from.x - distance / 2, step.from.y});
      Pointer(InputEvent::Type::PointerMove, 1, {step.from.x + distance / 2, step.from.y});
      return false;
    }
    // The other kinds complete in Begin and do not get here.
    default:
      return true;
  }
}

}  // namespace engine
