#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "screens/ui/UIBehaviour.h"
#include "screens/ui/UIStack.h"
#include "tests/support/EngineFixture.h"

namespace PelUI::test {

using Journal = std::vector<std::string>;

// A screen component that writes "<tag>.<notification>" to a shared journal for the engine's wake
// step and every pool and stack notification it gets.
class RecordingScreen : public engine::ComponentOf<RecordingScreen, UIBehaviour> {
 public:
  RecordingScreen(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  const std::string& tag() const { return tag_; }

  void OnUISpawned() override { Note("Spawned"); }
  void OnUIDespawn() override { Note("Despawn"); }
  void OnUIShow(const UIArgs& /*args*/) override { Note("Show"); }
  void OnUIClose() override { Note("Close"); }
  void OnUIPause(bool cover) override { Note(cover ? "Pause(cover)" : "Pause(overlay)"); }
  void OnUIResume(bool fromCover) override { Note(fromCover ? "Resume(cover)" : "Resume(overlay)"); }

 protected:
  void Awake() override { Note("Awake"); }

 private:
  void Note(const char* what) { journal_->push_back(tag_ + "." + what); }

  Journal* journal_;
  std::string tag_;
};

class TestStack : public engine::ComponentOf<TestStack, UIStack> {};

// A stack on an object with a canvas, and templates made in code, one per tag, each carrying a
// RecordingScreen with that tag (the template's name is the tag too).
class StackFixture : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    stackObject = engine::GameObject::Create("Stack");
    canvas = stackObject->AddComponent<engine::Canvas>();
    stack = stackObject->AddComponent<TestStack>();
  }

  engine::GameObject* Template(const std::string& tag) {
    std::shared_ptr<engine::GameObject>& templ = templates_[tag];
    if (templ == nullptr) {
      templ = engine::GameObject::CreateDetached(tag);
      templ->AddComponent<RecordingScreen>(&journal, tag);
    }
    return templ.get();
  }
  // "A B" → the templates of A and B, in that order.
  std::vector<engine::GameObject*> Templates(const std::string& tags) {
    std::vector<engine::GameObject*> out;
    std::istringstream words(tags);
    for (std::string tag; words >> tag;) out.push_back(Template(tag));
    return out;
  }

  // The stack as text: pages bottom first separated by " | ", groups by " / ", each instance as
  // its tag with + when active and - when not ("x" when destroyed).
  std::string Layout() const {
    std::string out;
    for (const UIPage& page : stack->Pages()) {
      if (!out.empty()) out += " | ";
      std::string groups;
      for (const auto& group : page.Groups) {
        if (!groups.empty()) groups += " / ";
        std::string items;
        for (const UIItem& item : group->Items) {
          if (!items.empty()) items += " ";
          const engine::GameObject* instance = item.Instance.get();
          if (instance == nullptr) {
            items += "x";
            continue;
          }
          const auto* screen = instance->GetComponent<RecordingScreen>();
          items +=
              (screen != nullptr ? screen->tag() : instance->name()) + (instance->activeSelf() ? "+" : "-");
        }
        groups += items;
      }
      out += groups;
    }
    return out;
  }

  Journal journal;
  engine::GameObject* stackObject = nullptr;
  engine::Canvas* canvas = nullptr;
  TestStack* stack = nullptr;

 private:
  std::map<std::string, std::shared_ptr<engine::GameObject>> templates_;
};

}  // namespace PelUI::test
