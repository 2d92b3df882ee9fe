/*
 * Runs a loopback TCP server that fails its clients in one chosen way, written on raw sockets so
 * that it can break HTTP. start() binds and listens, then launches an acceptor thread that hands
 * each accepted connection to a worker thread running serve(). NeverConnects has no threads:
 * fillBacklog() clogs the listener's queue and leaves it so. The threads share the atomic
 * `stopping` flag, which their waits check every 20 ms, and stop() sets it, joins them and closes
 * the listener.
 */
#include "tools/endpoint_server/misbehaving_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace endpoint_server {
namespace {

constexpr int kPollMillis = 20;  // how quickly the threads notice a stop
constexpr int kBacklogFillers = 4;  // more than a backlog of 0 holds

// Sends all of `bytes`; false when the peer is gone.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // One send may take only part of the bytes, so the loop drops what went out and sends the
    // rest. MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
    // would by default end the whole test process.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Builds a well-formed answer whose Content-Length is the body's size in bytes. It announces
// "Connection: close" because serve() handles one request per connection.
std::string answer(int status, std::string_view reason, std::string_view type, std::string_view body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\nContent-Type: " + std::string(type) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

}  // namespace

std::string_view misbehaviourName(Misbehaviour misbehaviour) {
  switch (misbehaviour) {
    case Misbehaviour::NeverConnects: return "never-connects";
    case Misbehaviour::NeverAnswers: return "never-answers";
    case Misbehaviour::ClosesAtOnce: return "closes-at-once";
    case Misbehaviour::Garbage: return "garbage";
    case Misbehaviour::NotFoundHtml: return "not-found-html";
    case Misbehaviour::InvalidJson: return "invalid-json";
    case Misbehaviour::HugeBody: return "huge-body";
    case Misbehaviour::SlowDrip: return "slow-drip";
  }
  // Reached only by a value outside the enumeration.
  return "unknown";
}

struct MisbehavingServer::Impl {
  Misbehaviour misbehaviour;
  std::size_t hugeBodyBytes;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  // Atomic because connections() may read it while the acceptor counts. start() doesn't reset it,
  // so the count carries over a restart.
  std::atomic<int> accepted{0};
  std::thread acceptor;
  // Guards `workers`, which the acceptor appends to and stop() empties.
  std::mutex mutex;
  std::vector<std::thread> workers;
  std::vector<int> fillers;  // NeverConnects: the connections that fill the backlog

  // Waits up to one poll period for `fd` to be readable; false once stopping.
  bool waitReadable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    // A timeout (0) or an interrupted poll goes round again, so a silent peer can hold the caller
    // until stop(). A hang-up also counts as readable; the recv that follows then reports it.
    while (!stopping) {
      const int ready = ::poll(&p, 1, kPollMillis);
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
    return false;
  }

  // Reads until the blank line that ends the request head; false when the peer left first.
  bool readRequestHead(int fd) const {
    std::string head;
    char buffer[4096];
    // Searches everything received so far, since the blank line may be split between two reads,
    // "\r\n" ending one and "\r\n" starting the next.
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!waitReadable(fd)) return false;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  // Sleeps for `span` in poll periods; false when stopped meanwhile.
  bool pause(std::chrono::milliseconds span) const {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
      if (stopping) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMillis));
    }
    // Catches a stop that came during the last sleep.
    return !stopping;
  }

  void serve(int fd) const {
    if (misbehaviour != Misbehaviour::ClosesAtOnce && readRequestHead(fd)) {
      switch (misbehaviour) {
        case Misbehaviour::NeverAnswers:
          // Keeps the connection open and discards further input until the peer closes or the
          // server stops.
          while (waitReadable(fd)) {
            char sink[256];
            if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
          }
          break;
        case Misbehaviour::Garbage: sendAll(fd, "\x01\x02 this is no answer \xff\xfe\r\n\r\n\x7f garbage"); break;
        case Misbehaviour::NotFoundHtml:
          sendAll(fd, answer(404, "Not Found", "text/html",
                             "<html><body><h1>404 Not Found</h1><p>Nothing here.</p></body></html>"));
          break;
        case Misbehaviour::InvalidJson:
          // Content-Length matches the broken text (33 bytes), so the HTTP exchange succeeds and
          // only JSON parsing can fail.
          sendAll(fd, answer(200, "OK", "application/json", "{\"version\": 3, \"adsDatas\": [ oops"));
          break;
        case Misbehaviour::HugeBody: {
          // No length announced: the client learns the size only by counting what arrives.
          const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
          if (!sendAll(fd, head)) break;
          const std::string chunk(64 * 1024, 'x');
          // Sends 64 KiB pieces with a shorter last one: 100000 bytes go out as 65536 and then
          // 34464. `stopping` is checked between pieces.
          for (std::size_t left = hugeBodyBytes; left > 0 && !stopping;) {
            const std::size_t n = std::min(left, chunk.size());
            if (!sendAll(fd, std::string_view(chunk).substr(0, n))) break;
            left -= n;
          }
          break;
        }
        case Misbehaviour::SlowDrip:
          if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 64\r\n\r\n")) break;
          // Each byte follows a one-second pause, so the full body takes about 64 seconds; a stop
          // ends the pause within about 20 ms.
          for (int i = 0; i < 64 && pause(std::chrono::seconds(1)); ++i)
            if (!sendAll(fd, "x")) break;
          break;
        case Misbehaviour::NeverConnects:
        case Misbehaviour::ClosesAtOnce: break;
      }
    }
    ::close(fd);
  }

  // Connects to its own listener until the kernel's queue of unaccepted connections is full;
  // the kernel then drops every further connection attempt unanswered.
  bool fillBacklog() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    for (int i = 0; i < kBacklogFillers; ++i) {
      // Non-blocking, because a connect that meets the full queue would otherwise hang here. The
      // connect results are ignored, as attempts still in progress are expected.
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (fd < 0) return false;
      fillers.push_back(fd);
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the handshakes complete
    return true;
  }

  void acceptLoop() {
    // Waiting before accept keeps the thread from blocking in accept, where it wouldn't see
    // `stopping`.
    while (waitReadable(listener)) {
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      // Counted before the worker starts, so a client that has received an answer is already
      // included.
      ++accepted;
      std::lock_guard lock(mutex);
      workers.emplace_back([this, fd] { serve(fd); });
    }
  }
};

MisbehavingServer::MisbehavingServer(Misbehaviour misbehaviour, std::size_t hugeBodyBytes)
    : impl_(std::make_unique<Impl>()) {
  impl_->misbehaviour = misbehaviour;
  impl_->hugeBodyBytes = hugeBodyBytes;
}

MisbehavingServer::~MisbehavingServer() { stop(); }

bool MisbehavingServer::start(std::string* error) {
  Impl& s = *impl_;
  auto fail = [&](const std::string& reason) {
    // The error text is built before the close below, which could overwrite errno.
    if (error) *error = reason + ": " + std::strerror(errno);
    if (s.listener >= 0) ::close(s.listener);
    s.listener = -1;
    return false;
  };
  s.listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s.listener < 0) return fail("cannot open a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return fail("cannot bind");
  const int backlog = s.misbehaviour == Misbehaviour::NeverConnects ? 0 : 64;
  if (::listen(s.listener, backlog) != 0) return fail("cannot listen");
  // Port 0 let the kernel choose, so the actual port is read back from the socket.
  socklen_t length = sizeof address;
  ::getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length);
  s.port = ntohs(address.sin_port);
  // Must be cleared before the acceptor starts, or after an earlier stop() its loop would end at
  // once.
  s.stopping = false;
  if (s.misbehaviour == Misbehaviour::NeverConnects) return s.fillBacklog() || fail("cannot fill the backlog");
  s.acceptor = std::thread([&s] { s.acceptLoop(); });
  return true;
}

void MisbehavingServer::stop() {
  Impl& s = *impl_;
  for (int fd : s.fillers) ::close(fd);
  s.fillers.clear();
  // No acceptor runs for NeverConnects, before a successful start or after an earlier stop(), so a
  // repeated call, such as the destructor's, finds nothing left to join.
  if (!s.acceptor.joinable()) {
    if (s.listener >= 0) ::close(s.listener);
    s.listener = -1;
    return;
  }
  s.stopping = true;
  // The acceptor is joined first, so that no worker can be added after the list is taken below.
  s.acceptor.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(s.mutex);
    workers.swap(s.workers);
  }
  for (std::thread& worker : workers) worker.join();
  ::close(s.listener);
  s.listener = -1;
}

int MisbehavingServer::port() const { return impl_->port; }
std::string MisbehavingServer::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }
int MisbehavingServer::connections() const { return impl_->accepted; }

}  // namespace endpoint_server
