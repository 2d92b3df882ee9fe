#include "app/runner.h"

#include "app/desktop_host.h"
#include "app/level_choice.h"
#include "app/quit_signals.h"
#include "app/run_faults.h"
#include "app/script_player.h"
#include "engine/host.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/audio/openal_output.h"
#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/offscreen_gl_context.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "engine/random.h"
#include "engine/stored_settings.h"
#include "engine/tree_dump.h"
#include "engine/ui/canvas.h"
#include "engine/ui_draw/ui_painter.h"
#include "engine/world.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/autoplay.h"
#include "games/crossing/register_crossing.h"
#include "games/tiles/game2_autoplay.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/register_tiles.h"
#include "games/tiles/title/register_title.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/register.h"
#include "kelto/save/game_save.h"

namespace app {
namespace {

constexpr const char* kAppName = "keltokit";
constexpr const char* kDataLockFileName = "keltokit.lock";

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
  if (options.seed) {
    engine::Random::shared().seed(*options.seed);
    AIcontrol::seedSpeeds(*options.seed);
  }
  if (!options.today.empty()) KeltoKit::GameSave::PlayerLog::setTodayOverride(options.today);
  device.screenWidth = options.size.width;  // a window replaces these with its drawn size
  device.screenHeight = options.size.height;
}

// The renderer and what it draws into: nothing when headless, a windowless OpenGL context for a
// headless screenshot, else the window. Destroyed renderer first.
struct Graphics {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::OffscreenGlContext> offscreen;
  std::unique_ptr<engine::Renderer> renderer;
};

// False, with the reason logged, when the window or the OpenGL renderer cannot start.
bool openGraphics(const Options& options, Graphics& graphics) {
  if (options.headless && options.screenshot.empty()) {
    graphics.renderer = std::make_unique<engine::NullRenderer>();
    return true;
  }
  std::string error;
  engine::GlProcLookup lookup;
  if (options.headless) {
    graphics.offscreen = engine::OffscreenGlContext::create(error);
    if (!graphics.offscreen) {
      engine::log::error("cannot draw a headless screenshot: " + error);
      return false;
    }
    lookup = &engine::OffscreenGlContext::procAddress;
  } else {
    engine::WindowSettings settings{.width = options.size.width,
                                    .height = options.size.height,
                                    .fullscreen = options.fullscreen,
                                    .vsync = !options.fps};
    graphics.window = engine::SdlWindow::open(settings, error);
    if (!graphics.window) {
      engine::log::error(error + "; without a display, run with --headless");
      return false;
    }
    lookup = &engine::SdlWindow::procAddress;
  }
  graphics.renderer = engine::GlRenderer::create({.lookup = lookup, .offscreen = options.headless});
  if (graphics.renderer) engine::installUiPainter(*graphics.renderer);
  return graphics.renderer != nullptr;
}

// What the frame loops look at, besides the frames they step.
struct FrameLoop {
  const Options& options;
  engine::World& world;
  Graphics& graphics;
  RunFaults& faults;
};

// Headless there is nobody to read a fault's message, so it ends the run, unless a picture is
// asked for (which then shows the message).
bool faultEndsRun(const Options& options) { return options.headless && options.screenshot.empty(); }

// Between frames: whether a fault ends the run, the game quit or a quit signal came.
bool runIsOver(FrameLoop& loop) {
  const bool faultEnds = loop.faults.look(loop.world) && faultEndsRun(loop.options);
  return faultEnds || loop.world.quitRequested() || quitSignalled();
}

// Steps frames, numbered on from `frame`, until the frame budget is spent, the run is over or the
// window closes; with --screenshot, until that frame is written. The window runs on wall-clock
// time, headless on --dt per frame. Returns the exit status.
int stepFrames(FrameLoop& loop, long long frame = 0) {
  const Options& options = loop.options;
  Graphics& graphics = loop.graphics;
  engine::FrameClock clock(options.fps);
  const bool screenshot = !options.screenshot.empty();
  for (; !runIsOver(loop) && (!options.frames || frame < *options.frames); ++frame) {
    if (graphics.window) {
      engine::WindowEvents events = graphics.window->pumpEvents(engine::Input::shared());
      if (events.quit) break;
      if (events.paused) loop.world.setApplicationPaused(*events.paused);
      if (events.resized) engine::resizeCanvases(loop.world, events.resized->x, events.resized->y);
    }
    loop.world.step(graphics.window ? clock.nextFrame() : static_cast<float>(options.dt));
    if (screenshot && frame == options.atFrame) return graphics.renderer->capture(options.screenshot) ? 0 : 1;
    if (graphics.window) {
      graphics.window->swapBuffers();
      clock.waitForCap();
    }
  }
  if (!screenshot) return 0;
  engine::log::error("the run ended before frame " + std::to_string(options.atFrame) + "; no screenshot written to \"" +
                     options.screenshot + "\"");
  return 1;
}

// Plays the script; with --screenshot the run's frames are counted from the script's first, the
// run ends at that frame, and a script that ends sooner is followed by plain frames up to it.
// Returns the exit status.
int playThenShoot(FrameLoop& loop, const Script& script, std::ostream& out) {
  const Options& options = loop.options;
  const bool screenshot = !options.screenshot.empty();
  long long frame = 0;
  std::optional<int> shotStatus;
  bool over = false;
  AfterFrame afterFrame = [&] {
    if (screenshot && frame == options.atFrame) shotStatus = loop.graphics.renderer->capture(options.screenshot) ? 0 : 1;
    ++frame;
    over = runIsOver(loop);
    return over || shotStatus.has_value();
  };
  int status = playScript(script, loop.world, static_cast<float>(options.dt), out, std::cerr, afterFrame);
  if (shotStatus) return *shotStatus;
  if (over || status != 0 || !screenshot) return status;
  return stepFrames(loop, frame);
}

// Silence when headless or muted; else the sound device, or silence with one warning without one.
std::unique_ptr<engine::AudioOutput> openSound(const Options& options, const std::filesystem::path& assets) {
  if (options.headless || options.mute) return std::make_unique<engine::NullAudioOutput>();
  return engine::openAudioOutput({.assetsRoot = assets});
}

}  // namespace

int run(const Options& options, std::ostream& out) {
  std::filesystem::path assets = assetsFolder(options);
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    engine::log::error("assets folder \"" + assets.string() + "\" not found; pass --assets DIR");
    return 1;
  }
  std::optional<Script> script;
  if (!options.play.empty()) {
    std::string problem;
    script = loadScript(options.play, problem);
    if (!script) {
      engine::log::error(problem);
      return 2;
    }
  }
  installQuitSignals();
  setUpDevice(options);
  std::string lockError;
  std::unique_ptr<engine::FolderLock> dataLock =
      engine::FolderLock::acquire(engine::persistentDataPath(), kDataLockFileName, lockError);
  if (!dataLock) {
    engine::log::error("cannot use the data folder: " + lockError + "; pass another with --data-dir");
    return 1;
  }
  Graphics graphics;
  if (!openGraphics(options, graphics)) return 1;
  engine::StoredSettings settings(engine::persistentDataPath() / "settings.json");
  engine::StoredSettings::setShared(&settings);
  KeltoKit::registerComponents();
  registerCrossingComponents();
  registerTilesComponents();
  registerTilesTitle();
  engine::registerRenderComponents();

  // A window gives a person time to read the ad and click it; headless, the flag decides at once.
  DesktopHost host(std::cout, adOutcomeNamed(options.ads).value_or(AdOutcome::Rewarded), options.headless ? 2.0f : 5.0f);
  engine::setHost(&host);
  KeltoKit::Manager::KeltoManager::OverrideEndpoints(options.adsEndpoint, options.spreadEndpoint);
  int status = 0;
  std::unique_ptr<engine::AudioOutput> sound = openSound(options, assets);
  {
    AutoplayRun autoplay;  // outlives the world, whose scene hooks point at it
    engine::World world({.assetsRoot = assets});
    Tesk::PatternSettings::PatternSettingsLoad(world.resources());
    engine::EngineSystems systems(world, sound.get());
    engine::PhysicsSystem physics(world);
    world.addSystem(&host);
    engine::RenderSystem rendering(world, *graphics.renderer);
    if (options.autoplay) installAutoplay(world, autoplay);
    if (options.autoplay) Tesk::installTilesAutoplay(world);
    RunFaults faults(world, autoplay);
    FrameLoop loop{options, world, graphics, faults};
    world.loadSceneNow(firstScene(options));  // a failure is one of the faults
    const std::string levelError = options.level ? levelChoiceError(*options.level) : std::string();
    if (!levelError.empty()) {
      engine::log::error(levelError);
      status = 2;
    } else {
      if (options.level) enterLevelOnMainScene(world, *options.level);
      status = script ? playThenShoot(loop, *script, out) : stepFrames(loop);
      faults.look(world);
      if (faults.any()) status = 1;
    }
    if (options.dumpTree) out << engine::dumpTree(world);
    world.shutdown();
    world.removeSystem(&host);
  }
  engine::setHost(nullptr);
  settings.save();
  engine::StoredSettings::setShared(nullptr);
  return status;
}

}  // namespace app
