#pragma once

#include <cstddef>

namespace PelPlugin::Data::Json::TokenMemory {

// Memory for tokens and other small shared objects of the JSON layer. Trees are made of many small
// objects that are created and freed together; the general-purpose heap spends more time on them
// than parsing does. Blocks come from per-thread free lists by size class, carved from large slabs
// that are kept for reuse (a block freed on another thread joins that thread's lists; a finished
// thread hands its lists over). Sizes above the largest class go to the ordinary heap.
// Under AddressSanitizer every block is an ordinary heap allocation, so misuse is still caught.
void* Allocate(size_t size);
void Free(void* block, size_t size);

}  // namespace PelPlugin::Data::Json::TokenMemory
