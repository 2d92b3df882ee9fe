#pragma once
// The ads manager on its "AdsManager" node in a world of its own, with the recording host, an
// in-memory stored-settings store and a context whose app facts each test sets.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "kelto/bridge/ads_manager.h"
#include "kelto/net/web_request.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace KeltoKit::Bridge::testing {

struct SentEvent {
  std::string eventId, key, value;
  bool operator==(const SentEvent&) const = default;
};

inline void PrintTo(const SentEvent& event, std::ostream* out) {
  *out << event.eventId << '{' << event.key << ": " << event.value << '}';
}

// Answers what each test put in `facts`, `noAdsOn` and `builtIn`; records the events.
class FakeContext : public AdsContext {
 public:
  std::optional<AdsAppFacts> facts;
  bool noAdsOn = false;
  std::optional<AdsConfig> builtIn;
  Utils::WebRequest* web = nullptr;
  mutable std::vector<SentEvent> events;

  std::optional<AdsAppFacts> app() const override { return facts; }
  bool noAds() const override { return noAdsOn; }
  const AdsConfig* builtInConfig() const override { return builtIn ? &*builtIn : nullptr; }
  Utils::WebRequest* webRequest() const override { return web; }
  void sendEvent(const std::string& eventId, const std::string& key, const std::string& value) const override {
    events.push_back({eventId, key, value});
  }
};

// A network `key` with one unit id and weight `weight` for every ad kind.
inline AdsData network(const std::string& key, int weight = 1) {
  AdsIds ids{weight, {key + "-unit"}};
  return {key, key + "-app", ids, ids, ids, ids};
}

inline AdsConfig config(int version, std::vector<AdsData> networks) { return {version, std::move(networks)}; }

// What one show's callback was answered with, and how often.
struct Answers {
  std::vector<bool> results;
  AdsManager::AdsCallback record() {
    return [this](bool result) { results.push_back(result); };
  }
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() : world(engine::WorldSettings{assets.path()}) {
    engine::registerComponent<AdsManager>("AdsManager");
    engine::StoredSettings::setShared(&store);
    context = std::make_shared<FakeContext>();
  }
  ~AdsTest() override { engine::StoredSettings::setShared(nullptr); }

  // Adds the ads manager; its start-up runs at the next step.
  AdsManager& createAds() {
    ads = world.createNode("AdsManager")->addComponent<AdsManager>();
    ads->setContext(context);
    return *ads;
  }
  // Adds the ads manager with `inForce` as the built-in configuration and runs its start-up.
  AdsManager& startAds(std::optional<AdsConfig> inForce) {
    context->builtIn = std::move(inForce);
    createAds();
    step();
    host.clearCalls();
    return *ads;
  }
  void step() { world.step(1.0f / 60); }
  // Steps frames until `done` holds; a millisecond apart, so a loopback server gets to answer.
  bool stepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::vector<testing_support::HostCall> initAdsCalls() const { return host.callsOf("initAds"); }

  engine::LogCapture quiet;  // the info lines of start-up; tests capture what they check
  testing_support::TempFolder assets;
  engine::StoredSettings store{{}};
  engine::World world;
  testing_support::RecordingHost host;
  testing_support::ScopedHost installed{host, &world};
  std::shared_ptr<FakeContext> context;
  AdsManager* ads = nullptr;
};

}  // namespace KeltoKit::Bridge::testing
