#include "engine/render/HelperThread.h"

#include <SDL.h>

namespace engine {

void HelperThread::SettleSdl() {
  // Any query of the processor's features makes SDL work them all out, once; later queries only
  // read the answer, from any thread.
  (void)SDL_HasSSE2();
}

HelperThread::ThreadEnd::~ThreadEnd() {
  SDL_TLSCleanup();
}

}  // namespace engine
