#include "app/runner.h"

#include "app/desktop_host.h"
#include "engine/host.h"

#include <filesystem>
#include <ostream>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/stored_settings.h"
#include "engine/tree_dump.h"
#include "engine/world.h"
#include "kelto/register.h"

namespace app {
namespace {

constexpr const char* kAppName = "keltokit";
constexpr const char* kBootScene = "Boot";

std::filesystem::path assetsFolder(const Options& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  if (const char* fromEnvironment = std::getenv("KELTO_ASSETS_DIR"); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  std::error_code ec;
  if (std::filesystem::is_directory(KELTO_DEFAULT_ASSETS_DIR, ec)) return KELTO_DEFAULT_ASSETS_DIR;
  return "assets";
}

void setUpDevice(const Options& options) {
  engine::DeviceInfo& device = engine::device();
  device = engine::detectDevice(kAppName);
  if (!options.deviceId.empty()) device.uniqueId = options.deviceId;
  if (options.lang == "zh") device.language = engine::SystemLanguage::ChineseSimplified;
  if (options.lang == "en") device.language = engine::SystemLanguage::English;
  if (!options.dataDir.empty()) engine::setPersistentDataPath(options.dataDir);
  if (options.seed) engine::Random::shared().seed(*options.seed);
}

}  // namespace

int run(const Options& options, std::ostream& out) {
  std::filesystem::path assets = assetsFolder(options);
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    engine::log::error("assets folder \"" + assets.string() + "\" not found; pass --assets DIR");
    return 1;
  }
  setUpDevice(options);
  engine::StoredSettings settings(engine::persistentDataPath() / "settings.json");
  engine::StoredSettings::setShared(&settings);
  KeltoKit::registerComponents();

  DesktopHost host;
  engine::setHost(&host);
  int status = 0;
  {
    engine::World world({.assetsRoot = assets});
    world.addSystem(&host);
    std::string first = options.scene.empty() ? kBootScene : options.scene;
    if (!world.loadSceneNow(first)) {
      status = 1;
    } else {
      const float dt = static_cast<float>(options.dt);
      for (long long frame = 0; !world.quitRequested() && (!options.frames || frame < *options.frames); ++frame)
        world.step(dt);
      if (options.dumpTree) out << engine::dumpTree(world);
      world.shutdown();
    }
  }
  engine::setHost(nullptr);
  settings.save();
  engine::StoredSettings::setShared(nullptr);
  return status;
}

}  // namespace app
