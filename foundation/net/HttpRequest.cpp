/*
 * Passes a request's outcome and progress on to its callbacks, testing each first because calling
 * an empty std::function throws.
 */
#include "foundation/net/HttpRequest.h"

namespace PelPlugin::Net {

void HttpRequest::CallOnDone(const std::optional<std::string>& error) const {
  if (onDone) onDone(error, *www);
}

void HttpRequest::CallOnProgress() const {
  if (onProgress) onProgress(www->downloadProgress());
}

}  // namespace PelPlugin::Net
