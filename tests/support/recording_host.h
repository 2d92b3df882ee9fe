#pragma once
// A host for tests: records every call in order, answers bool queries from a per-method
// script (false when unscripted), and sends queued call-backs to the node "AdsManager" at the
// next frame's beforeUpdate, as the real host delivers them on the main loop.
//
//   testing_support::RecordingHost host;
//   testing_support::ScopedHost installed(host, &world);  // declare after the world
//   host.answer("isInterstitialAdReady", true);
//   host.post("OnAdsDismissed", R"({"clicked":false,"rewarded":true})");
#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/host.h"
#include "engine/world.h"

namespace testing_support {

struct HostCall {
  std::string method;
  std::vector<engine::HostArgument> arguments;

  bool operator==(const HostCall&) const = default;
};

// Readable failure messages: method("text", 3).
inline void PrintTo(const HostCall& call, std::ostream* out) {
  *out << call.method << '(';
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    if (i) *out << ", ";
    if (const int* number = std::get_if<int>(&call.arguments[i])) *out << *number;
    else *out << '"' << std::get<std::string>(call.arguments[i]) << '"';
  }
  *out << ')';
}

class RecordingHost : public engine::Host {
 public:
  static constexpr std::string_view kCallbackNode = "AdsManager";

  void call(std::string_view method, std::span<const engine::HostArgument> arguments) override {
    calls_.push_back({std::string(method), {arguments.begin(), arguments.end()}});
  }

  bool callBool(std::string_view method, std::span<const engine::HostArgument> arguments) override {
    call(method, arguments);
    auto scripted = answers_.find(method);
    return scripted != answers_.end() && scripted->second;
  }

  // Delivers what was posted before this frame; call-backs posted while delivering wait for
  // the next frame.
  void beforeUpdate() override {
    engine::World* world = engine::World::current();
    if (!world) return;
    std::vector<std::pair<std::string, std::string>> due = std::move(queued_);
    queued_.clear();
    for (const auto& [name, argument] : due) engine::deliverHostMessage(*world, kCallbackNode, name, argument);
  }

  // The answer of callBool(method) from now on.
  void answer(std::string method, bool value) { answers_[std::move(method)] = value; }
  // Queues the call-back `name` with its text argument.
  void post(std::string name, std::string argument = {}) { queued_.emplace_back(std::move(name), std::move(argument)); }

  const std::vector<HostCall>& calls() const { return calls_; }
  std::vector<HostCall> callsOf(std::string_view method) const {
    std::vector<HostCall> matching;
    for (const HostCall& recorded : calls_)
      if (recorded.method == method) matching.push_back(recorded);
    return matching;
  }
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<HostCall> calls_;
  std::map<std::string, bool, std::less<>> answers_;
  std::vector<std::pair<std::string, std::string>> queued_;
};

// Installs a host as the host of this run and, when a world is given, as one of its systems,
// for its own lifetime. Declare it after the world so that it is removed first.
class ScopedHost {
 public:
  explicit ScopedHost(engine::Host& host, engine::World* world = nullptr) : host_(host), world_(world) {
    engine::setHost(&host_);
    if (world_) world_->addSystem(&host_);
  }
  ~ScopedHost() {
    if (world_ && engine::World::current() == world_) world_->removeSystem(&host_);
    engine::setHost(nullptr);
  }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  engine::Host& host_;
  engine::World* world_;
};

}  // namespace testing_support
