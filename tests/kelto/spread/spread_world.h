#pragma once
// The app with cross-promotion on, against a real endpoint server on a loopback port that
// answers from a temporary folder: "spread/<step>.json" for the next-app requests and
// "files/<name>" for pictures. A recording host stands in for the host activity, so analytics
// events and store openings are host calls the tests read.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/render/png_image.h"
#include "engine/stored_settings.h"
#include "kelto/net/web_request.h"
#include "kelto/spread/spread_manager.h"
#include "kelto/ui/ui_world.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "tools/endpoint_server/endpoint_server.h"

namespace spread_test {

using KeltoKit::Spread::SpreadManager;

// The promotion screen: a cover, and controls (follow and close buttons) in a fade group.
inline constexpr const char* kSpreadViewTemplate = R"({"name": "SpreadView",
    "components": [{"class": "RectTransform"},
                   {"class": "SpreadViewController",
                    "interfaceCanvasGroup": {"ref": "SpreadView/Controls", "component": "CanvasGroup"},
                    "spreadCover": {"ref": "SpreadView/Cover", "component": "Image"},
                    "spreadButton": {"ref": "SpreadView/Controls/Follow"}}],
    "children": [{"name": "Cover", "components": [{"class": "RectTransform"}, {"class": "Image"}]},
                 {"name": "Controls", "components": [{"class": "RectTransform"}, {"class": "CanvasGroup"}],
                  "children": [
                    {"name": "Follow", "components": [{"class": "RectTransform"}, {"class": "Image"},
                      {"class": "Button", "onClick": {"calls": [{"target": {"ref": "SpreadView", "component": "SpreadViewController"},
                                                                  "operation": "DoSpread"}]}}]},
                    {"name": "Close", "components": [{"class": "RectTransform"}, {"class": "Image"},
                      {"class": "Button", "onClick": {"calls": [{"target": {"ref": "SpreadView", "component": "SpreadViewController"},
                                                                  "operation": "Close"}]}}]}]}]})";

class SpreadWorld : public ui_test::UiWorld {
 private:
  // The lines of the app around the promotion (the ad configuration's request, 404s of pictures
  // a test does not serve) are not what the tests look at; captures of a test's own come after.
  engine::LogCapture background_;

 protected:
  SpreadWorld() : installed_(host) {
    std::filesystem::create_directories(serverRoot.path() / "files");  // served only when there at the start
    server = std::make_unique<endpoint_server::EndpointServer>(endpoint_server::EndpointServerOptions{serverRoot.path()});
    std::string error;
    EXPECT_TRUE(server->start(&error)) << error;
  }

  // The world goes first: the HTTP client's idle connections would hold the server's stop for
  // its keep-alive time.
  ~SpreadWorld() override {
    systems.reset();
    world.reset();
  }

  // A record as the endpoint writes it; its pictures are the server's files "<name>-icon.png",
  // "<name>-cover-zh.png" and "<name>-cover-en.png".
  std::string record(const std::string& name, int step) const {
    const std::string files = server->baseUrl() + "/files/";
    return R"({"zhName": ")" + name + R"(-zh", "enName": ")" + name + R"(", "appId": "com.example.)" + name +
           R"(", "iconUrl": ")" + files + name + R"(-icon.png", "converZhUrl": ")" + files + name +
           R"(-cover-zh.png", "converEnUrl": ")" + files + name + R"(-cover-en.png", "marketUrl": "market://details?id=)" +
           name + R"(", "marketWebUrl": "https://store.example.invalid/)" + name + R"(", "step": )" +
           std::to_string(step) + "}";
  }

  void serve(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((serverRoot.path() / path).parent_path());
    testing_support::writeFile(serverRoot.path() / path, text);
  }
  // A width x height PNG of one colour under "files/".
  void servePicture(const std::string& name, int width, int height, std::uint8_t red = 200) const {
    std::filesystem::create_directories(serverRoot.path() / "files");
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {red, 40, 90, 255});
    ASSERT_TRUE(engine::writePng(serverRoot.path() / "files" / name, width, height, pixels));
  }
  // The three pictures of record(name, ...), icons 8 x 8 and covers 16 x 8.
  void servePicturesOf(const std::string& name) const {
    servePicture(name + "-icon.png", 8, 8);
    servePicture(name + "-cover-zh.png", 16, 8);
    servePicture(name + "-cover-en.png", 16, 8);
  }

  // Settings with SPREAD on, the server as the endpoints for both languages and `recordJson` (or
  // none) as the settings' record.
  std::string settings(const std::string& recordJson, bool withScreen = true) const {
    return R"({"switchers": [{"type": "SPREAD", "value": true}],
        "adsHostZhUrl": ")" + server->adsUrl() + R"(", "adsHostEnUrl": ")" + server->adsUrl() + R"(",
        "spreadHostZhUrl": ")" + spreadEndpoint() + R"(", "spreadHostEnUrl": ")" + spreadEndpoint() + R"(",
        "marketInfo": {"marketId": "desktop", "marketPackage": "com.example.store"},
        "spreadConfig": )" + (recordJson.empty() ? std::string("null") : recordJson) +
           (withScreen ? R"(, "spreadViewScreenTemplate": {"asset": "templates/SpreadView.json"}})" : "}");
  }

  // Boots the app with `settingsJson` and steps the frame in which the cross-promotion manager
  // starts.
  void bootSpread(const std::string& settingsJson) {
    writeAsset("templates/SpreadView.json", kSpreadViewTemplate);
    boot(settingsJson);
    step();
    ASSERT_NE(SpreadManager::instance(), nullptr);
  }

  // As after quitting: a new world over the same data folder, the stored settings read again
  // from their file.
  void restart() {
    startWorld();
    store.emplace(data / "settings.json");
    engine::StoredSettings::setShared(&*store);
    bootApp();
    step();
  }

  KeltoKit::Utils::WebRequest& web() { return *KeltoKit::Manager::KeltoManager::webRequest(); }

  SpreadManager& spread() { return *SpreadManager::instance(); }

  // Steps frames a millisecond apart until `done` holds, so the server gets to answer; false
  // after `patience` (a safety net against a hang, not a measurement).
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Steps until every request of the HTTP component has called back.
  bool settle() {
    return stepUntil([this] { return web().pendingCount() == 0; });
  }

  // Requests the server saw for `path` ("/spread", "/files/x.png").
  std::vector<endpoint_server::ServedRequest> requestsFor(const std::string& path) const {
    std::vector<endpoint_server::ServedRequest> found;
    for (const auto& request : server->requests())
      if (request.path == path) found.push_back(request);
    return found;
  }

  std::filesystem::path cacheFile(const std::string& name) const { return data / "spread" / name; }
  std::string storedRecord() const { return engine::StoredSettings::shared().getString(SpreadManager::PREF_KEY_SPREAD_CONFIG); }
  // The data of a "spread" analytics event as the host receives it.
  static std::string eventOf(const std::string& type, const std::string& name) {
    return R"({"eventData":[{"key":"type","value":")" + type + R"("},{"key":"name","value":")" + name + R"("}]})";
  }
  // The "spread" analytics events as their JSON data, in order.
  std::vector<std::string> spreadEvents() const {
    std::vector<std::string> events;
    for (const auto& call : host.callsOf("customEvent"))
      if (std::get<std::string>(call.arguments.at(0)) == "spread") events.push_back(std::get<std::string>(call.arguments.at(1)));
    return events;
  }

  // The next-app endpoint of settings(): the server's unless a test names another.
  std::string spreadEndpoint() const { return spreadEndpointOverride.empty() ? server->spreadUrl() : spreadEndpointOverride; }

  testing_support::TempFolder serverRoot;
  std::unique_ptr<endpoint_server::EndpointServer> server;
  std::string spreadEndpointOverride;
  testing_support::RecordingHost host;

 private:
  testing_support::ScopedHost installed_;
};

}  // namespace spread_test
