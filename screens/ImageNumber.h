#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace bombclear {

enum class LabelPos : int32_t { Front = 0, End = 1 };

// Shows an integer as a row of digit images from ten sprites, padded with leading zeros to two or
// three digits, laid out left to right around the object's origin, with an optional side label.
// Cells live under the child "CellHome" as "cellImg_0", "cellImg_1" …; they are made on demand and
// reused, never destroyed.
class ImageNumber : public engine::ComponentOf<ImageNumber> {
 public:
  using Alignment = engine::TextAnchor;

  bool _isShowThreeNum = false;
  bool _isNativeSize = true;
  float _width = 50;
  float _height = 90;
  int32_t _num = 0;
  float _spacing = 0;
  Alignment _alignment = Alignment::MiddleCenter;
  LabelPos _lablePos = LabelPos::Front;
  std::array<engine::SpritePtr, 10> SpList{};
  engine::Color _color = engine::Color::white();
  engine::Ref<engine::Transform> _cellHome;
  engine::Ref<engine::Transform> _label;
  float _labelSpacing = 1;
  int32_t tempNumberValue = 0;

  int32_t Content() const { return _num; }
  void SetContent(int32_t value);
  bool IsShowThreeNum() const { return _isShowThreeNum; }
  void SetIsShowThreeNum(bool value) { _isShowThreeNum = value; }
  float Width() const { return _width; }
  void SetWidth(float value);
  float Height() const { return _height; }
  void SetHeight(float value);
  bool IsNativeSize() const { return _isNativeSize; }
  void SetIsNativeSize(bool value);
  float Spacing() const { return _spacing; }
  void SetSpacing(float value);
  Alignment GetAlignment() const { return _alignment; }
  void SetAlignment(Alignment value);
  engine::Color Color() const { return _color; }
  void SetColor(engine::Color value);
  engine::SpritePtr LabelSprite() const;
  void SetLabelSprite(engine::SpritePtr sprite);
  LabelPos SideLabelPos() const { return _lablePos; }
  void SetSideLabelPos(LabelPos value) { _lablePos = value; }
  float SideLabelSpacing() const { return _labelSpacing; }
  void SetSideLabelSpacing(float value);

  engine::Transform* GetCellHome();
  engine::GameObject* CrearImageNumCell(engine::Transform& parent, const std::string& name,
                                        engine::SpritePtr sprite);
  void SetCellPivot(engine::Transform& rect, Alignment alignment) const;
  void UpdateCellsPivot();
  void UpdateCellsColor();
  void UpdateCellsPos();
  void ShowNumber(int32_t value);

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Transform& CellHome();
  // The label: the cached one, else the child "Label" (a template's), which is then cached.
  engine::Transform* Label();
  engine::Transform* FindLabel() const;
};

}  // namespace bombclear
