#include "foundation/net/HttpManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace PelPlugin::Net {

namespace {
engine::Ref<HttpManager>& Instance() {
  static engine::Ref<HttpManager> _ins;
  return _ins;
}
}  // namespace

HttpManager& HttpManager::ins() {
  if (HttpManager* existing = Instance().get()) return *existing;
  engine::GameObject* object = engine::GameObject::Create(std::string(OBJECT_NAME));
  engine::GameObject::DontDestroyOnLoad(object);
  HttpManager* created = object->AddComponent<HttpManager>();
  Instance() = created;  // also done by Awake, unless the object could not wake
  return *created;
}

void HttpManager::Awake() {
  Instance() = this;
}

void HttpManager::OnDestroy() {
  if (Instance().get() == this) Instance().reset();
}

void HttpManager::Post(const std::string& url, const engine::WebForm& form, OnHttpResponse onResponse,
                       OnProgress onProgress, float timeOut) {
  ins().Add(engine::WebRequest::Post(url, form), std::move(onResponse), std::move(onProgress), timeOut);
}

void HttpManager::SimplePost(const std::string& url, const engine::WebForm& form, OnHttpResponse onResponse,
                             OnProgress onProgress) {
  Post(url, form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, float TimeOut,
                      std::size_t maxBodyBytes) {
  ins().Add(engine::WebRequest::Get(url, {.maxBodyBytes = maxBodyBytes}), std::move(onResponse),
            std::move(onProgress), TimeOut);
}

void HttpManager::SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress) {
  Get(url, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Add(std::shared_ptr<engine::WebRequest> www, OnHttpResponse onResponse,
                      OnProgress onProgress, float timeOut) {
  HttpRequest request;
  request.www = std::move(www);
  request.onDone = std::move(onResponse);
  request.onProgress = std::move(onProgress);
  request.AddTime = engine::Time::realtimeSinceStartup();
  request.TimeOut = timeOut;
  _reqests.push_back(std::move(request));
}

void HttpManager::Update() {
  const float now = engine::Time::realtimeSinceStartup();
  // Requests started by a callback of this pass wait for the next frame: only those pending when
  // the pass began are looked at. A removed request does not advance the index, so the one that
  // moved into its place is looked at in the same pass.
  std::size_t remaining = _reqests.size();
  std::size_t i = 0;
  while (remaining > 0 && i < _reqests.size()) {
    --remaining;
    if (_reqests[i].www->isDone()) {
      HttpRequest done = std::move(_reqests[i]);
      _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
      const std::string& error = done.www->error();
      done.CallOnDone(error.empty() ? std::nullopt : std::optional<std::string>(error));
      done.CallOnProgress();
    } else if (_reqests[i].TimeOut > 0 && now - _reqests[i].AddTime >= _reqests[i].TimeOut) {
      HttpRequest timedOut = std::move(_reqests[i]);
      _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
      // The transfer is not aborted: it keeps itself alive until it ends, and nobody hears of it.
      timedOut.www->SetOnDone([keep = timedOut.www](engine::WebRequest&) {});
      timedOut.CallOnDone(std::string(TIMEOUT_ERROR));
      timedOut.CallOnProgress();
    } else {
      _reqests[i].CallOnProgress();
      ++i;
    }
  }
}

}  // namespace PelPlugin::Net
