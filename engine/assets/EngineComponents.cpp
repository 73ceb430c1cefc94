// The engine's own component types as templates name them.
#include "engine/assets/AtlasLoader.h"
#include "engine/assets/AudioComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace engine {

void ComponentRegistry::RegisterEngineTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAudioComponents();

  Register<Image>("Image", [](Image& image, TemplateFields& f) {
    if (f.Has("sprite")) {
      const std::string name = f.String("sprite");
      SpritePtr sprite = AtlasLoader::FindSprite(name);
      if (sprite == nullptr) Log::Error("template ", f.templatePath(), ": no sprite \"", name, "\"");
      image.SetSprite(std::move(sprite));
    }
    image.SetColor(f.Colour("color", image.color()));
    image.SetRaycastTarget(f.Bool("raycastTarget", image.raycastTarget()));
  });
  Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& grid, TemplateFields& f) {
    grid.SetCellSize(f.Vec2("cellSize", grid.cellSize()));
    grid.SetSpacing(f.Vec2("spacing", grid.spacing()));
  });
}

}  // namespace engine
