#pragma once
// A developer tool: while enabled, the key G sets the screen to width x height and writes the
// frame to "ScreenShot-<w>X<h>-<n>.png" in the data folder, n being the stored counter "number".
// It disables itself at start, so something must enable it for the key to work.
#include <filesystem>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/render/renderer.h"
#include "engine/task.h"

class takeScreenShot : public engine::Component {
 public:
  int width = 1080, height = 1920;  // pixels

  // The renderer whose frames are written; not owned, it must outlive its use. The runner
  // installs it; with none a screenshot is refused with an error line.
  static void useRenderer(engine::Renderer* renderer) { renderer_ = renderer; }

  void Start() override;
  void Update() override;
  // Resizes the screen, names the file and counts it now; the picture is written at the end of
  // this frame, once it has been drawn at the new size.
  void Capture();

  static void Reflect(engine::Reflection<takeScreenShot>& r);

 private:
  engine::Task writeAtEndOfFrame(std::filesystem::path file);

  static engine::Renderer* renderer_;
};
