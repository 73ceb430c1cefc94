#include "foundation/update/ResManager.h"

#include <system_error>

#include "engine/assets/DataDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace PelPlugin::Update {

namespace {
engine::Ref<ResManager>& Instance() {
  static engine::Ref<ResManager> instance;
  return instance;
}
}  // namespace

ResManager& ResManager::Ins() {
  if (ResManager* existing = Instance().get()) return *existing;
  engine::GameObject* object = engine::GameObject::Create(std::string(OBJECT_NAME));
  engine::GameObject::DontDestroyOnLoad(object);
  ResManager* created = object->AddComponent<ResManager>();
  Instance() = created;
  created->ReadDownloadDir();
  return *created;
}

std::filesystem::path ResManager::FullDownloadDir() const {
  std::filesystem::path dir = engine::DataDirectory::Get();
  dir += std::string(DOWNLOAD_DIR_NAME);
  return dir;
}

void ResManager::ReadDownloadDir() {
  downloadedFiles_.clear();
  const std::filesystem::path dir = FullDownloadDir();
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    std::filesystem::create_directories(dir, error);
    if (error) engine::Log::Error("[ResManager] cannot create ", dir.string(), ": ", error.message());
    return;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (entry.is_regular_file(error)) downloadedFiles_[entry.path().filename().string()] = entry.path();
  }
}

}  // namespace PelPlugin::Update
