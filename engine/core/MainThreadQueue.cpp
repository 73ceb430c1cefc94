#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  // Lets a frame with nothing posted skip the lock.
  std::atomic<bool> nonEmpty{false};
};

// Never destroyed: other threads (a plug-in's) may still post while the process exits and static
// objects go away.
Queue& TheQueue() {
  static Queue* queue = new Queue;
  return *queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.pending.push_back(std::move(work));
  queue.nonEmpty.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
  Queue& queue = TheQueue();
  if (!queue.nonEmpty.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(queue.mutex);
    work.swap(queue.pending);
    queue.nonEmpty.store(false, std::memory_order_relaxed);
  }
  // Outside the lock: the work may post more, and other threads must not wait for game code.
  for (auto& item : work) item();
}

void MainThreadQueue::Clear() {
  Queue& queue = TheQueue();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(queue.mutex);
    dropped.swap(queue.pending);
    queue.nonEmpty.store(false, std::memory_order_relaxed);
  }
}

}  // namespace engine
