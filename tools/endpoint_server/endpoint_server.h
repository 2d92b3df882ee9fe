#pragma once
// A development server for the ad-configuration and cross-promotion endpoints, answering from a
// folder of JSON files and pictures (the folder layout is in the README's section on running
// against a local endpoint server):
//
//   GET /ads?appid=A&platform=P[&channel=C]   ads/A.C.json, else ads/A.json, else ads/default.json
//   GET /spread?marketId=M&spreadStep=N       spread/M/N.json, else spread/N.json
//   GET /files/<path>                         files/<path>, as stored
//   POST /echo                                the request's body, for checking a client
//
// In a JSON answer every "{{base}}" becomes the server's own address ("http://127.0.0.1:PORT"),
// so the records can point at pictures this server holds. It serves on a thread of its own;
// tests start it in-process on a free loopback port.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace endpoint_server {

// One request as the server received it, for tests to check what the game asked.
struct ServedRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw text after "?", unescaped as sent
  std::string body;
  std::string contentType;
  std::string userAgent;
  int status = 0;  // what the server answered
};

struct EndpointServerOptions {
  std::filesystem::path root;
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port, chosen when the server starts
};

class EndpointServer {
 public:
  explicit EndpointServer(EndpointServerOptions options);
  ~EndpointServer();  // stops the server
  EndpointServer(const EndpointServer&) = delete;
  EndpointServer& operator=(const EndpointServer&) = delete;

  // Binds the port and starts serving; false with the reason in `error` when the root is not a
  // folder or the port cannot be bound.
  bool start(std::string* error = nullptr);
  // Stops serving and waits for the serving thread; also done by the destructor.
  void stop();

  int port() const;
  std::string baseUrl() const;    // "http://HOST:PORT"
  std::string adsUrl() const;     // baseUrl() + "/ads"
  std::string spreadUrl() const;  // baseUrl() + "/spread"
  // Every request answered so far, in the order they arrived. Safe from any thread.
  std::vector<ServedRequest> requests() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace endpoint_server
