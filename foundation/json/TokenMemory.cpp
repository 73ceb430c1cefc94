#include "foundation/json/TokenMemory.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define JSON_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSON_PLAIN_HEAP 1
#endif
#endif

namespace PelPlugin::Data::Json::TokenMemory {

#ifdef JSON_PLAIN_HEAP

void* Allocate(size_t size) {
  return ::operator new(size);
}
void Free(void* block, size_t) {
  ::operator delete(block);
}

#else

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = 16;  // blocks of 16 .. 256 bytes
constexpr size_t kSlabSize = 256 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

using FreeLists = std::array<FreeBlock*, kClasses>;

// Slabs are never returned: they stay reachable here and their blocks are reused. Free lists of
// finished threads wait here for the next thread that runs dry.
struct Shared {
  std::mutex lock;
  std::vector<void*> slabs;
  std::vector<FreeBlock*> orphans[kClasses];
};

Shared& Global() {
  static Shared* shared = new Shared();
  return *shared;
}

// Per-thread state. Plain data, so that reaching it costs no initialisation check; the hand-over at
// thread exit is registered by a separate object on the first slab the thread takes.
struct ThreadPool {
  FreeLists free;
  char* cursor;
  char* end;
};

thread_local ThreadPool pool{};

struct HandOverAtExit {
  bool armed = false;
  ~HandOverAtExit() {
    Shared& shared = Global();
    std::lock_guard<std::mutex> hold(shared.lock);
    for (size_t c = 0; c < kClasses; ++c) {
      if (pool.free[c]) shared.orphans[c].push_back(pool.free[c]);
      pool.free[c] = nullptr;
    }
  }
};

thread_local HandOverAtExit hand_over;

void* Refill(size_t size_class) {
  hand_over.armed = true;
  ThreadPool& local = pool;
  size_t block = (size_class + 1) * kGranule;
  {
    Shared& shared = Global();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (!shared.orphans[size_class].empty()) {
      local.free[size_class] = shared.orphans[size_class].back();
      shared.orphans[size_class].pop_back();
    } else if (local.cursor == nullptr || static_cast<size_t>(local.end - local.cursor) < block) {
      local.cursor = static_cast<char*>(::operator new(kSlabSize));
      local.end = local.cursor + kSlabSize;
      shared.slabs.push_back(local.cursor);
    }
  }
  if (FreeBlock* head = local.free[size_class]) {
    local.free[size_class] = head->next;
    return head;
  }
  void* result = local.cursor;
  local.cursor += block;
  return result;
}

}  // namespace

void* Allocate(size_t size) {
  if (size == 0 || size > kClasses * kGranule) return ::operator new(size);
  size_t size_class = (size - 1) / kGranule;
  ThreadPool& local = pool;
  if (FreeBlock* head = local.free[size_class]) {
    local.free[size_class] = head->next;
    return head;
  }
  size_t block = (size_class + 1) * kGranule;
  if (local.cursor && static_cast<size_t>(local.end - local.cursor) >= block) {
    void* result = local.cursor;
    local.cursor += block;
    return result;
  }
  return Refill(size_class);
}

void Free(void* block, size_t size) {
  if (!block) return;
  if (size == 0 || size > kClasses * kGranule) {
    ::operator delete(block);
    return;
  }
  size_t size_class = (size - 1) / kGranule;
  ThreadPool& local = pool;
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = local.free[size_class];
  local.free[size_class] = freed;
}

#endif

}  // namespace PelPlugin::Data::Json::TokenMemory
