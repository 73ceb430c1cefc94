#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/UIScroll.h"

namespace bombclear {

// Couples a slider and a text label to a UIScroll: the slider sets the zoom and follows it.
class UIScrollTrigger : public engine::ComponentOf<UIScrollTrigger> {
 public:
  engine::Ref<engine::Slider> scaleSlider;
  engine::Ref<engine::Text> sliderValue;
  engine::Ref<UIScroll> scrollView;

  void OnSliderValueChange(float value);
  void OnScrollResized(float value);

 protected:
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
