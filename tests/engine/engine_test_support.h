#pragma once
// Shared pieces of the engine core tests: a world over a temporary assets folder, a component
// that records every lifecycle call into one shared log, and helpers to filter that log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace engine::testing {

// Every recorded call, as "<label>.<what>", in order.
inline std::vector<std::string>& callLog() {
  static std::vector<std::string> log;
  return log;
}

inline void record(std::string entry) { callLog().push_back(std::move(entry)); }

// The entries of the log whose part after the last '.' is one of `what`.
inline std::vector<std::string> logOf(std::initializer_list<std::string_view> what) {
  std::vector<std::string> kept;
  for (const std::string& entry : callLog()) {
    std::string_view tail = std::string_view(entry).substr(entry.rfind('.') + 1);
    for (std::string_view wanted : what)
      if (tail == wanted) kept.push_back(entry);
  }
  return kept;
}

// Records each lifecycle hook as "<label>.<Hook>"; the label defaults to the node's name.
// `react`, when set, runs after each record, so a test can act from inside any hook.
class Recorder : public Component {
 public:
  std::string label;
  std::function<void(Recorder&, std::string_view hook)> react;

  void Awake() override { hook("Awake"); }
  void OnEnable() override { hook("OnEnable"); }
  void Start() override { hook("Start"); }
  void FixedUpdate() override { hook("FixedUpdate"); }
  void Update() override { hook("Update"); }
  void LateUpdate() override { hook("LateUpdate"); }
  void OnDisable() override { hook("OnDisable"); }
  void OnDestroy() override { hook("OnDestroy"); }

  static void Reflect(Reflection<Recorder>& r) { r.field("label", &Recorder::label); }

 private:
  void hook(std::string_view name) {
    record((label.empty() ? node().name() : label) + "." + std::string(name));
    if (react) react(*this, name);
  }
};

// A fresh world over an empty temporary assets folder. The fixed step equals the default frame
// time, so every frame runs exactly one FixedUpdate round.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;  // exact in binary, so time sums stay exact

  EngineTest() {
    registerComponent<Recorder>("Recorder");
    callLog().clear();
    world.time().fixedDeltaTime = kFrame;
  }
  ~EngineTest() override { callLog().clear(); }

  void SetUp() override { ASSERT_FALSE(assets.path().empty()) << "no temporary folder"; }

  void step(int frames = 1, float seconds = kFrame) {
    for (int i = 0; i < frames; ++i) world.step(seconds);
  }

  void writeAsset(const std::string& assetPath, std::string_view text) {
    testing_support::writeFile(assets.path() / assetPath, text);
  }

  // A component attached after `setUp` ran on it, so it can react from its very first hook.
  template <class T = Recorder>
  T* attach(Node* node, const std::function<void(T&)>& setUp) {
    auto component = std::make_unique<T>();
    setUp(*component);
    return static_cast<T*>(node->attach(std::move(component)));
  }

  testing_support::TempFolder assets;
  World world{WorldSettings{.assetsRoot = assets.path()}};
};

using Log = std::vector<std::string>;

}  // namespace engine::testing
