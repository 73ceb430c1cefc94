#pragma once

#include <cstdint>

namespace engine {

// Counts the changes that can alter what is drawn: transforms, active and enabled flags, the
// hierarchy (children, components, sibling order, parents), graphics' colours, sprites, texts and
// textures, group alphas, canvas sorting, the screen size. The setters of the engine count them
// whenever a value really changes, so components that change the picture through those setters
// need not know about it. The renderer records a frame only when the count moved since the frame
// it holds, and the canvas walk's draw list is rebuilt only then.
class PictureChanges {
 public:
  static void Mark() { ++count_; }
  static uint64_t count() { return count_; }

  // Assigns `value` to `field` and counts a change when they differ.
  template <typename T>
  static void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Mark();
  }

 private:
  static inline uint64_t count_ = 1;
};

}  // namespace engine
