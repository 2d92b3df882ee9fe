// Frames per second of a 3D scene of 2,000 lit cubes in a 720x1280 window, and the cost of
// getting the first frame on screen. Needs a display: run under
//   xvfb-run -a -s "-screen 0 1920x1440x24" build/render_bench
// (Mesa's software renderer there). Without one, the benchmarks report an error and skip. The
// renderer works on several threads, so the figures are wall-clock time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/world.h"

namespace {

constexpr int kColumns = 40, kRows = 50;  // 2,000 cubes
constexpr float kFrame = 1.0f / 60;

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
      node->transform().localPosition = {(column - kColumns / 2) * 1.5f, 0, row * 1.5f};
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

}  // namespace

BENCHMARK_MAIN();
