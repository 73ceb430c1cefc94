/*
 * Frees reference-counted objects whose deletes nest too deeply by queueing them per thread, until
 * the outermost delete has returned and empties the queue.
 */
#include <vector>

#include "foundation/json/Ref.h"

namespace PelPlugin::Data::Json {

__thread int RefCounted::disposal_depth = 0;

namespace {
thread_local std::vector<const RefCounted*> queued;
}  // namespace

void RefCounted::DisposeOutermostOrDeep(const RefCounted* object) {
  if (disposal_depth >= kMaxNestedDisposal) {
    queued.push_back(object);
    return;
  }
  ++disposal_depth;
  delete object;
  --disposal_depth;
  if (disposal_depth == 0) {
    while (!queued.empty()) {
      // Taken off before the delete, which may itself queue more objects.
      const RefCounted* next = queued.back();
      queued.pop_back();
      ++disposal_depth;
      delete next;
      --disposal_depth;
    }
  }
}

}  // namespace PelPlugin::Data::Json
