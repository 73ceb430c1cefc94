/*
 * Carries one HTTP request from its options to a finished result through a libcurl easy handle.
 * Get and Post build the object and call Start, which sets up the handle and gives it to
 * WebRequests; the callbacks then fill in body, status line and progress while the pump runs.
 * Complete, or FailToStart when setup fails, records the outcome, frees the handle and queues the
 * request, and Deliver later calls the completion callback. The pump and libcurl hold raw pointers
 * to the object, so the destructor withdraws them.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "engine/net/WebRequests.h"

namespace engine {

namespace {
constexpr long kMaxRedirects = 10;
// Addresses come from servers and configuration files; nothing but the web is reachable through them.
constexpr const char* kAllowedProtocols = "http,https";
// What a request that began over TLS may be redirected to: a redirect to plain http would send its
// next request, and take its answer, in the clear.
constexpr const char* kSecureProtocols = "https";

bool IsHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https:";
  return url.size() >= kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char want, char got) {
           return want == std::tolower(static_cast<unsigned char>(got));
         });
}
}  // namespace

struct WebRequest::Callbacks {
  static std::size_t Body(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t bytes = size * count;
    auto* request = static_cast<WebRequest*>(self);
    // body_ never grows past the limit, so the subtraction cannot wrap, while adding the sizes
    // could. With a limit of 100 and 90 bytes held, 10 more fit and 11 end the transfer.
    if (bytes > request->options_.maxBodyBytes - request->body_.size()) {
      request->bodyTooLarge_ = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    // An exception must not unwind through libcurl's C frames, so a failed allocation becomes an
    // error return.
    try {
      request->body_.append(data, bytes);
    } catch (...) {
      return 0;  // libcurl ends the transfer with a write error
    }
    return bytes;
  }

  // Keeps the latest status line: after redirects and interim answers, that of the final answer.
  static std::size_t Header(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
      // Without a reason phrase, "HTTP/1.1 404 \r\n" is cut down to "HTTP/1.1 404".
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
      }
      try {
        static_cast<WebRequest*>(self)->statusLine_.assign(line);
      } catch (...) {
        return 0;
      }
    }
    return bytes;
  }

  static int Progress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                      curl_off_t uploaded) {
    auto* request = static_cast<WebRequest*>(self);
    request->downloadTotal_ = downloadTotal;
    request->downloaded_ = downloaded;
    request->uploadTotal_ = uploadTotal;
    request->uploaded_ = uploaded;
    return 0;
  }
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  auto request = std::make_shared<WebRequest>(Token{}, Method::Get, std::move(url), std::string(), options);
  request->Start();
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form,
                                             WebRequestOptions options) {
  auto request = std::make_shared<WebRequest>(Token{}, Method::Post, std::move(url), form.Encode(), options);
  request->Start();
  return request;
}

WebRequest::WebRequest(Token, Method method, std::string url, std::string body, WebRequestOptions options)
    : method_(method), url_(std::move(url)), requestBody_(std::move(body)), options_(options) {}

WebRequest::~WebRequest() {
  WebRequests::CancelDelivery(*this);
  ReleaseTransfer();
}

void WebRequest::Start() {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    FailToStart("libcurl could not create a transfer");
    return;
  }
  transfer_ = easy;
  // libcurl writes its message here, so the buffer is sized before its address is handed over and
  // must not be resized while the handle lives.
  transportError_.assign(CURL_ERROR_SIZE, '\0');

  CURLcode code = CURLE_OK;
  // The first failing option sticks: later ones are skipped, and the single check at the end
  // reports it.
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, url_.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, transportError_.data());
  set(CURLOPT_WRITEFUNCTION, &Callbacks::Body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Callbacks::Header);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &Callbacks::Progress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url_) ? kSecureProtocols : kAllowedProtocols);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) set(CURLOPT_CAINFO, options_.caFile.c_str());
  if (options_.timeout.count() > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
  // An announced length above the limit is refused before any of the body arrives.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
  // libcurl keeps only pointers to the header list and the post data, so both stay in members
  // until the handle is gone.
  if (method_ == Method::Post) {
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // No "Expect: 100-continue" round trip before larger bodies.
    if (headers != nullptr) {
      // Stored before the second append: if that returns null, the first list still exists and
      // ReleaseTransfer has to free it. On success the head stays the same.
      requestHeaders_ = headers;
      headers = curl_slist_append(headers, "Expect:");
    }
    if (headers == nullptr) code = CURLE_OUT_OF_MEMORY;
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    set(CURLOPT_POSTFIELDS, requestBody_.c_str());
  }
  if (code != CURLE_OK) {
    FailToStart(curl_easy_strerror(code));
    return;
  }

  std::string addError = WebRequests::Add(*this);
  if (!addError.empty()) {
    FailToStart(std::move(addError));
    return;
  }
  // Set only after Add succeeded, since ReleaseTransfer uses it to decide on Remove, which lowers
  // the pump's count.
  running_ = true;
}

// Queues the failure instead of calling back at once: Get and Post have not returned yet, so the
// caller has had no chance to set a callback.
void WebRequest::FailToStart(std::string error) {
  ReleaseTransfer();
  done_ = true;
  error_ = std::move(error);
  WebRequests::QueueDelivery(*this);
}

void WebRequest::Complete(int result) {
  const auto code = static_cast<CURLcode>(result);
  auto* easy = static_cast<CURL*>(transfer_);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  responseCode_ = status;
  // Checked before the general failure, because the limit in Body reaches here as a plain write
  // error.
  if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    error_ = "Response body larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
    body_.clear();
    body_.shrink_to_fit();
  } else if (code != CURLE_OK) {
    const char* detail = transportError_.c_str();
    error_ = *detail != '\0' ? detail : curl_easy_strerror(code);
  } else if (status >= 400) {
    error_ = !statusLine_.empty() ? statusLine_ : "HTTP " + std::to_string(status);
  }
  ReleaseTransfer();
  done_ = true;
  WebRequests::QueueDelivery(*this);
}

// Can be called again without effect, as each part clears its own mark. The easy handle must leave
// the multi handle before cleanup, and the header list is freed after the handle that points to
// it.
void WebRequest::ReleaseTransfer() {
  if (running_) {
    WebRequests::Remove(*this);
    running_ = false;
  }
  if (transfer_ != nullptr) {
    curl_easy_cleanup(static_cast<CURL*>(transfer_));
    transfer_ = nullptr;
  }
  if (requestHeaders_ != nullptr) {
    curl_slist_free_all(static_cast<curl_slist*>(requestHeaders_));
    requestHeaders_ = nullptr;
  }
}

void WebRequest::Abort() {
  // Dropped at the end: the callback may hold the last reference to this request.
  OnDone dropped = std::move(onDone_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  onDone_ = nullptr;
  WebRequests::CancelDelivery(*this);
  if (!done_) {
    ReleaseTransfer();
    done_ = true;
    error_ = kAbortedError;
  }
}

void WebRequest::Deliver() {
  // Moved out first: the callback may destroy this request, and with it onDone_.
  OnDone callback = std::move(onDone_);
  onDone_ = nullptr;
  // No member may be touched after this call.
  if (callback) callback(*this);
}

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  if (downloadTotal_ <= 0) return 0.0f;
  // 512 of 2048 bytes gives 0.25; the cap holds the result at 1 if more arrives than announced.
  return std::min(1.0f, static_cast<float>(downloaded_) / static_cast<float>(downloadTotal_));
}

float WebRequest::uploadProgress() const {
  if (done_) return 1.0f;
  if (uploadTotal_ <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(uploaded_) / static_cast<float>(uploadTotal_));
}

}  // namespace engine
