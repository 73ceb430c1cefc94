/*
 * Keeps a slider, its label and a scroll view on one whole zoom factor from 1 to 10. A slider
 * change goes to the view and the label, while a resize of the view moves the slider. Start wires
 * both directions once and does nothing without a slider or a view.
 */
#include "screens/UIScrollTrigger.h"

#include <sstream>

#include "engine/core/CloneRemap.h"

namespace bombclear {

void UIScrollTrigger::Start() {
  if (!scaleSlider || !scrollView) return;
  scaleSlider->SetWholeNumbers(true);
  scaleSlider->SetMinValue(1);
  scaleSlider->SetMaxValue(10);
  engine::Ref<UIScrollTrigger> self(this);
  scaleSlider->onValueChanged().AddListener([self](float v) {
    if (self) self->OnSliderValueChange(v);
  });
  scrollView->minFactor = scaleSlider->minValue();
  scrollView->maxFactor = scaleSlider->maxValue();
  scrollView->wholeSizeFactor = true;
  scrollView->OnResize().AddListener([self](float v) {
    if (self) self->OnScrollResized(v);
  });
  // Set last, when limits and listeners are in place, so a resize it raises already reaches the
  // slider.
  scrollView->SetFactor(1);
}

void UIScrollTrigger::OnSliderValueChange(float value) {
  if (scrollView) scrollView->SetFactor(value);
  if (sliderValue) {
    std::ostringstream text;
    text << value;  // a factor of 3 reads "3"
    sliderValue->SetText(text.str());
  }
}

void UIScrollTrigger::OnScrollResized(float value) {
  if (scaleSlider) scaleSlider->SetValue(value);
}

void UIScrollTrigger::RemapReferences(const engine::CloneMap& map) {
  scaleSlider = engine::Remap(scaleSlider, map);
  sliderValue = engine::Remap(sliderValue, map);
  scrollView = engine::Remap(scrollView, map);
}

}  // namespace bombclear
