/*
 * Registers the screens' component types under string names, many of them with a reader that
 * copies template fields into a new component. Simple types are registered here directly, while
 * larger screens and component groups do it in their own Register functions, called from the same
 * place. Readers that repeat for several types are built by the two function templates. Plain
 * fields are copied as values, and links to other objects go through Reference callbacks.
 */
#include "screens/ScreenComponents.h"

#include <functional>

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/localization/LocalizationComponents.h"
#include "screens/BackKeys.h"
#include "screens/BoardBackdrop.h"
#include "screens/CommonTip.h"
#include "screens/DialogComponents.h"
#include "screens/DifficultyBoard.h"
#include "screens/FullScreen.h"
#include "screens/GameBoard.h"
#include "screens/ImageNumber.h"
#include "screens/ModMenu.h"
#include "screens/ModTip.h"
#include "screens/ScreenFit.h"
#include "screens/TipPanel.h"
#include "screens/UIScroll.h"
#include "screens/UIScrollTrigger.h"
#include "screens/WaitTip.h"
#include "screens/audio/AudioComponents.h"
#include "screens/effects/Black.h"
#include "screens/effects/UIButtonActivate.h"
#include "screens/effects/UIButtonFeedback.h"
#include "screens/effects/UIFadeIn.h"

namespace bombclear {
namespace {

using engine::ComponentRegistry;
using engine::TemplateFields;

// The stack's scene settings; the sorting offset is fixed and not read.
template <typename Stack>
std::function<void(Stack&, TemplateFields&)> StackReader() {
  // Each field's present value is passed as the fallback, so a setting the template leaves out
  // keeps the default of the class.
  return [](Stack& stack, TemplateFields& f) {
    stack.CreateGroupObject = f.Bool("CreateGroupObject", stack.CreateGroupObject);
    stack.CreateCanvasPerObject = f.Bool("CreateCanvasPerObject", stack.CreateCanvasPerObject);
  };
}

// Every pointer-feedback component reads the same fields.
template <typename Feedback>
std::function<void(Feedback&, TemplateFields&)> FeedbackReader() {
  return [](Feedback& feedback, TemplateFields& f) {
    feedback.hover = f.Vec3("hover", feedback.hover);
    feedback.pressed = f.Vec3("pressed", feedback.pressed);
    feedback.duration = f.Float("duration", feedback.duration);
    // The callback keeps a reference to the component, so it has to run while the component is
    // alive. It uses the object without a null test and therefore needs a real one.
    f.Reference("tweenTarget",
                [&feedback](engine::GameObject* o) { feedback.tweenTarget = &o->transform(); });
  };
}

}  // namespace

void RegisterScreenComponents() {
  // Makes repeated calls harmless: the types are registered once, and the flag is set before the
  // work, so a call made from inside it returns at once too.
  static bool registered = false;
  if (registered) return;
  registered = true;
  ComponentRegistry::Register<ModMenu>("ModMenu", StackReader<ModMenu>());
  ComponentRegistry::Register<ModTip>("ModTip", StackReader<ModTip>());
  RegisterAudioComponents();
  PelPlugin::Localization::RegisterLocalizationComponents();
  ScreenFit::Register();
  FullScreen::Register();
  RegisterBackKeys();
  GameBoard::Register();
  DifficultyBoard::Register();
  RegisterDialogComponents();
  TipPanel::Register();
  CommonTip::Register();
  WaitTip::Register();

  ComponentRegistry::Register<BoardBackdrop>("BoardBackdrop", [](BoardBackdrop& backdrop, TemplateFields& f) {
    // Here the fallback is a fixed 16 and not the component's own value, and it goes through
    // SetMargin even when the template has no margin.
    backdrop.SetMargin(f.Float("margin", 16));
    f.Reference("grid", [&backdrop](engine::GameObject* o) { backdrop.SetGrid(&o->transform()); });
  });
  ComponentRegistry::Register<ImageNumber>("ImageNumber", [](ImageNumber& number, TemplateFields& f) {
    const std::vector<std::string> sprites = f.Strings("SpList");
    // The position in the list is the digit, so names must run from 0 to 9. The loop stops at the
    // shorter side: eight names leave the slots for 8 and 9 empty, and names after the tenth are
    // ignored.
    for (size_t d = 0; d < sprites.size() && d < number.SpList.size(); ++d) {
      number.SpList[d] = engine::AtlasLoader::FindSprite(sprites[d]);
    }
    // The template key has no leading underscore, unlike the field. Size, spacing, colour and
    // alignment are not read here and keep the class defaults.
    number._isShowThreeNum = f.Bool("isShowThreeNum", number._isShowThreeNum);
  });
  ComponentRegistry::Register<UIScroll>("UIScroll", [](UIScroll& scroll, TemplateFields& f) {
    scroll.minFactor = f.Float("minFactor", scroll.minFactor);
    scroll.maxFactor = f.Float("maxFactor", scroll.maxFactor);
    scroll.wholeSizeFactor = f.Bool("wholeSizeFactor", scroll.wholeSizeFactor);
    // The scroll keeps the transforms of both objects, not the objects themselves.
    f.Reference("content", [&scroll](engine::GameObject* o) { scroll.content = &o->transform(); });
    f.Reference("viewport", [&scroll](engine::GameObject* o) { scroll.viewport = &o->transform(); });
  });
  ComponentRegistry::Register<UIScrollTrigger>(
      "UIScrollTrigger", [](UIScrollTrigger& trigger, TemplateFields& f) {
        // The template names an object, and the wanted component is then looked up on it. An
        // object without that component leaves the field null, so the right object must be named.
        f.Reference("scaleSlider", [&trigger](engine::GameObject* o) {
          trigger.scaleSlider = o->GetComponent<engine::Slider>();
        });
        f.Reference("sliderValue", [&trigger](engine::GameObject* o) {
          trigger.sliderValue = o->GetComponent<engine::Text>();
        });
        f.Reference("scrollView",
                    [&trigger](engine::GameObject* o) { trigger.scrollView = o->GetComponent<UIScroll>(); });
      });
  // The three feedback types share one reader, so a field added to FeedbackReader has to exist in
  // all of them.
  ComponentRegistry::Register<UIButtonOffset>("UIButtonOffset", FeedbackReader<UIButtonOffset>());
  ComponentRegistry::Register<UIButtonRotation>("UIButtonRotation", FeedbackReader<UIButtonRotation>());
  ComponentRegistry::Register<UIButtonScale>("UIButtonScale", FeedbackReader<UIButtonScale>());
  ComponentRegistry::Register<UIButtonActivate>(
      "UIButtonActivate", [](UIButtonActivate& activate, TemplateFields& f) {
        activate.state = f.Bool("state", activate.state);
        // The object itself is kept, not one of its components.
        f.Reference("target", [&activate](engine::GameObject* o) { activate.target = o; });
      });
  ComponentRegistry::Register<UIFadeIn>("UIFadeIn", [](UIFadeIn& fade, TemplateFields& f) {
    fade.onlyOnResume = f.Bool("onlyOnResume", fade.onlyOnResume);
  });
  // Registered without a reader, so no template fields are copied into it here.
  ComponentRegistry::Register<TweenOnUIShow>("TweenOnUIShow");
  ComponentRegistry::Register<Black>("Black", [](Black& black, TemplateFields& f) {
    f.Reference("CanvasGroup", [&black](engine::GameObject* o) {
      // The field has the same name as its type, which is why the type is written with its
      // namespace.
      black.CanvasGroup = o->GetComponent<engine::CanvasGroup>();
    });
  });
}

}  // namespace bombclear
