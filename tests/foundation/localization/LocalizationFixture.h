#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "foundation/localization/LResources.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedDict.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace l10n_test {

// Each case starts from a fresh engine with no language, no texts, and packaged content and data
// directories of its own (fresh temporary ones), and leaves the language and texts that way.
class LocalizationFixture : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    savedContent_ = engine::Resources::ContentDirectory();
    engine::Resources::Clear();
    engine::AtlasLoader::Clear();
    engine::TemplateLoader::Install();
    engine::Resources::SetContentDirectory(content_.Path());
    engine::DataDirectory::Set(data_.Path());
    log_.emplace();  // after the engine reset, which drops log sinks
    ResetLanguage();
  }
  void TearDown() override {
    ResetLanguage();
    log_.reset();
    EngineFixture::TearDown();  // destroys the asset loader with the persistent scene
    engine::Resources::Clear();
    engine::AtlasLoader::Clear();
    engine::Resources::SetContentDirectory(savedContent_);
  }

  static void ResetLanguage() {
    PelPlugin::Localization::Localization::SetLanguage(PelPlugin::Localization::LanguageEnum::unkonwn);
    LocalizedDict::Ins().UnLoad();
  }

  // Writes `text` to <content>/<relative>, creating folders.
  void Write(const std::filesystem::path& relative, const std::string& text) {
    const std::filesystem::path file = content_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  support::TempDir content_{"l10n-content"};
  support::TempDir data_{"l10n-data"};
  std::filesystem::path savedContent_;
  std::optional<engine::LogCapture> log_;
};

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace l10n_test
