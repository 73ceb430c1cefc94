#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// Start-up work that runs on a thread of its own while the main thread goes on (decoding the
// atlas, opening the font). Every such thread starts here.
//
// SDL works out what the processor offers on first use, without a lock. A thread that asks while
// another is still at it reads "nothing", and two threads at it at once (the helper's first
// picture and the window's) can leave the answer short for good: the main thread then finds no
// sample converter, and a clip it decodes stays silent for the whole run. So the answer is
// settled on the calling thread before the helper starts.
class HelperThread {
 public:
  template <class Work>
  static std::future<std::invoke_result_t<Work>> Start(Work work) {
    SettleSdl();
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
      const ThreadEnd end;
      return work();
    });
  }

 private:
  // SDL keeps its error text per thread; a thread that is not one of SDL's drops it on the way out.
  struct ThreadEnd {
    ~ThreadEnd();
  };
  static void SettleSdl();
};

}  // namespace engine
