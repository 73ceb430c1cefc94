/*
 * Turns an integer into digits, gives each digit one image cell and lays the row out around the
 * object's own origin. SetContent stores the value and hands it to ShowNumber, which picks
 * sprites, reuses or makes cells and ends in UpdateCellsPos. The setters for size, colour and
 * alignment patch the existing cells without choosing digits again. Children of CellHome are
 * addressed by index, so nothing but digit cells may stay there; the label is the holder's
 * sibling.
 */
#include "screens/ImageNumber.h"

#include <string>
#include <vector>

#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace bombclear {

using engine::GameObject;
using engine::Image;
using engine::Transform;

namespace {

// Cells are placed at y = 0, so pivot 0 makes them stand on that line, 1 makes them hang below it
// and 0.5 centres them on it.
float VerticalPivot(ImageNumber::Alignment a) {
  switch (a) {
    case ImageNumber::Alignment::LowerLeft:
    case ImageNumber::Alignment::LowerCenter:
    case ImageNumber::Alignment::LowerRight:
      return 0;
    case ImageNumber::Alignment::UpperLeft:
    case ImageNumber::Alignment::UpperCenter:
    case ImageNumber::Alignment::UpperRight:
      return 1;
    default:
      return 0.5f;
  }
}

// -1 left, 0 centre, 1 right.
int Horizontal(ImageNumber::Alignment a) {
  switch (a) {
    case ImageNumber::Alignment::UpperLeft:
    case ImageNumber::Alignment::MiddleLeft:
    case ImageNumber::Alignment::LowerLeft:
      return -1;
    case ImageNumber::Alignment::UpperRight:
    case ImageNumber::Alignment::MiddleRight:
    case ImageNumber::Alignment::LowerRight:
      return 1;
    default:
      return 0;
  }
}

// Places `child` under `parent` keeping where it is in the world (position, scale, rotation).
void ReparentKeepingWorld(GameObject& child, GameObject& parent) {
  // The world transform is read before SetParent, because afterwards LocalToWorld would go through
  // the new parent.
  const engine::Affine2 world = child.transform().LocalToWorld();
  child.SetParent(&parent);
  const engine::Affine2 local = parent.transform().LocalToWorld().Inverse() * world;
  child.transform().SetLocalPosition({local.tx, local.ty, child.transform().localZ()});
}

void SizeToSprite(Transform& t) {
  Image* image = t.GetComponent<Image>();
  if (image != nullptr && image->sprite() != nullptr) {
    t.SetSizeDelta({image->sprite()->rect.width, image->sprite()->rect.height});
  }
}

}  // namespace

Transform& ImageNumber::CellHome() {
  if (!_cellHome) _cellHome = GetCellHome();
  return *_cellHome;
}

// Searches by name first, so a holder that came with a template is taken over with its cells and
// no second one is made.
Transform* ImageNumber::GetCellHome() {
  for (const auto& child : gameObject().children()) {
    if (child->name() == "CellHome") return &child->transform();
  }
  GameObject* home = GameObject::Create("CellHome");
  ReparentKeepingWorld(*home, gameObject());
  Transform& t = home->transform();
  t.SetSizeDelta({0, 0});
  t.SetLocalScale(engine::Vector3::one());
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalRotation(0);
  return &t;
}

Transform* ImageNumber::FindLabel() const {
  if (_label) return _label.get();
  for (const auto& child : gameObject().children()) {
    // A removed label lingers until the end of the frame.
    if (child->name() == "Label" && !child->destroyRequested()) return &child->transform();
  }
  return nullptr;
}

Transform* ImageNumber::Label() {
  if (!_label) _label = FindLabel();
  return _label.get();
}

// Makes a cell with the current colour, pivot and size. Its place in the row is not set here:
// callers run UpdateCellsPos afterwards.
GameObject* ImageNumber::CrearImageNumCell(Transform& parent, const std::string& name,
                                           engine::SpritePtr sprite) {
  GameObject* cell = GameObject::Create(name);
  Image* image = cell->AddComponent<Image>();
  image->SetRaycastTarget(false);
  image->SetColor(_color);
  ReparentKeepingWorld(*cell, parent.gameObject());
  Transform& t = cell->transform();
  SetCellPivot(t, _alignment);
  image->SetSprite(std::move(sprite));
  t.SetSizeDelta({_width, _height});
  t.SetLocalScale(engine::Vector3::one());
  t.SetLocalRotation(0);
  return cell;
}

// With x pivot 0 a cell's local x is its left edge, whatever the alignment; UpdateCellsPos aligns
// horizontally by moving the whole row.
void ImageNumber::SetCellPivot(Transform& rect, Alignment alignment) const {
  rect.SetPivot({0, VerticalPivot(alignment)});
}

void ImageNumber::UpdateCellsPivot() {
  for (const auto& child : CellHome().gameObject().children()) SetCellPivot(child->transform(), _alignment);
  if (Transform* label = Label()) SetCellPivot(*label, _alignment);
}

void ImageNumber::UpdateCellsColor() {
  for (const auto& child : CellHome().gameObject().children()) {
    if (Image* image = child->GetComponent<Image>()) image->SetColor(_color);
  }
  if (Transform* label = Label()) {
    if (Image* image = label->GetComponent<Image>()) image->SetColor(_color);
  }
}

// Places the cells inside the holder, then shifts holder and label together. With spacing 0, two
// cells 50 wide and a label 30 wide at label spacing 1, total is 100 + 30 + 1 = 131 and the
// centred offset is -65.5. A front label then goes to -65.5 and the holder to -34.5; with the
// label at the end, the holder goes to -65.5 and the label to 35.5.
void ImageNumber::UpdateCellsPos() {
  Transform& home = CellHome();
  const float s = _spacing;
  float row = 0;
  int k = 0;
  for (const auto& child : home.gameObject().children()) {
    // The first hidden cell ends the row, so hidden cells add nothing to the width.
    if (!child->activeSelf()) break;
    const float w = child->transform().rect().width;
    child->transform().SetLocalPosition({k == 0 ? 0 : row + s, 0, child->transform().localZ()});
    row += w + s;
    ++k;
  }
  Transform* label = Label();
  float total = row;
  if (label != nullptr) total += label->rect().width + _labelSpacing;
  const int h = Horizontal(_alignment);
  const float offset = h < 0 ? 0 : (h == 0 ? -total / 2 : -total);
  if (label == nullptr) {
    home.SetLocalPosition({offset, 0, home.localZ()});
    return;
  }
  if (_lablePos == LabelPos::End) {
    home.SetLocalPosition({offset, 0, home.localZ()});
    label->SetLocalPosition({offset + total - label->rect().width, 0, label->localZ()});
  } else {
    label->SetLocalPosition({offset, 0, label->localZ()});
    home.SetLocalPosition({offset + label->rect().width + _labelSpacing, 0, home.localZ()});
  }
}

// Pads to two digits, or to three with _isShowThreeNum: 7 becomes 07 or 007, while 1234 keeps its
// four digits. _num is left alone here; SetContent sets it.
void ImageNumber::ShowNumber(int32_t value) {
  const size_t width = _isShowThreeNum ? 3 : 2;
  std::vector<int> digits;
  if (value == 0) {
    digits.assign(width, 0);
  } else if (value > 0) {
    for (const char c : std::to_string(value)) digits.push_back(c - '0');
    if (digits.size() < width) digits.insert(digits.begin(), width - digits.size(), 0);
  } else {
    // A negative value is drawn as zeros, one fewer than the padding width. Its sign must not
    // reach the loop above, where '-' - '0' = -3 would index outside SpList.
    digits.assign(width - 1, 0);
  }
  tempNumberValue = value;

  Transform& home = CellHome();
  GameObject& holder = home.gameObject();
  for (size_t i = 0; i < digits.size(); ++i) {
    const engine::SpritePtr& sprite = SpList[static_cast<size_t>(digits[i])];
    if (i < holder.childCount()) {
      GameObject* cell = holder.child(i);
      cell->SetActive(true);
      if (Image* image = cell->GetComponent<Image>()) image->SetSprite(sprite);
      // Has to follow SetSprite, because the size is read from the image's new sprite.
      if (_isNativeSize) SizeToSprite(cell->transform());
    } else {
      CrearImageNumCell(home, "cellImg_" + std::to_string(i), sprite);
    }
  }
  // The holder's last child is never hidden here: it keeps what it showed before.
  for (size_t j = digits.size(); j + 1 < holder.childCount(); ++j) holder.child(j)->SetActive(false);
  UpdateCellsPos();
}

void ImageNumber::SetContent(int32_t value) {
  _num = value;
  ShowNumber(value);
}

// Hidden cells are resized too, so they have this width when they are reused. With _isNativeSize
// on, the next ShowNumber gives reused cells their sprite's size again.
void ImageNumber::SetWidth(float value) {
  _width = value;
  for (const auto& child : CellHome().gameObject().children()) {
    child->transform().SetSizeDelta({value, child->transform().sizeDelta().y});
  }
  UpdateCellsPos();
}

void ImageNumber::SetHeight(float value) {
  _height = value;
  for (const auto& child : CellHome().gameObject().children()) {
    child->transform().SetSizeDelta({child->transform().sizeDelta().x, value});
  }
  UpdateCellsPos();
}

// Turning this off resizes nothing: cells keep their sprite sizes until SetWidth or SetHeight
// changes them.
void ImageNumber::SetIsNativeSize(bool value) {
  _isNativeSize = value;
  if (!value) return;
  for (const auto& child : CellHome().gameObject().children()) SizeToSprite(child->transform());
  UpdateCellsPos();
}

void ImageNumber::SetSpacing(float value) {
  _spacing = value;
  UpdateCellsPos();
}

// The vertical part of the alignment lives in the pivots and the horizontal part in the row's
// offset, so both are refreshed.
void ImageNumber::SetAlignment(Alignment value) {
  _alignment = value;
  UpdateCellsPivot();
  UpdateCellsPos();
}

void ImageNumber::SetColor(engine::Color value) {
  _color = value;
  UpdateCellsColor();
}

engine::SpritePtr ImageNumber::LabelSprite() const {
  const Transform* label = FindLabel();  // a template's label counts before any layout
  if (label == nullptr) return nullptr;
  const Image* image = label->GetComponent<Image>();
  return image != nullptr ? image->sprite() : nullptr;
}

void ImageNumber::SetLabelSprite(engine::SpritePtr sprite) {
  Transform* label = Label();
  if (sprite == nullptr) {
    if (label != nullptr) GameObject::Destroy(&label->gameObject());
    // The destroyed label lingers, so the cache is dropped at once; otherwise FindLabel would
    // return it before reaching the destroyRequested test.
    _label.reset();
    return;
  }
  if (label == nullptr) {
    GameObject* made = CrearImageNumCell(CellHome(), "Label", sprite);
    // The label is made inside the holder but must leave it, or it would be counted and reused as
    // a digit cell.
    ReparentKeepingWorld(*made, gameObject());
    made->SetAsFirstSibling();
    _label = &made->transform();
  } else if (Image* image = label->GetComponent<Image>()) {
    image->SetSprite(std::move(sprite));
  }
  UpdateCellsPos();
}

void ImageNumber::SetSideLabelSpacing(float value) {
  _labelSpacing = value;
  UpdateCellsPos();
}

void ImageNumber::RemapReferences(const engine::CloneMap& map) {
  _cellHome = engine::Remap(_cellHome, map);
  _label = engine::Remap(_label, map);
}

}  // namespace bombclear
