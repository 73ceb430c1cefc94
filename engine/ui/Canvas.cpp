/*
 * Builds the back-to-front list of graphics in one recursive walk over the loaded scenes,
 * gathering them in buckets that are then sorted and joined. The list is kept until the count in
 * PictureChanges moves, so a value the walk reads must be changed through that count to show up.
 * The remaining methods fit a root canvas to the screen and convert between world and screen,
 * using the same centre-origin mapping as the walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

Canvas* EnabledCanvasOn(const GameObject& object) {
  auto* c = object.GetComponent<Canvas>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

// At factor 2 on a 1080 × 1920 screen, canvas point (100, 50) lands on pixel (2 · 100 + 540, 2 ·
// 50 + 960) = (740, 1060).
Affine2 ScreenFromCanvasSpace(float factor) {
  const Vector2 screen = Screen::size();
  return {factor, 0, 0, factor, screen.x / 2, screen.y / 2};
}

// One run of graphics drawn together: a root canvas's, or an overriding nested canvas's.
struct Bucket {
  int layer;
  int order;
  std::vector<Canvas::DrawItem> items;
};

struct Walk {
  std::vector<Bucket> buckets;

  struct State {
    Canvas* canvas = nullptr;  // nearest enabled canvas
    // An index, not a pointer, because `buckets` may move its elements as it grows. It stays -1
    // only while no canvas has been met.
    int bucket = -1;
    Affine2 toScreen;  // this object's space → screen (valid below a canvas)
    // Points to a local of the caller's Visit, which outlives the recursion into its children.
    const Rect* parentRect = nullptr;
    float alpha = 1;
    bool blocks = true;
  };

  // `state` is taken by value, so what an object changes reaches its children but not its
  // siblings.
  void Visit(GameObject& object, State state) {
    if (!object.activeSelf()) return;
    const Transform& transform = object.transform();
    const Rect rect = transform.RectWithin(state.parentRect);
    if (state.canvas != nullptr)
      state.toScreen = state.toScreen * transform.LocalToParentWithin(state.parentRect);
    state.parentRect = &rect;

    // The parts of a component are asked, not its type: this runs for every object in every frame
    // that draws.
    Canvas* own = nullptr;
    for (const auto& c : object.components()) {
      if (c->part() == Component::Part::Canvas && own == nullptr) {
        own = static_cast<Canvas*>(c.get());
      } else if (c->part() == Component::Part::CanvasGroup && c->enabled()) {
        const auto* group = static_cast<const CanvasGroup*>(c.get());
        // A group of alpha 0.4 under an inherited 0.5 gives 0.2; if it ignores its parents, it
        // gives 0.4.
        if (group->ignoreParentGroups()) {
          state.alpha = group->alpha();
          state.blocks = group->blocksRaycasts();
        } else {
          state.alpha *= group->alpha();
          state.blocks = state.blocks && group->blocksRaycasts();
        }
      }
    }
    if (own != nullptr) {
      if (!own->enabled()) return;  // a disabled canvas hides its whole subtree
      const bool root = state.canvas == nullptr;
      // Replaces the matrix outright, so transforms above a root canvas, and its own, do not shift
      // what it draws.
      if (root) state.toScreen = ScreenFromCanvasSpace(own->scaleFactor());
      // A nested canvas without its own sorting keeps the bucket it inherited, yet still becomes
      // the canvas recorded in the items below.
      if (root || own->overrideSorting()) {
        buckets.push_back({own->sortingLayer(), own->sortingOrder(), {}});
        state.bucket = static_cast<int>(buckets.size()) - 1;
      }
      state.canvas = own;
    }
    // A second pass over the components, since a canvas or group may come after the graphic in the
    // list and the state must be complete first. Graphics outside a canvas are left out.
    if (state.canvas != nullptr) {
      for (const auto& c : object.components()) {
        if (c->part() != Component::Part::Graphic || !c->enabled()) continue;
        buckets[state.bucket].items.push_back(
            {static_cast<Graphic*>(c.get()), state.canvas, state.toScreen, rect, state.alpha, state.blocks});
      }
    }
    for (const auto& child : object.children()) Visit(*child, state);
  }
};

}  // namespace

void Canvas::SetScaleFactor(float factor) {
  // Zero, negative and NaN factors become 1, as FitToScreen divides by the value.
  PictureChanges::Set(scaleFactor_, factor > 0 ? factor : 1.0f);
  FitToScreen();
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
    if (EnabledCanvasOn(*o) != nullptr) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas());
}

const Canvas* Canvas::rootCanvas() const {
  // Each enabled canvas found higher up replaces the last, so the outermost wins; with none above,
  // the result is this one, even if disabled.
  const Canvas* root = this;
  for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
    if (const Canvas* c = EnabledCanvasOn(*o)) root = c;
  }
  return root;
}

Affine2 Canvas::worldToScreenMatrix() const {
  const Canvas* root = rootCanvas();
  // The right-hand matrix applies first: world to the root's own space, then to pixels.
  return ScreenFromCanvasSpace(root->scaleFactor_) * root->transform().LocalToWorld().Inverse();
}

Vector2 Canvas::WorldToScreen(Vector2 world) const {
  return worldToScreenMatrix().Apply(world);
}

Vector2 Canvas::ScreenToWorld(Vector2 screen) const {
  return worldToScreenMatrix().Inverse().Apply(screen);
}

void Canvas::FitToScreen() {
  if (!isRootCanvas()) return;
  Transform& t = transform();
  t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetAnchoredPosition({0, 0});
  t.SetLocalScale(Vector3::one());
  t.SetLocalRotation(0);
  const Vector2 screen = Screen::size();
  // With both anchors at one point the size delta is the size itself: 1080 × 1920 pixels at factor
  // 2 give 540 × 960 units.
  t.SetSizeDelta({screen.x / scaleFactor_, screen.y / scaleFactor_});
}

void Canvas::CollectDrawList(std::vector<DrawItem>& out) {
  Walk walk;
  for (Scene* scene : SceneManager::LoadedScenes()) {
    // Each scene root starts with a fresh state, but the buckets are shared, so canvases of
    // different scenes sort against each other.
    for (const auto& root : scene->roots()) walk.Visit(*root, {});
  }
  // The sort must be stable: buckets of equal layer and order keep the order in which the walk met
  // them.
  std::stable_sort(walk.buckets.begin(), walk.buckets.end(), [](const Bucket& a, const Bucket& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  out.clear();
  for (const Bucket& bucket : walk.buckets) out.insert(out.end(), bucket.items.begin(), bucket.items.end());
}

const std::vector<Canvas::DrawItem>& Canvas::DrawList() {
  static std::vector<DrawItem> list;
  static uint64_t listChanges = 0;  // the count it was made at; 0 is never a count
  if (listChanges != PictureChanges::count()) {
    CollectDrawList(list);
    listChanges = PictureChanges::count();
  }
  return list;
}

// Returns a copy, so the vector itself survives a rebuild of the kept list; the pointers in it do
// not keep the graphics alive.
std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
  const std::vector<DrawItem>& items = DrawList();
  std::vector<Graphic*> graphics;
  graphics.reserve(items.size());
  for (const DrawItem& item : items) graphics.push_back(item.graphic);
  return graphics;
}

}  // namespace engine
