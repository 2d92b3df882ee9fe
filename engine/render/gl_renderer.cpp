/*
 * Turns a world into one finished frame. Framebuffers are first brought in line with the wanted
 * sizes, then mesh draws and lighting are gathered once and reused for each camera, and finally
 * the UI goes over the screen. Cameras whose picture is unavailable are skipped, while the rest of
 * the frame still draws. Reading the screen back relies on the framebuffer contents that the last
 * render left behind.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_targets.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {
namespace {

glm::vec3 toVec3(const Color& c) { return {c.r, c.g, c.b}; }

template <class T>
std::vector<T*> enabledOfType(World& world) {
  // Filtering keeps the order in which the world returned the components; gatherLighting depends
  // on it for its choice of light.
  std::vector<T*> found = world.findObjectsOfType<T>();
  std::erase_if(found, [](T* component) { return !component->isActiveAndEnabled(); });
  return found;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererSettings& settings) {
  GlApi gl;
  std::string error;
  if (!gl.load(settings.lookup, error)) {
    log::error("cannot start the OpenGL renderer: " + error);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it. The local table is copied
  // into the renderer, whose passes refer to that copy.
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(gl, settings.offscreen));
  if (!renderer->build(error)) {
    log::error("cannot start the OpenGL renderer: " + error);
    return nullptr;
  }
  return renderer;
}

GlRenderer::GlRenderer(const GlApi& gl, bool offscreen)
    : gl_(gl), ui_(gl_, textures_, [this](std::string_view name) {
        // Runs at lookup time, so it sees the current targets. It must not be called during
        // construction, because targets_ is declared after ui_ and does not exist yet.
        auto it = targets_.find(name);
        if (it == targets_.end()) return UiTexture{};
        return UiTexture{it->second->colorTexture(), it->second->size().x, it->second->size().y};
      }) {
  if (offscreen) offscreenScreen_ = std::make_unique<GlFramebuffer>(gl_);
}

bool GlRenderer::build(std::string& error) {
  // Stops at the first failure, so the error describes that pass.
  return meshPass_.build(error) && skyPass_.build(error) && ui_.build(error);
}

glm::ivec2 GlRenderer::screenSize() const {
  // Keeps each side at 1 or more, so a reported width of 0 becomes 1.
  return {std::clamp(device().screenWidth, 1, RenderTargets::kMaxSide),
          std::clamp(device().screenHeight, 1, RenderTargets::kMaxSide)};
}

// 0 is the window's own framebuffer. An offscreen screen that could not be created also gives 0.
GLuint GlRenderer::screenFramebuffer() const { return offscreenScreen_ ? offscreenScreen_->framebuffer() : 0; }

GLuint GlRenderer::textureId(std::string_view targetName) const {
  auto it = targets_.find(targetName);
  return it == targets_.end() ? 0 : it->second->colorTexture();
}

void GlRenderer::render(World& world) {
  if (offscreenScreen_ && !offscreenScreen_->resize(screenSize()))
    log::error("the offscreen screen of " + std::to_string(screenSize().x) + "x" + std::to_string(screenSize().y) +
               " pixels cannot be created");
  // Must precede the cameras, which look their targets up by name in bindPicture.
  syncTargets();
  std::vector<DrawItem> items = gatherDrawItems(world);
  Lighting lighting = gatherLighting(world);

  std::vector<Camera*> cameras = Camera::allCameras();
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    // When just one of the two draws into a target, that one goes first whatever its depth. A
    // target camera at depth 5 thus precedes screen cameras at -1 and 0.
    if (a->targetTexture.empty() != b->targetTexture.empty()) return !a->targetTexture.empty();
    return a->depth < b->depth;
  });
  bool screenDrawn = false;
  for (const Camera* camera : cameras) {
    if (!bindPicture(*camera)) continue;
    drawCamera(*camera, items, lighting);
    screenDrawn = screenDrawn || camera->targetTexture.empty();
  }

  // The last camera may have left a render target bound, and with no cameras nothing has bound the
  // screen yet.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
  gl_.Viewport(0, 0, screenSize().x, screenSize().y);
  // Without a screen camera, the previous contents would otherwise remain under the UI.
  if (!screenDrawn) {
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (uiHook()) {
    ui_.begin(screenSize(), world.resources());
    uiHook()(world, ui_);
    ui_.end();
  }
}

void GlRenderer::syncTargets() {
  const auto& wanted = RenderTargets::shared().all();
  // Dropping an entry destroys its framebuffer and GL objects.
  std::erase_if(targets_, [&](const auto& entry) { return !wanted.contains(entry.first); });
  for (const auto& [name, size] : wanted) {
    auto& target = targets_[name];
    if (!target) target = std::make_unique<GlFramebuffer>(gl_);
    // The insert succeeds once per name, so a target that fails every frame is logged once.
    // bindPicture uses the same set and therefore stays quiet about it too.
    if (!target->resize(size) && reportedTargets_.insert(name).second)
      log::error("render target \"" + name + "\" of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                 " pixels cannot be created");
  }
}

std::vector<DrawItem> GlRenderer::gatherDrawItems(World& world) {
  std::vector<DrawItem> items;
  for (const MeshRenderer* renderer : enabledOfType<MeshRenderer>(world)) {
    DrawItem item;
    item.model = renderer->transform().localToWorldMatrix();
    // The upper 3x3 part holds rotation and scale. Scales (2, 1, -1) give -2, a mirrored item; (2,
    // 0, 1) give 0, which has no inverse for the normal matrix.
    float determinant = glm::determinant(glm::mat3(item.model));
    if (determinant == 0 || !std::isfinite(determinant)) continue;  // flattened to nothing
    // The inverse transpose keeps normals perpendicular to stretched surfaces: scale (2, 1, 1)
    // scales normals by (0.5, 1, 1). The fragment shader restores their length.
    item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    item.mirrored = determinant < 0;
    item.mesh = &meshes_.get(renderer->mesh);
    const Material& material = renderer->drawnMaterial();
    item.texture = material.texture ? &textures_.picture(world.resources().fullPath(material.texture->path))
                                    : &textures_.white();
    item.color = toVec4(material.color);
    item.unlit = material.unlit;
    // Either the material's alpha or the texture itself is enough to put the item in the blended
    // group.
    item.translucent = material.color.a < 1 || item.texture->translucent;
    items.push_back(item);
  }
  return items;
}

Lighting GlRenderer::gatherLighting(World& world) {
  Lighting lighting;
  lighting.ambient = toVec3(RenderSettings::current().ambientColor);
  std::vector<Light*> lights = enabledOfType<Light>(world);
  // The default light colour is black, so only the ambient term remains.
  if (lights.empty()) return lighting;
  const Light& light = *lights.front();
  // The light shines along its forward axis, while the shader wants the direction back towards it.
  lighting.toLight = -glm::normalize(light.transform().forward());
  lighting.lightColor = toVec3(light.color) * light.intensity;
  return lighting;
}

bool GlRenderer::bindPicture(const Camera& camera) {
  if (camera.targetTexture.empty()) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    gl_.Viewport(0, 0, screenSize().x, screenSize().y);
    return true;
  }
  auto it = targets_.find(camera.targetTexture);
  // A known target can still have no framebuffer, when its creation failed in syncTargets.
  if (it == targets_.end() || !it->second->framebuffer()) {
    if (reportedTargets_.insert(camera.targetTexture).second)
      log::error(camera.describe() + ": render target \"" + camera.targetTexture +
                 "\" is not defined; the camera draws nothing");
    return false;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, it->second->framebuffer());
  gl_.Viewport(0, 0, it->second->size().x, it->second->size().y);
  return true;
}

void GlRenderer::drawCamera(const Camera& camera, const std::vector<DrawItem>& items, const Lighting& lighting) {
  // Clearing depth has no effect while depth writes are off.
  gl_.DepthMask(GL_TRUE);
  const SkyMaterial* sky = RenderSettings::current().skybox.get();
  // The Skybox flag without a sky material falls through to the background colour.
  if (camera.clearFlags == CameraClearFlags::Skybox && sky) {
    // Colour needs no clearing here, because the sky's triangle covers the whole picture.
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    skyPass_.draw(camera, *sky);
  } else {
    const Color& background = camera.backgroundColor;
    gl_.ClearColor(background.r, background.g, background.b, background.a);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  meshPass_.draw(items, viewProjection, camera.transform().position(), lighting);
}

Bitmap GlRenderer::readScreen() {
  glm::ivec2 size = screenSize();
  // The device size may have changed since the last render, so the buffer's real size counts. It
  // is 0 by 0 if creation failed, which gives an empty image.
  if (offscreenScreen_) size = offscreenScreen_->size();
  Bitmap image{size.x, size.y, std::vector<std::uint8_t>(std::size_t(size.x) * std::size_t(size.y) * 4)};
  if (image.rgba.empty()) return image;
  std::vector<std::uint8_t> bottomUp(image.rgba.size());
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer());
  // GL_BACK is valid only for the window's framebuffer, not for one of our own.
  if (!offscreenScreen_) gl_.ReadBuffer(GL_BACK);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const std::size_t rowBytes = std::size_t(size.x) * 4;
  // OpenGL returns the bottom row first, so rows are copied in reverse: with 3 rows, output row 0
  // comes from source row 2.
  for (int row = 0; row < size.y; ++row)
    std::copy_n(bottomUp.begin() + std::ptrdiff_t(std::size_t(size.y - 1 - row) * rowBytes), rowBytes,
                image.rgba.begin() + std::ptrdiff_t(std::size_t(row) * rowBytes));
  // Backgrounds and blending can leave alpha below 255; bytes 3, 7, 11 and so on are overwritten
  // to make the picture opaque.
  for (std::size_t alpha = 3; alpha < image.rgba.size(); alpha += 4) image.rgba[alpha] = 255;
  return image;
}

bool GlRenderer::capture(const std::filesystem::path& path) {
  Bitmap screen = readScreen();
  return writePng(path, screen.width, screen.height, screen.rgba);
}

}  // namespace engine
