#include "foundation/json/TokenMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace PelPlugin::Data::Json::TokenMemory {

#ifndef JSON_PLAIN_HEAP

namespace detail {

namespace {

// Added to a chunk's count while a thread still carves it, so that it cannot reach zero then.
constexpr int64_t kCarving = int64_t{1} << 40;

}  // namespace

struct alignas(64) Chunk {
  // Blocks carved and not yet freed (plus kCarving while carved).
  std::atomic<int64_t> live{kCarving};
};
static_assert(sizeof(Chunk) == 64);

__thread ThreadState state{};

namespace {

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

}  // namespace

void* CarveFromNewChunk(size_t size) {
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

void FreeIntoOtherChunk(Chunk* chunk) {
  ThreadState& local = state;
  FlushFrees(local);
  local.freeing = chunk;
  local.freed = 1;
  if (local.finished) FlushFrees(local);
}

void* AllocateLarge(size_t size) {
  return ::operator new(size);
}

void FreeLarge(void* block) {
  ::operator delete(block);
}

}  // namespace detail

#endif

}  // namespace PelPlugin::Data::Json::TokenMemory
