#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::testing {

// A component that writes "<tag>.<Hook>" to a shared journal for every lifecycle call it gets, and
// runs an optional action inside a chosen hook (to create or destroy things mid-iteration).
class Recorder : public ComponentOf<Recorder> {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  std::function<void()> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", nullptr); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", nullptr); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* hook, const std::function<void()>& action) {
    journal_->push_back(tag_ + "." + hook);
    if (action) action();
  }

  std::vector<std::string>* journal_;
  std::string tag_;
};

}  // namespace engine::testing
