// bombclear-service-double [--port N] [--host ADDRESS] [--db FILE]
// Serves the local double of the web services until interrupted (SIGINT or SIGTERM). Prints one
// line "listening on http://<host>:<port>" once it answers, so a script or a test can wait for it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "tools/service-double/ServiceDouble.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: bombclear-service-double [--port N] [--host ADDRESS] [--db FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8765;
  std::string database = "service-double.db";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--port") {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 65535) return Usage();
      port = static_cast<int>(value);
    } else if (arg == "--host") {
      host = argv[++i];
    } else if (arg == "--db") {
      database = argv[++i];
    } else {
      return Usage();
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
