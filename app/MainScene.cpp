/*
 * Builds the scene in code, parents before children, and returns the board controller wired to it.
 * The canvas holds the background and a content box, and the box holds the panel and the grid. The
 * controller stands outside the canvas and reaches the grid and the box through the two transforms
 * it is given.
 */
#include "app/MainScene.h"

#include <string>

#include "app/BoardBackdrop.h"
#include "board/BombClearManager.h"
#include "board/GridPool.h"
#include "engine/assets/AtlasLoader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace bombclear::app {
namespace {

using engine::GameObject;

engine::Image* AddImage(GameObject* object, const std::string& sprite, engine::Image::Type type) {
  auto* image = object->AddComponent<engine::Image>();
  image->SetSprite(engine::AtlasLoader::FindSprite(sprite));
  image->SetType(type);
  return image;
}

// Anchors on the parent's opposite corners with no size of its own added make the object exactly
// as large as its parent: 1080 x 1920 in a parent of that size, and it follows when the parent
// changes.
void Stretch(GameObject* object) {
  object->transform().SetAnchors({0, 0}, {1, 1});
  object->transform().SetSizeDelta({0, 0});
}

}  // namespace

BombClearManager* BuildMainScene() {
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject::Create("GridPool")->AddComponent<GridPool>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::GraphicRaycaster>();

  GameObject* background = GameObject::Create("Background", canvas);
  Stretch(background);
  // The picture covers the whole canvas, so it is kept out of raycasts and takes no pointer input
  // itself.
  AddImage(background, "UI/w_screen_bg", engine::Image::Type::Simple)->SetRaycastTarget(false);

  // The board at the design width; the panel frames the grid whatever size a round gives it.
  GameObject* content = GameObject::Create("Content", canvas);
  content->transform().SetSizeDelta({1000, 1400});
  GameObject* panel = GameObject::Create("BoardBg", content);
  AddImage(panel, "UI/w_board_bg", engine::Image::Type::Sliced)->SetRaycastTarget(false);
  GameObject* grid = GameObject::Create("Grid", content);
  grid->transform().SetSizeDelta({1000, 100});
  grid->AddComponent<engine::GridLayoutGroup>();
  // Added only now because the backdrop needs the grid's transform, while the panel itself is
  // created before the grid to come earlier among the siblings and lie behind the cells.
  panel->AddComponent<BoardBackdrop>()->SetGrid(&grid->transform());

  auto* board = GameObject::Create("BombClearManager")->AddComponent<BombClearManager>();
  board->parent = &grid->transform();
  board->contentTransform = &content->transform();
  return board;
}

}  // namespace bombclear::app
