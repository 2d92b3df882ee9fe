#pragma once
// A loopback server that answers every request in one wrong way, for the bad-input tests of
// whatever talks to the endpoints. It serves on threads of its own until stopped.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace endpoint_server {

enum class Misbehaviour {
  NeverConnects,  // a full backlog that is never accepted: connection attempts go unanswered
  NeverAnswers,  // accepts the connection, reads the request and sends nothing
  ClosesAtOnce,  // closes the connection as soon as it is accepted
  Garbage,       // sends bytes that are no HTTP answer, then closes
  NotFoundHtml,  // 404 with an HTML page
  InvalidJson,   // 200, "application/json", a body that is not JSON
  HugeBody,      // 200 with a body of `hugeBodyBytes`, its length not announced
  SlowDrip,      // 200 announcing 64 bytes, then one byte a second
};

// Its name in flags and test names, e.g. "never-answers".
std::string_view misbehaviourName(Misbehaviour misbehaviour);

class MisbehavingServer {
 public:
  explicit MisbehavingServer(Misbehaviour misbehaviour, std::size_t hugeBodyBytes = 9u << 20);
  ~MisbehavingServer();  // stops the server
  MisbehavingServer(const MisbehavingServer&) = delete;
  MisbehavingServer& operator=(const MisbehavingServer&) = delete;

  // Listens on a free loopback port; false with the reason in `error` when it cannot.
  bool start(std::string* error = nullptr);
  // Closes every connection and waits for the serving threads.
  void stop();

  int port() const;
  std::string url() const;  // "http://127.0.0.1:PORT/"
  int connections() const;  // accepted so far

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace endpoint_server
