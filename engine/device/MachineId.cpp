/*
 * Reads candidate files in order and returns the first leading word that is exactly 32 hex digits,
 * or an empty string.
 */
#include "engine/device/MachineId.h"

#include <cctype>
#include <fstream>

namespace engine {

std::string MachineId::Read() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string id;
    if (!(in >> id) || id.size() != 32) continue;
    bool hex = true;
    for (char c : id) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (hex) return id;
  }
  return {};
}

}  // namespace engine
