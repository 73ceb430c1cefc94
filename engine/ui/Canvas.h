#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

// A drawing layer of the UI. Root canvases draw in (sorting layer, sorting order) order, lowest
// first; a nested canvas draws with its parent unless it overrides sorting, in which case it takes
// its own place in that order. Inside a canvas, graphics draw in hierarchy order (parent before
// children, children in sibling order). A root canvas covers the screen: its rectangle is the
// screen divided by its scale factor (set by a CanvasScaler), centred, so that one canvas unit is
// scaleFactor screen pixels.
class Canvas : public ComponentOf<Canvas> {
 public:
  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool own) { overrideSorting_ = own; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : 1; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Root-canvas (world) coordinates ↔ screen pixels (origin bottom-left).
  Vector2 WorldToScreen(Vector2 world) const;
  Vector2 ScreenToWorld(Vector2 screen) const;

  // Every active graphic of every loaded scene, back to front: the order they are drawn in and,
  // reversed, the order pointer hit tests try them.
  static std::vector<Graphic*> GraphicsInDrawOrder();

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
};

}  // namespace engine
