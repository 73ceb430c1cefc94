/*
 * Answers a component's questions through its owning object and passes changes of the enabled flag
 * on to the lifecycle.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/PictureChanges.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  PictureChanges::Mark();  // a graphic, canvas or group that is switched draws differently
  // The flag is already stored here, so isActiveAndEnabled gives the new answer during the sync.
  if (gameObject_ != nullptr) Lifecycle::Sync(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

}  // namespace engine
