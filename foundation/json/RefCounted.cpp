#include <vector>

#include "foundation/json/Ref.h"

namespace PelPlugin::Data::Json {

namespace {
// Deleting a tree deletes its members from their owners' destructors. Past this depth the objects
// still to delete are queued and taken apart by the outermost call, so a tree nested a million
// levels deep is freed without a million nested destructor frames.
constexpr int kMaxNestedDisposal = 128;
thread_local int nested_disposal = 0;
thread_local std::vector<const RefCounted*> queued;
}  // namespace

void RefCounted::Dispose(const RefCounted* object) {
  if (nested_disposal >= kMaxNestedDisposal) {
    queued.push_back(object);
    return;
  }
  ++nested_disposal;
  delete object;
  --nested_disposal;
  if (nested_disposal == 0) {
    while (!queued.empty()) {
      const RefCounted* next = queued.back();
      queued.pop_back();
      ++nested_disposal;
      delete next;
      --nested_disposal;
    }
  }
}

}  // namespace PelPlugin::Data::Json
