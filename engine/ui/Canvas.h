#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Graphic;

// A drawing layer of the UI. Root canvases draw in (sorting layer, sorting order) order, lowest
// first, ties in hierarchy order; a nested canvas draws with its parent unless it overrides
// sorting, in which case it takes its own place in that order. Inside a canvas, graphics draw in
// hierarchy order (parent before children, children in sibling order). A disabled canvas draws
// nothing of its subtree.
//
// A root canvas covers the screen: its rectangle is the screen divided by its scale factor (set by
// a CanvasScaler), centred on its own origin, so that one canvas unit is scaleFactor screen pixels
// and world space (the root's space) has its origin at the screen's centre. The canvas keeps its
// root transform so (position 0, scale 1, no rotation), refreshed every update and whenever the
// scale factor changes.
class Canvas : public ComponentOf<Canvas> {
 public:
  Canvas() : ComponentOf(Part::Canvas) {}

  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { PictureChanges::Set(sortingLayer_, layer); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { PictureChanges::Set(sortingOrder_, order); }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool own) { PictureChanges::Set(overrideSorting_, own); }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);

  bool isRootCanvas() const;
  // The outermost enabled canvas above (or this one).
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  // Root-canvas (world) coordinates ↔ screen pixels (origin bottom-left).
  Vector2 WorldToScreen(Vector2 world) const;
  Vector2 ScreenToWorld(Vector2 screen) const;
  // World space → screen pixels: the root canvas's own space, whatever lies above it, scaled by
  // its factor about the screen's centre.
  Affine2 worldToScreenMatrix() const;

  // Fits a root canvas's rectangle to the screen at its scale factor (does nothing for a nested
  // one).
  void FitToScreen();

  // Every active graphic of every loaded scene, back to front: the order they are drawn in and,
  // reversed, the order pointer hit tests try them.
  static std::vector<Graphic*> GraphicsInDrawOrder();

  // The same walk with what drawing needs of each graphic.
  struct DrawItem {
    Graphic* graphic;
    Canvas* canvas;         // the canvas it draws with (its own nearest)
    Affine2 localToScreen;  // its own space to screen pixels
    Rect rect;              // its rectangle in its own space
    float alpha;            // inherited from the CanvasGroups above it
    bool blocksRaycasts;    // whether those groups let pointer events through
  };
  static void CollectDrawList(std::vector<DrawItem>& out);
  // The walk's list as of now, kept until the next change of the picture (PictureChanges): the
  // renderer and the pointer hit tests share it. Valid until the next change; do not keep it.
  static const std::vector<DrawItem>& DrawList();

 protected:
  void OnEnable() override { FitToScreen(); }
  void Update() override { FitToScreen(); }

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
};

}  // namespace engine
