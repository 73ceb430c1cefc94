// The engine's own component types as templates name them.
#include "engine/assets/AtlasLoader.h"
#include "engine/assets/AudioComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/InteractiveComponents.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Enumerations are written by name; an unknown name keeps the default and says so.
template <typename E, size_t N>
E Named(TemplateFields& f, const char* key, const char* const (&names)[N], E def) {
  if (!f.Has(key)) return def;
  const std::string value = f.String(key);
  // The position of the matching name is cast to the enumerator, so an array must list its names
  // in the order of E's values, counted from 0. In {"Simple", "Sliced"} the value "Sliced" gives
  // 1. Case counts: "sliced" matches nothing, is logged and yields the default.
  for (size_t i = 0; i < N; ++i) {
    if (value == names[i]) return static_cast<E>(i);
  }
  Log::Error("template ", f.templatePath(), ": ", key, " \"", value, "\" is none of its names");
  return def;
}

// Row by row from the top, each from left to right, so the index is row * 3 + column: "LowerLeft"
// is 2 * 3 + 0 = 6. Named casts this index, so the order can't be changed alone.
constexpr const char* kAnchors[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// The part shared by Image, RawImage and Text. The current value serves as the default, so an
// absent field leaves the graphic unchanged.
void ReadGraphic(Graphic& graphic, TemplateFields& f) {
  graphic.SetColor(f.Colour("color", graphic.color()));
  graphic.SetRaycastTarget(f.Bool("raycastTarget", graphic.raycastTarget()));
}

// The readers pass the component's own current values as defaults, so what a field means when left
// out is decided by the component class, not repeated here.
void RegisterUiTypes() {
  ComponentRegistry::Register<Canvas>("Canvas", [](Canvas& canvas, TemplateFields& f) {
    canvas.SetSortingLayer(f.Int("sortingLayer", canvas.sortingLayer()));
    canvas.SetSortingOrder(f.Int("sortingOrder", canvas.sortingOrder()));
    canvas.SetOverrideSorting(f.Bool("overrideSorting", canvas.overrideSorting()));
  });
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& scaler, TemplateFields& f) {
    // The names follow the order of the scaler's mode values; a new mode needs its name at the
    // matching place.
    constexpr const char* kModes[] = {"Expand", "MatchWidthOrHeight", "ConstantPixelSize"};
    scaler.SetMode(Named(f, "mode", kModes, scaler.mode()));
    scaler.SetReferenceResolution(f.Vec2("referenceResolution", scaler.referenceResolution()));
    scaler.SetMatchWidthOrHeight(f.Float("matchWidthOrHeight", scaler.matchWidthOrHeight()));
    scaler.SetConstantScaleFactor(f.Float("scaleFactor", scaler.constantScaleFactor()));
  });
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& group, TemplateFields& f) {
    group.SetAlpha(f.Float("alpha", group.alpha()));
    group.SetInteractable(f.Bool("interactable", group.interactable()));
    group.SetBlocksRaycasts(f.Bool("blocksRaycasts", group.blocksRaycasts()));
    group.SetIgnoreParentGroups(f.Bool("ignoreParentGroups", group.ignoreParentGroups()));
  });
  ComponentRegistry::Register<Image>("Image", [](Image& image, TemplateFields& f) {
    // Without the field the image keeps the sprite it has. A name that isn't found is logged, and
    // the image is given a null sprite while its other fields are still read.
    if (f.Has("sprite")) {
      const std::string name = f.String("sprite");
      SpritePtr sprite = AtlasLoader::FindSprite(name);
      if (sprite == nullptr) Log::Error("template ", f.templatePath(), ": no sprite \"", name, "\"");
      image.SetSprite(std::move(sprite));
    }
    ReadGraphic(image, f);
    constexpr const char* kTypes[] = {"Simple", "Sliced"};
    image.SetType(Named(f, "imageType", kTypes, image.type()));
    image.SetPreserveAspect(f.Bool("preserveAspect", image.preserveAspect()));
    image.SetFillCenter(f.Bool("fillCenter", image.fillCenter()));
  });
  ComponentRegistry::Register<RawImage>("RawImage", [](RawImage& image, TemplateFields& f) {
    ReadGraphic(image, f);
    if (f.Has("texture")) {
      // A picture file of the content directory.
      std::string error;
      // A failed load fills in the error text and gives null, which is then set as the texture;
      // the template goes on loading.
      auto texture = TextureFiles::Load(Resources::ContentPicture(f.String("texture")), &error);
      if (texture == nullptr) Log::Error("template ", f.templatePath(), ": ", error);
      image.SetTexture(std::move(texture));
    }
    // The rectangle is read first and split in two, so a template may give only one half. If it
    // starts as (0, 0, 1, 1), a lone "uvSize" of [2, 1] makes it (0, 0, 2, 1).
    const Rect uv = image.uvRect();
    const Vector2 offset = f.Vec2("uvOffset", {uv.x, uv.y});
    const Vector2 size = f.Vec2("uvSize", {uv.width, uv.height});
    image.SetUvRect({offset.x, offset.y, size.x, size.y});
  });
  ComponentRegistry::Register<Text>("Text", [](Text& text, TemplateFields& f) {
    ReadGraphic(text, f);
    text.SetText(f.String("text", text.text()));
    text.SetFontSize(f.Int("fontSize", text.fontSize()));
    // Uses the shared anchor names, while overflow and style have short lists of their own beside
    // their use.
    text.SetAlignment(Named(f, "alignment", kAnchors, text.alignment()));
    constexpr const char* kOverflows[] = {"Wrap", "Overflow"};
    text.SetHorizontalOverflow(Named(f, "horizontalOverflow", kOverflows, text.horizontalOverflow()));
    text.SetLineSpacing(f.Float("lineSpacing", text.lineSpacing()));
    constexpr const char* kStyles[] = {"Normal", "Bold"};
    text.SetFontStyle(Named(f, "fontStyle", kStyles, text.fontStyle()));
  });
}

}  // namespace

void ComponentRegistry::RegisterEngineTypes() {
  // Later calls return at once. Repeating the registration would overwrite an engine type that had
  // been replaced under the same name in the meantime.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAudioComponents();
  RegisterInteractiveComponents();

  RegisterUiTypes();
  // The unqualified Register is the class's own template overload; its factory makes a
  // GridLayoutGroup and its reader receives it already cast.
  Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& grid, TemplateFields& f) {
    grid.SetCellSize(f.Vec2("cellSize", grid.cellSize()));
    grid.SetSpacing(f.Vec2("spacing", grid.spacing()));
  });
}

}  // namespace engine
