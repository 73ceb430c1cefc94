/*
 * Turns scroll input into a zoom factor for the content. OnScroll adds the delta, SetFactor clamps
 * and rounds the sum, and only a real change rescales the content and notifies listeners.
 */
#include "screens/UIScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneRemap.h"

namespace bombclear {

float UIScroll::ClampFactorValue(float value) const {
  value = std::clamp(value, minFactor, maxFactor);
  return wholeSizeFactor ? std::nearbyint(value) : value;  // the default rounding: half to even
}

float UIScroll::SizeFactor() const {
  return wholeSizeFactor ? std::nearbyint(_sizeFactor) : _sizeFactor;
}

void UIScroll::SetFactor(float value) {
  const float v = ClampFactorValue(value);
  // At the maximum of 3, a further delta of 1 clamps back to 3 and ends here without an event.
  if (v == _sizeFactor) return;
  _sizeFactor = v;
  if (content) content->SetLocalScale({v, v, 0});
  _onResize.Invoke(v);
}

void UIScroll::OnScroll(engine::PointerEventData& event) {
  if (!isActiveAndEnabled()) return;
  const engine::Vector2 d = event.scrollDelta;
  // The axis with the larger movement counts, y on a tie. With whole factors a small delta is
  // lost, not summed: 1 + 0.4 rounds back to 1.
  SetFactor(_sizeFactor + (std::abs(d.x) > std::abs(d.y) ? d.x : d.y));
}

void UIScroll::RemapReferences(const engine::CloneMap& map) {
  content = engine::Remap(content, map);
  viewport = engine::Remap(viewport, map);
  _onResize.RemapReferences(map);
}

}  // namespace bombclear
