// endpoint_server --root DIR [--host ADDRESS] [--port N]
// Serves the ad-configuration and cross-promotion endpoints from DIR (see endpoint_server.h).
// The first line printed is the port it listens on; it serves until interrupted.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "tools/endpoint_server/endpoint_server.h"

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int signal) { quitSignal = signal; }

int usage(const std::string& problem) {
  std::fprintf(stderr, "endpoint_server: %s\nusage: endpoint_server --root DIR [--host ADDRESS] [--port N]\n",
               problem.c_str());
  return 2;
}

bool parsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  endpoint_server::EndpointServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return usage("flag " + std::string(flag) + " needs a value");
    const std::string_view value = argv[++i];
    if (flag == "--root") {
      options.root = value;
    } else if (flag == "--host") {
      options.host = value;
    } else if (flag == "--port") {
      if (!parsePort(value, options.port)) return usage("--port needs a number from 0 to 65535, got " + std::string(value));
    } else {
      return usage("unknown flag " + std::string(flag));
    }
  }
  if (options.root.empty()) return usage("--root is required");

  // Before the port is printed: whoever reads it may send the quit signal at once.
  std::signal(SIGINT, onQuitSignal);
  std::signal(SIGTERM, onQuitSignal);
  endpoint_server::EndpointServer server(options);
  std::string error;
  if (!server.start(&error)) {
    std::fprintf(stderr, "endpoint_server: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d\n", server.port());
  std::printf("ads endpoint: %s\nspread endpoint: %s\n", server.adsUrl().c_str(), server.spreadUrl().c_str());
  std::fflush(stdout);

  while (quitSignal == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  return 0;
}
