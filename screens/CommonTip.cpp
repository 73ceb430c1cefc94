/*
 * Shows a toast through one reused instance: Show spawns it from the tip stack if needed, sets the
 * text, and starts a fade sequence that deactivates the object at its end. The sequence is kept in
 * se so that the next message can stop it.
 */
#include "screens/CommonTip.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "screens/ModTip.h"

namespace bombclear {

void CommonTip::Show(const std::string& text) {
  if (!Ins) {
    if (!ModTip::Ins) {
      engine::Log::Error("CommonTip: no tip stack; the toast \"", text, "\" is not shown");
      return;
    }
    ModTip::Ins->Spawn("UI/CommonTip");  // the instance publishes itself as it wakes
  }
  CommonTip* tip = Ins.get();
  if (tip == nullptr) return;
  tip->gameObject().SetActive(true);
  if (tip->Content) tip->Content->SetText(text);
  // An earlier fade must be stopped first: it would go on driving the same alpha and hide the new
  // text at its own, earlier end.
  if (tip->se) tip->se->Kill();
  tip->se = nullptr;
  if (!tip->CanvasGroup) return;
  engine::CanvasGroup& group = *tip->CanvasGroup;
  group.SetAlpha(0);
  // The sequence lasts 0.2 + 1.2 + 0.6 = 2 seconds, and the component may be destroyed meanwhile,
  // hence the checked Ref.
  engine::Ref<CommonTip> self(tip);
  tip->se = engine::Tweens::NewSequence();
  tip->se->Append(engine::Tweens::Fade(group, 1, 0.2f))
      .AppendInterval(1.2f)
      .Append(engine::Tweens::Fade(group, 0, 0.6f))
      .AppendCallback([self] {
        if (self) self->gameObject().SetActive(false);
      });
}

void CommonTip::RemapReferences(const engine::CloneMap& map) {
  CanvasGroup = engine::Remap(CanvasGroup, map);
  Content = engine::Remap(Content, map);
}

void CommonTip::Register() {
  engine::ComponentRegistry::Register<CommonTip>("CommonTip", [](CommonTip& tip, engine::TemplateFields& f) {
    f.Reference("CanvasGroup",
                [&tip](engine::GameObject* o) { tip.CanvasGroup = o->GetComponent<engine::CanvasGroup>(); });
    f.Reference("Content", [&tip](engine::GameObject* o) { tip.Content = o->GetComponent<engine::Text>(); });
  });
}

}  // namespace bombclear
