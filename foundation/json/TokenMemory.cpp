#include "foundation/json/TokenMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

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

// 32 KiB keeps glibc's aligned allocation on its ordinary heap (below its mapping threshold).
constexpr size_t kChunkSize = 32 * 1024;
// Larger blocks would leave too much of a chunk's end unused.
constexpr size_t kLargestBlock = 512;
// Added to a chunk's count while a thread still carves it, so that it cannot reach zero then.
constexpr int64_t kCarving = int64_t{1} << 40;

struct alignas(64) Chunk {
  // Blocks carved and not yet freed (plus kCarving while carved).
  std::atomic<int64_t> live{kCarving};
};
static_assert(sizeof(Chunk) == 64);

// Per-thread state. Plain data, so that reaching it costs no initialisation check. Frees into the
// same chunk are counted here and handed to the chunk in one step when another chunk's block is
// freed: a tree is freed in about the order it was built, so that is rarely.
struct ThreadState {
  char* cursor;
  char* end;
  Chunk* carving;
  int64_t carved;
  Chunk* freeing;
  int64_t freed;
  bool finished;  // the thread is ending: nothing is held back any more
};

thread_local ThreadState state{};

Chunk* ChunkOf(void* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kChunkSize} - 1));
}

void Drop(Chunk* chunk, int64_t count) {
  if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    chunk->~Chunk();
    std::free(chunk);
  }
}

void FlushFrees(ThreadState& local) {
  if (!local.freeing) return;
  Drop(local.freeing, local.freed);
  local.freeing = nullptr;
  local.freed = 0;
}

void RetireChunk(ThreadState& local) {
  if (!local.carving) return;
  Drop(local.carving, kCarving - local.carved);
  local.carving = nullptr;
  local.cursor = local.end = nullptr;
  local.carved = 0;
}

// Gives back what the thread holds when it ends. A block taken after that (by a destructor running
// later at exit) comes from a chunk that is never retired; one freed after it goes straight back.
struct FinishAtExit {
  bool armed = false;
  ~FinishAtExit() {
    FlushFrees(state);
    RetireChunk(state);
    state.finished = true;
  }
};

thread_local FinishAtExit finish_at_exit;

[[gnu::noinline]] void* CarveFromNewChunk(size_t size) {
  ThreadState& local = state;
  if (!local.finished) finish_at_exit.armed = true;
  RetireChunk(local);
  void* memory = std::aligned_alloc(kChunkSize, kChunkSize);
  if (!memory) throw std::bad_alloc();
  local.carving = new (memory) Chunk();
  local.cursor = static_cast<char*>(memory) + sizeof(Chunk) + size;
  local.end = static_cast<char*>(memory) + kChunkSize;
  local.carved = 1;
  return static_cast<char*>(memory) + sizeof(Chunk);
}

[[gnu::noinline]] void FreeIntoOtherChunk(Chunk* chunk) {
  ThreadState& local = state;
  FlushFrees(local);
  local.freeing = chunk;
  local.freed = 1;
  if (local.finished) FlushFrees(local);
}

size_t RoundUp(size_t size) {
  return (size + 7) & ~size_t{7};
}

}  // namespace

void* Allocate(size_t size) {
  size = RoundUp(size);
  if (size == 0 || size > kLargestBlock) return ::operator new(size);
  ThreadState& local = state;
  if (static_cast<size_t>(local.end - local.cursor) >= size) {
    void* block = local.cursor;
    local.cursor += size;
    ++local.carved;
    return block;
  }
  return CarveFromNewChunk(size);
}

void Free(void* block, size_t size) {
  if (!block) return;
  size = RoundUp(size);
  if (size == 0 || size > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  Chunk* chunk = ChunkOf(block);
  ThreadState& local = state;
  if (chunk == local.freeing) {
    ++local.freed;
    return;
  }
  FreeIntoOtherChunk(chunk);
}

#endif

}  // namespace PelPlugin::Data::Json::TokenMemory
