/*
 * Keeps a process-wide count of vibration requests and logs each one; ResetCount restarts it at
 * zero.
 */
#include "engine/device/Vibration.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_requests = 0;
}  // namespace

void Vibration::Vibrate() {
  ++g_requests;
  Log::Info("vibrate");
}

int Vibration::requestCount() {
  return g_requests;
}
void Vibration::ResetCount() {
  g_requests = 0;
}

}  // namespace engine
