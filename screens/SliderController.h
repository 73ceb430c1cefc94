#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace bombclear {

// A slider stepped by two buttons over the options of DiffIntervals: board sizes written
// rows*columns ("6*8") when sliderIndex is 0, mine ratios ("0.15") otherwise. Each step selects
// level 3 and stores the option; the board set-up does not read it back.
class SliderController : public engine::ComponentOf<SliderController> {
 public:
  int32_t sliderIndex = 0;
  engine::Ref<engine::Slider> m_slider;
  std::vector<std::string> DiffIntervals;
  std::vector<float> sliderValues;
  int32_t curIndex = -1;  // -1 and 0 both mean the first option

  void Add();
  void Minus();
  std::string GetDiffyValue();

  // The type "SliderController" for templates, and its two steps for the buttons' bindings.
  static void Register();

 protected:
  void Awake() override { OnOpen(); }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // The slider's position of every option: 100 (i + 1) / n.
  void OnOpen();
  void StoreOption();
};

}  // namespace bombclear
