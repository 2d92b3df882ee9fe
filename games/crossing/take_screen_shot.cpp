/*
 * Polls a key each update and captures in two stages: the resize, the file name and the counter
 * are settled at once, while the picture is written by a coroutine that resumes at the end of the
 * frame. The counter sits in the stored settings, not in the component, and the renderer is one
 * static pointer, so all instances share both.
 */
#include "games/crossing/take_screen_shot.h"

#include <string>
#include <system_error>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/stored_settings.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace {

constexpr const char* kCounterKey = "number";
constexpr const char* kCaptureKey = "g";

// The screen and every canvas on it take the new size in pixels. A desktop window keeps its own
// size: only headless screens follow.
void setScreenResolution(engine::World& world, int width, int height) {
  engine::device().screenWidth = width;
  engine::device().screenHeight = height;
  for (engine::Canvas* canvas : world.findObjectsOfType<engine::Canvas>(true)) canvas->setScreenSize(width, height);
}

}  // namespace

engine::Renderer* takeScreenShot::renderer_ = nullptr;

void takeScreenShot::Reflect(engine::Reflection<takeScreenShot>& r) {
  r.field("width", &takeScreenShot::width).field("height", &takeScreenShot::height);
}

void takeScreenShot::Start() { setEnabled(false); }

void takeScreenShot::Update() {
  if (engine::Input::shared().keyDown(kCaptureKey)) Capture();
}

void takeScreenShot::Capture() {
  if (width <= 0 || height <= 0) {
    engine::log::error(describe() + ": cannot capture at " + std::to_string(width) + "x" + std::to_string(height) +
                       "; width and height must be positive");
    return;
  }
  // The resize comes before the name is built, because the name reads the size back from the
  // device: 1080 x 1920 with the counter at 0 gives "ScreenShot-1080X1920-0.png".
  setScreenResolution(*world(), width, height);
  engine::StoredSettings& store = engine::StoredSettings::shared();
  const int number = store.getInt(kCounterKey, 0);
  const std::string name = "ScreenShot-" + std::to_string(engine::device().screenWidth) + "X" +
                           std::to_string(engine::device().screenHeight) + "-" + std::to_string(number) + ".png";
  startCoroutine(writeAtEndOfFrame(engine::persistentDataPath() / name));
  // The number is used up before the picture is written, so a failed capture leaves a gap, and two
  // captures in one frame still get different names.
  store.setInt(kCounterKey, number + 1);
}

// The path is taken by value because the coroutine outlives the caller's temporary once it
// suspends.
engine::Task takeScreenShot::writeAtEndOfFrame(std::filesystem::path file) {
  co_await engine::WaitForEndOfFrame{};
  // Tested after the wait, so the renderer that counts is the one installed at the end of the
  // frame.
  if (!renderer_) {
    engine::log::error("cannot capture \"" + file.string() + "\": no renderer draws the screen");
    co_return;
  }
  std::error_code ignored;  // a folder that cannot be made fails the capture, which logs it
  std::filesystem::create_directories(file.parent_path(), ignored);
  if (renderer_->capture(file)) engine::log::info("screenshot written to " + file.string());
}
