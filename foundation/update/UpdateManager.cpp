#include "foundation/update/UpdateManager.h"

#include <system_error>
#include <utility>
#include <vector>

#include "engine/assets/DataDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/WebForm.h"
#include "foundation/json/JToken.h"
#include "foundation/json/JsonException.h"
#include "foundation/net/HttpManager.h"
#include "foundation/storage/DESFileUtil.h"
#include "foundation/storage/ReplaceFile.h"
#include "foundation/update/PatchFileName.h"
#include "foundation/update/ResManager.h"
#include "foundation/update/UResources.h"

namespace PelPlugin::Update {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JToken;
using Net::HttpManager;

namespace {

engine::Ref<UpdateManager>& Instance() {
  static engine::Ref<UpdateManager> instance;
  return instance;
}

// Requests of the update manager wait as long as the server takes.
constexpr float kNoTimeout = -1;
// A patch file is held in memory until it is written; bundles are far larger than other answers.
constexpr std::size_t kMaxPatchBytes = std::size_t{512} << 20;

}  // namespace

// The work of one GotoPatchUpdate: the files to fetch or delete, one after the other.
struct UpdateManager::DownloadChain {
  PatchMap work;
  PatchIndex newIndex;  // the offer being installed, as it was when the download began
  std::size_t next = 0;
};

UpdateManager& UpdateManager::Ins() {
  if (UpdateManager* existing = Instance().get()) return *existing;
  engine::GameObject* object = engine::GameObject::Create(std::string(OBJECT_NAME));
  engine::GameObject::DontDestroyOnLoad(object);
  UpdateManager* created = object->AddComponent<UpdateManager>();
  Instance() = created;
  return *created;
}

void UpdateManager::Awake() {
  Instance() = this;
}

void UpdateManager::OnDestroy() {
  if (Instance().get() == this) Instance().reset();
}

std::filesystem::path UpdateManager::Full_Index_File_Path() {
  std::filesystem::path path = ResManager::Ins().FullDownloadDir();
  path += std::string(INDEX_FILE_NAME);
  return path;
}

void UpdateManager::Init(std::int32_t versionCode) {
  VersionCode = versionCode;
  RemovePartialFiles();
  const std::optional<std::filesystem::path> file = UResources::ReqFile(INDEX_FILE_NAME);
  if (!file) {
    _patchIndexLocal = PatchIndex();
    return;
  }

  std::optional<PatchIndex> loaded;
  if (const std::optional<std::string> text = Security::DESFileUtil::DefaultRead(*file)) {
    try {
      if (JObjectRef object = JObject::Parse(*text)) loaded.emplace(versionCode, *object);
    } catch (const Data::Json::JsonException&) {
      // reported below, like any unreadable index
    }
  }
  if (!loaded) engine::Log::Error("[UpdateManager] the patch index cannot be read; discarding the downloads");

  if (!loaded || loaded->Version != VersionCode) {
    // Downloads made for another version (or of unknown state) must not shadow this package.
    ResManager& res = ResManager::Ins();
    res.ReadDownloadDir();  // every file, also one a loader set aside as broken
    for (const auto& [name, path] : res.DownloadedFiles()) {
      std::error_code error;
      std::filesystem::remove(path, error);
      if (error) engine::Log::Error("[UpdateManager] cannot delete ", path.string(), ": ", error.message());
    }
    res.ReadDownloadDir();
    _patchIndexLocal = PatchIndex();
    return;
  }
  _patchIndexLocal = std::move(loaded);
}

// Temporary files of writes that a killed process never finished; the old files they were meant to
// replace are still in place.
void UpdateManager::RemovePartialFiles() {
  if (engine::DataDirectory::Get().empty()) return;  // no data directory, no downloads
  std::error_code error;
  const std::filesystem::path dir = ResManager::Ins().FullDownloadDir();
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir.parent_path(), error))) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (Security::IsPartialFileName(entry.path().filename().string()))
      std::filesystem::remove(entry.path(), error);
  }
}

std::int32_t UpdateManager::PatchVersionCode() const {
  return _patchIndexLocal ? _patchIndexLocal->PatchVersion : -1;
}

void UpdateManager::CheckUpdate(std::string url, JObjectRef customData, IUpdateListener* listener) {
  CheckUpdateUrl = std::move(url);
  CustomData = std::move(customData);
  Listener = listener;
  CheckUpdate();
}

void UpdateManager::CheckUpdate() {
  Init(VersionCode);

  JObjectRef request = Data::Json::Make<JObject>();
  request->Add("version", JToken::From(VersionCode));
  request->Add("patchVersion", JToken::From(_patchIndexLocal->PatchVersion));
  if (CustomData) {
    for (const auto& member : CustomData->Members()) request->Set(member.key, member.value);
  }
  engine::WebForm form;
  form.AddField("P", request->ToString());

  engine::Ref<UpdateManager> self(this);
  HttpManager::Post(
      CheckUpdateUrl, form,
      [self](const std::optional<std::string>& error, engine::WebRequest& www) {
        if (UpdateManager* manager = self.get()) manager->OnCheckAnswer(error, www.text());
      },
      nullptr, kNoTimeout);
}

void UpdateManager::OnCheckAnswer(const std::optional<std::string>& error, const std::string& response) {
  if (error && !error->empty()) {
    Tell([&](IUpdateListener& l) { l.OnError(*error); });
    return;
  }
  JObjectRef root;
  try {
    root = JObject::Parse(response);
  } catch (const Data::Json::JsonException& e) {
    Tell([&](IUpdateListener& l) {
      l.OnError(std::string("the update answer is not a JSON object: ") + e.what());
    });
    return;
  }
  if (!root) {
    Tell([](IUpdateListener& l) { l.OnError("the update answer is not a JSON object"); });
    return;
  }
  if (const auto serverError = (*root)["E"]; serverError->IsString()) {
    Tell([&](IUpdateListener& l) { l.OnError(serverError->OptString()); });
    return;
  }

  const JObjectRef p = (*root)["P"]->OptObject();
  _updateType = static_cast<UpdateType>((*p)["Type"]->OptInt(0));
  switch (_updateType) {
    case UpdateType::Patch:
      _patchIndexNew.emplace(VersionCode, *p);
      Tell([&](IUpdateListener& l) {
        l.OnFindPatchUpdate(_patchIndexNew->PatchInfo.value_or(std::string()),
                            _patchIndexNew->TotalPatchSize);
      });
      break;
    case UpdateType::MainPak:
      _mainPakIndexFromServer.emplace(VersionCode, *p);
      Tell([&](IUpdateListener& l) { l.OnFindMainUpdate(_mainPakIndexFromServer->Info); });
      break;
    case UpdateType::NoUpdate:
      _patchIndexNew.emplace(VersionCode, *p);
      Tell([](IUpdateListener& l) { l.OnVerifyStart(); });
      if (Verify()) {
        Tell([](IUpdateListener& l) { l.OnVerifySuccess(); });
        Tell([](IUpdateListener& l) { l.OnPassUpdate(); });
      } else {
        Tell([](IUpdateListener& l) { l.OnVerifyFail(); });
      }
      break;
    default:
      break;
  }
}

bool UpdateManager::Verify() {
  PatchMap failed = _patchIndexLocal->VerifyPatches();
  if (failed.empty()) return true;
  _patchIndexNew->SetNewPatches(std::move(failed));
  Tell([&](IUpdateListener& l) {
    l.OnFindPatchUpdate(_patchIndexNew->PatchInfo.value_or(std::string()), _patchIndexNew->TotalPatchSize);
  });
  return false;
}

void UpdateManager::GotoPatchUpdate() {
  if (!_patchIndexNew || !_patchIndexLocal) return;
  if (downloading_) {
    engine::Log::Error("[UpdateManager] a patch download is already running");
    return;
  }
  auto chain = std::make_shared<DownloadChain>();
  chain->work = _updateType == UpdateType::NoUpdate
                    ? _patchIndexNew->Patches
                    : PatchIndex::FilterUpdatePatch(*_patchIndexLocal, *_patchIndexNew);
  chain->newIndex = *_patchIndexNew;
  // The files about to be installed belong to this version code from the first one on: an index
  // written part way (a first install still has the empty index's -1) must not read as another
  // version's, which Init would discard with every finished file. The patch set number still
  // advances only at the end, so an interrupted chain is offered again and fetches what is left.
  _patchIndexLocal->Version = VersionCode;
  downloading_ = true;
  RunChain(chain);
}

void UpdateManager::RunChain(const std::shared_ptr<DownloadChain>& chain) {
  const auto total = static_cast<std::int32_t>(chain->work.size());
  while (chain->next < chain->work.size()) {
    // Named copies rather than structured bindings: the download's callbacks capture them.
    const auto& entry = chain->work[chain->next++];
    const std::string name = entry.first;
    const Patch patch = entry.second;
    const auto counter = static_cast<std::int32_t>(chain->next);

    // The name becomes a path in the download directory: it must stay a plain file name there.
    if (!IsSafePatchFileName(name)) {
      FailChain("refused patch file name \"" + name + "\": not a plain file name");
      return;
    }

    if (patch.NeedDelete()) {
      if (const auto file = UResources::ReqFile(name)) {
        std::error_code error;
        std::filesystem::remove(*file, error);
        if (error) {
          FailChain("cannot delete " + file->string() + ": " + error.message());
          return;
        }
      }
      Tell([&](IUpdateListener& l) { l.OnPatchDownloadProgress(name, 1.0f, counter, total); });
      _patchIndexLocal->UpdatePatch(name, patch);
      if (!_patchIndexLocal->WriteToFile()) {
        FailChain("cannot write the patch index");
        return;
      }
      continue;
    }

    // HttpManager reports a request's last progress after its completion, by which time the chain
    // has moved on; the step reports its own 1.0 before it goes on and ignores what comes later.
    auto stepDone = std::make_shared<bool>(false);
    engine::Ref<UpdateManager> self(this);
    HttpManager::Get(
        chain->newIndex.PatchUrl(name, patch),
        [self, chain, name, patch, counter, total, stepDone](const std::optional<std::string>& error,
                                                             engine::WebRequest& www) {
          *stepDone = true;
          UpdateManager* manager = self.get();
          if (manager == nullptr) return;
          if (error) {
            manager->FailChain(*error);
            return;
          }
          std::error_code dirError;
          const std::filesystem::path dir = ResManager::Ins().FullDownloadDir();
          std::filesystem::create_directories(dir, dirError);
          const std::filesystem::path target = dir / name;
          // Replaced whole: until the new file is complete, the old one stays in use.
          std::string writeError;
          if (!Security::ReplaceFile(target, www.bytes(), &writeError)) {
            manager->FailChain(writeError);
            return;
          }
          manager->_patchIndexLocal->UpdatePatch(name, patch);
          if (!manager->_patchIndexLocal->WriteToFile()) {
            manager->FailChain("cannot write the patch index");
            return;
          }
          manager->Tell([&](IUpdateListener& l) { l.OnPatchDownloadProgress(name, 1.0f, counter, total); });
          manager->RunChain(chain);
        },
        [self, name, counter, total, stepDone](float progress) {
          UpdateManager* manager = self.get();
          if (manager == nullptr || *stepDone) return;
          manager->Tell(
              [&](IUpdateListener& l) { l.OnPatchDownloadProgress(name, progress, counter, total); });
        },
        kNoTimeout, kMaxPatchBytes);
    return;
  }

  // Every file is in place: the patch set number advances only now.
  downloading_ = false;
  _patchIndexLocal->Version = VersionCode;
  _patchIndexLocal->PatchVersion = chain->newIndex.PatchVersion;
  if (!_patchIndexLocal->WriteToFile()) {
    FailChain("cannot write the patch index");
    return;
  }
  ResManager::Ins().ReadDownloadDir();
  Tell([](IUpdateListener& l) { l.OnPatchDownloadFinish(); });
  CheckUpdate();
}

void UpdateManager::FailChain(const std::string& error) {
  downloading_ = false;
  // The files finished so far are installed and listed; let the loaders see them.
  ResManager::Ins().ReadDownloadDir();
  Tell([&](IUpdateListener& l) { l.OnPatchDownloadFail(error); });
}

void UpdateManager::GoToMainUpdate() {
  if (!_mainPakIndexFromServer) return;
  engine::UrlOpener::Open(_mainPakIndexFromServer->URL);
}

}  // namespace PelPlugin::Update
