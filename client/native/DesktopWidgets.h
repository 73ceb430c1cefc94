#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace PelPlugin::DesktopWidgets {

// The pieces the desktop plug-in draws its overlays with (simulated ads, the test store): plain UI
// objects made in code, on a canvas of the plug-in's own above every layer of the game (its tips
// sort at 1000, the fade at 2000).
inline constexpr int kOverlaySortingOrder = 5000;

// A persistent object `name` with an overlay canvas (reference resolution 1080 × 1920) that
// takes pointer events.
engine::GameObject* OverlayLayer(const char* name);
// One UI object under `parent`, its rectangle given by anchors and, beyond them, a size.
engine::GameObject* Box(engine::GameObject* parent, const char* name, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax, engine::Vector2 size = {}, engine::Vector2 position = {});
// An image of the atlas sprite "UI/<sprite>".
engine::Image* Picture(engine::GameObject* object, const char* sprite,
                       engine::Color color = engine::Color::white(), bool sliced = false);
// A label that lets pointer events through.
engine::Text* Label(engine::GameObject* object, const std::string& text, int size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace PelPlugin::DesktopWidgets
