#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas;

// Marks the canvas on the same object as a target of pointer events: the event system hit-tests
// the graphics of every canvas, and a canvas carries one of these to say that its graphics take
// part. The screen stack adds one beside every canvas it gives a screen instance.
class GraphicRaycaster : public ComponentOf<GraphicRaycaster> {
 public:
  // The canvas it serves (on its own object), or null when the object has none.
  Canvas* canvas() const;
};

}  // namespace engine
