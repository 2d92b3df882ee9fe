#pragma once
// The OpenGL 3.3 core renderer. Per frame: the enabled cameras draw in turn (render-target
// cameras first, then by depth), each clearing its picture as its clear flags say and drawing
// every visible mesh renderer lit by the first enabled light; then the UI hook draws on top of
// the screen. Needs a current OpenGL 3.3 core context for its whole life.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/gl_mesh_pass.h"
#include "engine/render/gl_meshes.h"
#include "engine/render/gl_sky_pass.h"
#include "engine/render/gl_textures.h"
#include "engine/render/gl_ui_context.h"
#include "engine/render/png_image.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;

struct GlRendererSettings {
  GlProcLookup lookup;  // the context's function lookup
  // No window: the screen is a framebuffer of our own, device().screenWidth x screenHeight.
  bool offscreen = false;
};

class GlRenderer final : public Renderer {
 public:
  // Null, with an error line, when the context lacks a function or a shader does not build.
  static std::unique_ptr<GlRenderer> create(const GlRendererSettings& settings);
  ~GlRenderer() override = default;

  void render(World& world) override;
  // Writes the screen as drawn by the last render() (call it before swapping buffers).
  bool capture(const std::filesystem::path& path) override;
  // The screen as drawn by the last render(); opaque, top row first.
  Bitmap readScreen();
  // The colour texture of a render target; 0 before its first frame or for an unknown name.
  GLuint textureId(std::string_view targetName) const;

 private:
  GlRenderer(const GlApi& gl, bool offscreen);
  bool build(std::string& error);

  glm::ivec2 screenSize() const;
  GLuint screenFramebuffer() const;
  void syncTargets();
  std::vector<DrawItem> gatherDrawItems(World& world);
  static Lighting gatherLighting(World& world);
  bool bindPicture(const Camera& camera);  // false: the camera has no picture to draw into
  void drawCamera(const Camera& camera, const std::vector<DrawItem>& items, const Lighting& lighting);

  GlApi gl_;
  GlMeshes meshes_{gl_};
  GlTextures textures_{gl_};
  GlMeshPass meshPass_{gl_};
  GlSkyPass skyPass_{gl_};
  GlUiContext ui_;
  std::unique_ptr<GlFramebuffer> offscreenScreen_;  // only without a window
  std::map<std::string, std::unique_ptr<GlFramebuffer>, std::less<>> targets_;
  std::set<std::string, std::less<>> reportedTargets_;  // unknown names already logged
};

}  // namespace engine
