/*
 * Builds the UI objects that the plug-in's overlays are made of. A caller makes an OverlayLayer
 * once, nests Box objects under it for layout, and then adds a Picture or a Label to a box. The
 * functions keep no state; the returned pointers let the caller adjust the new component further.
 */
#include "client/native/DesktopWidgets.h"

#include "engine/assets/AtlasLoader.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

namespace PelPlugin::DesktopWidgets {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* OverlayLayer(const char* name) {
  GameObject* layer = GameObject::Create(name);
  // The layer survives a scene change, so whoever created it has to destroy it.
  GameObject::DontDestroyOnLoad(layer);
  auto* canvas = layer->AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kOverlaySortingOrder);
  layer->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
  layer->AddComponent<engine::GraphicRaycaster>();
  return layer;
}

// Where the anchors differ, size is added to the stretch between them: anchors {0, 1} and {1, 1}
// with size {-200, 110} in a parent 880 wide give 680 by 110. Where they coincide, size is the
// full size.
GameObject* Box(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                Vector2 position) {
  GameObject* object = GameObject::Create(name, parent);
  engine::Transform& t = object->transform();
  t.SetAnchors(anchorMin, anchorMax);
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(position);
  return object;
}

engine::Image* Picture(GameObject* object, const char* sprite, Color color, bool sliced) {
  auto* image = object->AddComponent<engine::Image>();
  image->SetSprite(engine::AtlasLoader::FindSprite(std::string("UI/") + sprite));
  image->SetColor(color);
  // Slicing keeps the sprite's borders unstretched, which panels and buttons of differing sizes
  // need.
  if (sliced) image->SetType(engine::Image::Type::Sliced);
  return image;
}

engine::Text* Label(GameObject* object, const std::string& text, int size, Color color,
                    engine::TextAnchor alignment) {
  auto* label = object->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace PelPlugin::DesktopWidgets
