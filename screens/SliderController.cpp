/*
 * Steps through a list of option texts with two buttons and stores the selected one. OnOpen, run
 * from Awake, builds sliderValues in parallel with DiffIntervals, and curIndex indexes both, so
 * the options must be filled in before Awake and not resized afterwards. Add and Minus move
 * curIndex and the slider, then StoreOption parses the text that GetDiffyValue returns.
 */
#include "screens/SliderController.h"

#include <algorithm>
#include <cstdlib>

#include "board/Defines.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystemActions.h"

namespace bombclear {

void SliderController::OnOpen() {
  if (m_slider) m_slider->SetMaxValue(100);
  const size_t n = DiffIntervals.size();
  sliderValues.clear();
  for (size_t i = 1; i <= n; ++i) {
    // Four options give the positions 25, 50, 75 and 100; position 0 is left for curIndex -1.
    sliderValues.push_back(100.0f / static_cast<float>(n) * static_cast<float>(i));
  }
}

void SliderController::Add() {
  Defines::SetDifficulty(3);
  if (DiffIntervals.empty()) return;  // no option to step to
  // From -1 the first press selects option 0; at the last option the index stays where it is.
  curIndex = std::min(curIndex + 1, static_cast<int32_t>(DiffIntervals.size()) - 1);
  if (m_slider) m_slider->SetValue(sliderValues[curIndex]);
  StoreOption();
}

void SliderController::Minus() {
  Defines::SetDifficulty(3);
  // Stepping down from option 0 only moves the slider to 0. The step that reached option 0 already
  // stored the first option, which -1 stands for too, so nothing is stored again.
  if (curIndex <= 0) {
    curIndex = -1;
    if (m_slider) m_slider->SetValue(0);
    return;
  }
  curIndex -= 1;
  if (m_slider && static_cast<size_t>(curIndex) < sliderValues.size())
    m_slider->SetValue(sliderValues[curIndex]);
  StoreOption();
}

std::string SliderController::GetDiffyValue() {
  if (DiffIntervals.empty()) {
    engine::Log::Info("未配置数值");
    return {};
  }
  // Indexes outside the list fall back to its nearest end: -1 gives the first option, one past the
  // end gives the last.
  const size_t index = curIndex < 1 ? 0 : static_cast<size_t>(curIndex);
  return index < DiffIntervals.size() ? DiffIntervals[index] : DiffIntervals.back();
}

void SliderController::StoreOption() {
  const std::string t = GetDiffyValue();
  // The raw text is stored first, even when it is empty or cannot be split below.
  Defines::SetCellsAndBombs(t);
  if (t.empty()) return;
  const size_t star = t.find('*');
  if (sliderIndex == 0) {
    if (star == std::string::npos) return;  // not rows*columns: nothing to split
    // "6*8" has its star at 1, giving row 6 and column 8.
    Defines::SetRow(std::atoi(t.substr(0, star).c_str()));
    Defines::SetColumn(std::atoi(t.substr(star + 1).c_str()));
  } else {
    // Without a star, substr takes the whole text, so "0.15" is stored as 0.15.
    Defines::SetBombs(std::strtof(t.substr(0, star).c_str(), nullptr));
  }
}

void SliderController::Register() {
  engine::ComponentRegistry::Register<SliderController>(
      "SliderController", [](SliderController& slider, engine::TemplateFields& f) {
        slider.sliderIndex = f.Int("sliderIndex", slider.sliderIndex);
        slider.DiffIntervals = f.Strings("DiffIntervals");
        f.Reference("m_slider", [&slider](engine::GameObject* o) {
          slider.m_slider = o->GetComponent<engine::Slider>();
        });
      });
  engine::UIActions::Register("SliderController", "Add", &SliderController::Add);
  engine::UIActions::Register("SliderController", "Minus", &SliderController::Minus);
}

void SliderController::RemapReferences(const engine::CloneMap& map) {
  m_slider = engine::Remap(m_slider, map);
}

}  // namespace bombclear
