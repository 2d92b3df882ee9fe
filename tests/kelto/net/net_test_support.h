#pragma once
// A world with a web request component, stepped frame by frame while a loopback server answers,
// and a callback recorder that says how often, where and with what it was called.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/world.h"
#include "kelto/net/web_request.h"
#include "support/temp_folder.h"

namespace KeltoKit::Utils::testing {

// What a callback saw, copied while it ran (the response dies with the call).
struct Answer {
  int calls = 0;
  bool hadResponse = false;
  std::string text;
  std::vector<std::uint8_t> bytes;
  long status = 0;
  bool duringStep = false;         // called while the world stepped a frame
  bool onTestThread = false;       // called on the thread that steps the world
  std::int64_t frame = -1;         // the frame it ran in
};

class NetWorld {
 public:
  NetWorld() : world_(engine::WorldSettings{assets_.path()}) {
    node_ = world_.createNode("Net");
    web_ = node_->addComponent<WebRequest>();
  }

  engine::World& world() { return world_; }
  engine::Node& node() { return *node_; }
  WebRequest& web() { return *web_; }

  // A callback that fills `answer`.
  WebCallback recordInto(Answer& answer) {
    return [this, &answer](const WebResponse* response) {
      ++answer.calls;
      answer.hadResponse = response != nullptr;
      answer.duringStep = stepping_;
      answer.onTestThread = std::this_thread::get_id() == testThread_;
      answer.frame = world_.time().frameCount;
      if (!response) return;
      answer.text = std::string(response->text());
      answer.bytes.assign(response->bytes().begin(), response->bytes().end());
      answer.status = response->statusCode();
    };
  }

  void step() {
    stepping_ = true;
    world_.step(1.0f / 60);
    stepping_ = false;
  }

  // Steps frames until `done` holds; a millisecond apart, so the server threads get to run.
  // Gives up after `patience` of real time (a safety net, not a measurement).
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }

 private:
  testing_support::TempFolder assets_;
  engine::World world_;
  engine::Node* node_ = nullptr;
  WebRequest* web_ = nullptr;
  bool stepping_ = false;
  std::thread::id testThread_ = std::this_thread::get_id();
};

}  // namespace KeltoKit::Utils::testing
