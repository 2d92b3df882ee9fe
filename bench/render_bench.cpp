// Frames per second in a 720x1280 window of the real main menu (booted through the game's boot
// scene and its managers, as the game starts) and of a 3D scene of 2,000 lit cubes, the cost of
// getting the cubes' first frame on screen, and the time from starting the game's process to its
// first frame written. Needs a display: run
//   xvfb-run -a -s "-screen 0 1920x1440x24" build/bench/render_bench
// (Mesa's software renderer there). Without one, the benchmarks report an error and skip. The
// renderer works on several threads, so the figures are wall-clock time. The game's assets are
// $KELTO_ASSETS_DIR, else the assets folder beside the build folder; the game is "kelto" in the
// build folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/device.h"
#include "engine/engine_systems.h"
#include "engine/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/stored_settings.h"
#include "engine/ui_draw/ui_painter.h"
#include "engine/world.h"
#include "games/crossing/register_crossing.h"
#include "kelto/register.h"

namespace {

namespace fs = std::filesystem;

// The build folder: this program lives in its bench/ folder.
fs::path buildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

fs::path assetsFolder() {
  if (const char* assets = std::getenv("KELTO_ASSETS_DIR"); assets && *assets) return assets;
  return buildFolder().parent_path() / "assets";
}

// A fresh folder for the save file and stored settings, removed with it.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "render_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

constexpr int kColumns = 40, kRows = 50;  // 2,000 cubes
constexpr float kFrame = 1.0f / 60;
constexpr int kBootFrames = 60;  // the boot scene opens the main one within a few frames

void buildCubes(engine::World& world) {
  engine::Node* eye = world.createNode("Camera");
  eye->transform().localPosition = {0, 60, -20};
  eye->transform().setLocalEulerAngles({60, 0, 0});
  eye->addComponent<engine::Camera>();
  engine::Node* sun = world.createNode("Sun");
  sun->transform().setLocalEulerAngles({50, -30, 0});
  sun->addComponent<engine::Light>();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      engine::Node* node = world.createNode("Cube");
      node->transform().localPosition = {float(column - kColumns / 2) * 1.5f, 0, float(row) * 1.5f};
      node->transform().setLocalEulerAngles({0, float(row * 7 + column * 13), 0});
      auto* cube = node->addComponent<engine::MeshRenderer>();
      cube->material.color = {float(column) / kColumns, float(row) / kRows, 0.6f, 1};
    }
  }
}

struct Screen {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::GlRenderer> renderer;
};

// False, with the reason given to the benchmark, when there is no display.
bool openScreen(benchmark::State& state, Screen& screen) {
  std::string error;
  screen.window = engine::SdlWindow::open({.width = 720, .height = 1280, .vsync = false}, error);
  if (screen.window) screen.renderer = engine::GlRenderer::create({.lookup = &engine::SdlWindow::procAddress});
  if (!screen.renderer) state.SkipWithError(("no window to draw in: " + error).c_str());
  return screen.renderer != nullptr;
}

void drawFrame(engine::World& world, Screen& screen) {
  screen.window->pumpEvents(engine::Input::shared());
  world.step(kFrame);
  screen.window->swapBuffers();
}

void BM_FrameOf2000Cubes(benchmark::State& state) {
  Screen screen;
  if (!openScreen(state, screen)) return;
  engine::World world;
  engine::RenderSystem rendering(world, *screen.renderer);
  buildCubes(world);
  drawFrame(world, screen);  // textures, meshes and shaders are ready from here on
  for (auto _ : state) drawFrame(world, screen);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = engine::device().screenWidth;
  state.counters["height"] = engine::device().screenHeight;
}
// Steps the boot scene until it has opened the main scene; false when it does not.
bool bootToTheMainScene(engine::World& world, Screen& screen) {
  if (!world.loadSceneNow("Boot")) return false;
  for (int frame = 0; frame < kBootFrames && world.sceneName() != "Main"; ++frame) drawFrame(world, screen);
  return world.sceneName() == "Main";
}

// The main scene's menu, drawn by the UI painter, its opening tween over.
void BM_FrameOfTheMainMenu(benchmark::State& state) {
  Screen screen;
  if (!openScreen(state, screen)) return;
  engine::installUiPainter(*screen.renderer);
  TempFolder data;
  engine::setPersistentDataPath(data.path);
  engine::StoredSettings settings(data.path / "settings.json");
  engine::StoredSettings::setShared(&settings);
  KeltoKit::registerComponents();
  registerCrossingComponents();
  {
    engine::World world({.assetsRoot = assetsFolder()});
    engine::EngineSystems systems(world);
    engine::PhysicsSystem physics(world);
    engine::RenderSystem rendering(world, *screen.renderer);
    if (!bootToTheMainScene(world, screen)) {
      state.SkipWithError(("the boot scene does not open the main one from " + assetsFolder().string()).c_str());
    } else {
      for (int frame = 0; frame < 60; ++frame) drawFrame(world, screen);
      for (auto _ : state) drawFrame(world, screen);
      state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    world.shutdown();
  }
  engine::StoredSettings::setShared(nullptr);
}
BENCHMARK(BM_FrameOfTheMainMenu)->Unit(benchmark::kMillisecond)->MinTime(5)->UseRealTime();

BENCHMARK(BM_FrameOf2000Cubes)->Unit(benchmark::kMillisecond)->MinTime(5)->UseRealTime();

// Window, context and renderer creation, building the scene, and its first frame swapped.
void BM_FirstFrameOf2000Cubes(benchmark::State& state) {
  for (auto _ : state) {
    Screen screen;
    if (!openScreen(state, screen)) return;
    engine::World world;
    engine::RenderSystem rendering(world, *screen.renderer);
    buildCubes(world);
    drawFrame(world, screen);
  }
}
BENCHMARK(BM_FirstFrameOf2000Cubes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The game's process from its start until it has written its first frame (the main menu) and
// quit: an upper bound of the time to the first frame drawn.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  TempFolder data;
  const fs::path game = buildFolder() / "kelto";
  const std::string command = game.string() + " --mute --assets " + assetsFolder().string() + " --data-dir " +
                              data.path.string() + " --size 720x1280 --at-frame 0 --screenshot " +
                              (data.path / "first.png").string() + " > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError(("the game did not write its first frame: " + command).c_str());
      return;
    }
  }
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
