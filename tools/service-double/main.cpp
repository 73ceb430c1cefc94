// bombclear-service-double [--port N] [--host ADDRESS] [--db FILE]
// Serves the local double of the web services until interrupted (SIGINT or SIGTERM). Prints one
// line "listening on http://<host>:<port>" once it answers, so a script or a test can wait for it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/service-double/ServiceDouble.h"

namespace {

constexpr const char* kUsage = "usage: bombclear-service-double [--port N] [--host ADDRESS] [--db FILE]\n";

// A bad command line: what is wrong, then the usage; status 2.
int Refuse(const std::string& what) {
  std::fprintf(stderr, "bombclear-service-double: %s\n%s", what.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8765;
  std::string database = "service-double.db";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg != "--port" && arg != "--host" && arg != "--db") return Refuse("unknown option \"" + arg + "\"");
    if (i + 1 >= argc) return Refuse(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--port") {
      char* end = nullptr;
      errno = 0;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || errno != 0 || number < 0 || number > 65535)
        return Refuse("--port needs a port number from 0 to 65535, not \"" + value + "\"");
      port = static_cast<int>(number);
    } else if (arg == "--host") {
      host = value;
    } else {
      database = value;
    }
  }

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before the server's threads start, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    auto server = servicedouble::MakeServiceDouble(database);
    if (!server->Start(host, port)) {
      std::fprintf(stderr, "bombclear-service-double: cannot listen on %s port %d\n", host.c_str(), port);
      return 1;
    }
    std::printf("listening on %s\n", server->BaseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server->Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bombclear-service-double: %s\n", error.what());
    return 1;
  }
  return 0;
}
