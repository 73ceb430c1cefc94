#pragma once

#include <cstddef>
#include <cstdint>

namespace PelPlugin::Data::Json::TokenMemory {

// Memory for tokens, member names and the element lists of the JSON layer. Trees are made of many
// small objects that are created together and mostly freed together; the general-purpose heap
// spends more time on them than parsing does. Each thread carves blocks in order from its current
// chunk (aligned, so a block finds its chunk from its address); a chunk counts the blocks still in
// use and goes back to the heap as soon as the last of them is freed, whichever thread frees it.
// Blocks are not reused one by one: a tree is laid out in memory in the order it was built,
// however often memory was used before. Sizes above a small limit go to the ordinary heap.
// Under AddressSanitizer every block is an ordinary heap allocation, so misuse is still caught.
// The common cases are inline: they run for every token of a tree.
inline void* Allocate(size_t size);
inline void Free(void* block, size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define JSON_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSON_PLAIN_HEAP 1
#endif
#endif

#ifdef JSON_PLAIN_HEAP

inline void* Allocate(size_t size) {
  return ::operator new(size);
}
inline void Free(void* block, size_t) {
  ::operator delete(block);
}

#else

namespace detail {

// 32 KiB keeps glibc's aligned allocation on its ordinary heap (below its mapping threshold).
constexpr size_t kChunkSize = 32 * 1024;
// Larger blocks would leave too much of a chunk's end unused.
constexpr size_t kLargestBlock = 512;

struct Chunk;

// Per-thread state. Plain data (`__thread` rather than thread_local), so that reaching it costs no
// initialisation check. Frees into the same chunk are counted here and handed to the chunk in one
// step when another chunk's block is freed: a tree is freed in about the order it was built, so
// that is rarely.
struct ThreadState {
  char* cursor;
  char* end;
  Chunk* carving;
  int64_t carved;
  Chunk* freeing;
  int64_t freed;
  bool finished;  // the thread is ending: nothing is held back any more
};

extern __thread ThreadState state;

void* CarveFromNewChunk(size_t size);
void FreeIntoOtherChunk(Chunk* chunk);
void* AllocateLarge(size_t size);
void FreeLarge(void* block);

inline size_t RoundUp(size_t size) {
  return (size + 7) & ~size_t{7};
}

inline Chunk* ChunkOf(void* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kChunkSize} - 1));
}

}  // namespace detail

inline void* Allocate(size_t size) {
  using namespace detail;
  size = RoundUp(size);
  if (size == 0 || size > kLargestBlock) return AllocateLarge(size);
  ThreadState& local = state;
  if (static_cast<size_t>(local.end - local.cursor) >= size) {
    void* block = local.cursor;
    local.cursor += size;
    ++local.carved;
    return block;
  }
  return CarveFromNewChunk(size);
}

inline void Free(void* block, size_t size) {
  using namespace detail;
  if (!block) return;
  size = RoundUp(size);
  if (size == 0 || size > kLargestBlock) {
    FreeLarge(block);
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
