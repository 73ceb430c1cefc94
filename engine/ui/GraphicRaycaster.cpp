/*
 * Looks the canvas up on its own object at each call, caching nothing.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const {
  return GetComponent<Canvas>();
}

}  // namespace engine
