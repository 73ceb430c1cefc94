#pragma once

#include <string>

namespace engine {

// The operating system's id of this installation (systemd's machine id: 32 lower-case hex digits),
// or empty when the system has none. It identifies the machine to anyone who reads it, so callers
// never send or store it as it is: they derive their own id from it with a digest.
class MachineId {
 public:
  static std::string Read();
};

}  // namespace engine
