#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "foundation/net/HttpRequest.h"

namespace PelPlugin::Net {

// Web requests with a timeout and a progress report. One persistent engine object,
// "HttpManager(Auto)", made on first use and kept across scene loads, looks at every pending
// request once per frame in start order: a finished request reports its outcome, one pending for
// longer than its timeout reports TIMEOUT_ERROR (its transfer runs on unobserved), and each of them
// reports its progress, also one last time in the frame it ends. Nothing is reported before the
// frame after the start. Main thread only.
//
// It sits in the foundation layer rather than with the client because the update manager, a
// foundation service, downloads through it, and layers depend only downward.
class HttpManager final : public engine::ComponentOf<HttpManager> {
 public:
  static constexpr const char* TIMEOUT_ERROR = "TimeOut";
  static constexpr float DEFAUT_TIMEOUT = 20.0f;
  static constexpr std::string_view OBJECT_NAME = "HttpManager(Auto)";

  // The instance, created on first use.
  static HttpManager& ins();

  // A form POST (application/x-www-form-urlencoded) given up after `timeOut` seconds (0 or less:
  // never). Callbacks may be empty.
  static void Post(const std::string& url, const engine::WebForm& form, OnHttpResponse onResponse,
                   OnProgress onProgress, float timeOut);
  static void SimplePost(const std::string& url, const engine::WebForm& form, OnHttpResponse onResponse,
                         OnProgress onProgress);
  // A GET; the response body may be at most `maxBodyBytes` long (larger: a failure saying so).
  static void Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, float TimeOut,
                  std::size_t maxBodyBytes = engine::WebRequestOptions::kDefaultMaxBodyBytes);
  static void SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress);

  // How many requests are pending.
  std::size_t PendingCount() const { return _reqests.size(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Add(std::shared_ptr<engine::WebRequest> www, OnHttpResponse onResponse, OnProgress onProgress,
           float timeOut);

  std::vector<HttpRequest> _reqests;
};

}  // namespace PelPlugin::Net
