#include "tools/endpoint_server/endpoint_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace endpoint_server {
namespace {

constexpr std::size_t kConnectionThreads = 128;

// Query values become parts of file names: letters, digits, "-", "_" and inner dots only.
bool safeName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 100) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string::npos;
}

std::optional<std::string> readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void answerText(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain");
}

}  // namespace

struct EndpointServer::Impl {
  EndpointServerOptions options;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> servingEnded{false};
  socket_t listener = -1;
  int port = 0;
  mutable std::mutex mutex;
  std::vector<ServedRequest> served;

  std::string baseUrl() const { return "http://" + options.host + ":" + std::to_string(port); }

  // The first of `candidates` (relative to the root) that exists, with "{{base}}" filled in.
  void answerJson(httplib::Response& res, const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates) {
      std::optional<std::string> text = readText(options.root / candidate);
      if (!text) continue;
      replaceAll(*text, "{{base}}", baseUrl());
      res.status = 200;
      res.set_content(*text, "application/json");
      return;
    }
    answerText(res, 404, "no file for this request; looked for " + candidates.front().generic_string());
  }

  // The named query values, or a 400 answer naming the first that is missing or unusable.
  bool requireNames(const httplib::Request& req, httplib::Response& res, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (!req.has_param(name)) {
        answerText(res, 400, std::string("missing query parameter ") + name);
        return false;
      }
      if (!safeName(req.get_param_value(name))) {
        answerText(res, 400, std::string("query parameter ") + name + " is not a plain name");
        return false;
      }
    }
    return true;
  }

  void serveAds(const httplib::Request& req, httplib::Response& res) {
    if (!requireNames(req, res, {"appid", "platform"})) return;
    const std::string appid = req.get_param_value("appid");
    std::vector<std::filesystem::path> candidates;
    if (req.has_param("channel")) {
      const std::string channel = req.get_param_value("channel");
      if (!safeName(channel)) return answerText(res, 400, "query parameter channel is not a plain name");
      candidates.push_back(std::filesystem::path("ads") / (appid + "." + channel + ".json"));
    }
    candidates.push_back(std::filesystem::path("ads") / (appid + ".json"));
    candidates.push_back(std::filesystem::path("ads") / "default.json");
    answerJson(res, candidates);
  }

  void serveSpread(const httplib::Request& req, httplib::Response& res) {
    if (!requireNames(req, res, {"marketId", "spreadStep"})) return;
    const std::string market = req.get_param_value("marketId");
    const std::string step = req.get_param_value("spreadStep");
    answerJson(res, {std::filesystem::path("spread") / market / (step + ".json"),
                     std::filesystem::path("spread") / (step + ".json")});
  }

  void record(const httplib::Request& req, const httplib::Response& res) {
    const std::size_t mark = req.target.find('?');
    ServedRequest entry{req.method,
                        req.path,
                        mark == std::string::npos ? std::string() : req.target.substr(mark + 1),
                        req.body,
                        req.get_header_value("Content-Type"),
                        req.get_header_value("User-Agent"),
                        res.status};
    std::lock_guard lock(mutex);
    served.push_back(std::move(entry));
  }
};

EndpointServer::EndpointServer(EndpointServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

EndpointServer::~EndpointServer() { stop(); }

bool EndpointServer::start(std::string* error) {
  Impl& s = *impl_;
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  if (s.thread.joinable()) return fail("the server is already running");
  if (!std::filesystem::is_directory(s.options.root)) return fail("root " + s.options.root.string() + " is not a folder");
  s.server.Get("/ads", [&s](const httplib::Request& req, httplib::Response& res) { s.serveAds(req, res); });
  s.server.Get("/spread", [&s](const httplib::Request& req, httplib::Response& res) { s.serveSpread(req, res); });
  s.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body, "text/plain");
  });
  const std::filesystem::path files = s.options.root / "files";
  if (std::filesystem::is_directory(files)) s.server.set_mount_point("/files", files.string());
  // One thread per open connection: a client keeping many connections alive must not starve the
  // others of threads (the library's default pool is about one thread per core).
  s.server.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  // A response goes out as head and body in two writes; waiting for the client to acknowledge the
  // first would hold the second back by the client's delayed acknowledgement (about 40 ms).
  s.server.set_tcp_nodelay(true);
  // Stopping waits for every idle kept-alive connection to time out: keep that short.
  s.server.set_keep_alive_timeout(1);
  s.server.set_socket_options([&s](socket_t sock) {
    httplib::default_socket_options(sock);
    s.listener = sock;
  });
  // Recorded once the answer is ready but before it is written, so that a client holding the
  // answer always finds its request in the record.
  s.server.set_post_routing_handler([&s](const httplib::Request& req, httplib::Response& res) { s.record(req, res); });
  if (s.options.port == 0) {
    s.port = s.server.bind_to_any_port(s.options.host);
  } else if (s.server.bind_to_port(s.options.host, s.options.port)) {
    s.port = s.options.port;
  } else {
    s.port = -1;
  }
  if (s.port <= 0) return fail("cannot listen on " + s.options.host + ":" + std::to_string(s.options.port));
  // The library listens with a backlog of 5: connections beyond it are refused for a second
  // (the client's first SYN retry), which a client opening many at once would feel.
  ::listen(s.listener, SOMAXCONN);
  s.servingEnded = false;
  s.thread = std::thread([&s] {
    s.server.listen_after_bind();
    s.servingEnded = true;
  });
  return true;
}

void EndpointServer::stop() {
  if (!impl_->thread.joinable()) return;
  // A stop before the serving loop began would be lost, and the join would wait for ever.
  while (!impl_->server.is_running() && !impl_->servingEnded) std::this_thread::yield();
  impl_->server.stop();
  impl_->thread.join();
}

int EndpointServer::port() const { return impl_->port; }
std::string EndpointServer::baseUrl() const { return impl_->baseUrl(); }
std::string EndpointServer::adsUrl() const { return baseUrl() + "/ads"; }
std::string EndpointServer::spreadUrl() const { return baseUrl() + "/spread"; }

std::vector<ServedRequest> EndpointServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->served;
}

}  // namespace endpoint_server
