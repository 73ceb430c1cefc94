#pragma once

#include <string>

namespace engine {

// Opens an address in the user's browser through the desktop's opener program ("xdg-open"). The
// program is started directly with the address as its one argument, never through a shell, so no
// character of the address is interpreted. Main thread only.
class UrlOpener {
 public:
  // Starts the opener without waiting for it; false (error logged) when it cannot be started.
  static bool Open(const std::string& url);

  // The program run: the one set by SetProgram, else $BOMBCLEAR_URL_OPENER, else "xdg-open". A name
  // without '/' is looked up on PATH.
  static std::string Program();
  // Replaces the program (tests point it at a recording fake); empty goes back to the default.
  static void SetProgram(std::string program);
};

}  // namespace engine
