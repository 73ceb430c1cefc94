#pragma once

#include <cstddef>

namespace PelPlugin::Data::Json::TokenMemory {

// Memory for tokens, member names and the element lists of the JSON layer. Trees are made of many
// small objects that are created together and mostly freed together; the general-purpose heap
// spends more time on them than parsing does. Each thread carves blocks in order from its current
// chunk (aligned, so a block finds its chunk from its address); a chunk counts the blocks still in
// use and goes back to the heap as soon as the last of them is freed, whichever thread frees it.
// Blocks are not reused one by one: a tree is laid out in memory in the order it was built,
// however often memory was used before. Sizes above a small limit go to the ordinary heap.
// Under AddressSanitizer every block is an ordinary heap allocation, so misuse is still caught.
void* Allocate(size_t size);
void Free(void* block, size_t size);

}  // namespace PelPlugin::Data::Json::TokenMemory
