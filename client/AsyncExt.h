#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace PelPlugin::AsyncExt {

// Runs `block` on each element of `list` in order, one after the other: the next element waits
// until `block` has called the completion it was given, which may happen at once (the next step
// then runs inside that call) or later, from wherever the completion is called. When the last
// element has completed, `cb` runs. A block that never completes stops the loop for good; a
// completion called a second time is logged and ignored, so no element runs twice.
//
// The loop works on a copy of `list`, so changing the original meanwhile changes nothing.
template <typename T>
void ForEachAsync(std::vector<T> list, std::function<void(const T&, std::function<void()>)> block,
                  std::function<void()> cb) {
  struct Loop {
    std::vector<T> items;
    size_t next = 0;
    std::function<void(const T&, std::function<void()>)> block;
    std::function<void()> done;

    // The loop lives as long as a completion that can resume it.
    static void Step(const std::shared_ptr<Loop>& loop) {
      if (loop->next >= loop->items.size()) {
        std::function<void()> done = std::move(loop->done);
        loop->block = nullptr;  // its captures may own what the loop ran over
        if (done) done();
        return;
      }
      const size_t index = loop->next++;
      auto called = std::make_shared<bool>(false);
      loop->block(loop->items[index], [loop, called, index] {
        if (*called) {
          engine::Log::Error("AsyncExt.ForEachAsync: element ", index, " completed twice; ignored");
          return;
        }
        *called = true;
        Step(loop);
      });
    }
  };
  auto loop = std::make_shared<Loop>();
  loop->items = std::move(list);
  loop->block = std::move(block);
  loop->done = std::move(cb);
  Loop::Step(loop);
}

}  // namespace PelPlugin::AsyncExt
