/*
 * Connects a camera to a raw image through a named render target. Enabling the component or a
 * changed rectangle leads to Resize, which drops the current target and starts a short wait, after
 * which Attach defines a target of the new size and hands its name to both sides. s_CurrentRt is
 * the shared state: it is empty from Release until Attach succeeds. Disabling cancels the wait,
 * releases the target and switches the camera off.
 */
#include "kelto/spread/render_texture_consumer.h"

#include <atomic>

#include "engine/log.h"
#include "engine/render/render_targets.h"

namespace KeltoKit::Utils {
namespace {

constexpr float kAttachDelaySeconds = 0.01f;  // real time, after the old target went

std::string nextTargetName() {
  static std::atomic<unsigned> count{0};
  return "RenderTextureConsumer-" + std::to_string(++count);
}

}  // namespace

RenderTextureConsumer::RenderTextureConsumer() : targetName_(nextTargetName()) {}

void RenderTextureConsumer::Reflect(engine::Reflection<RenderTextureConsumer>& r) {
  r.field("m_OffscreenCam", &RenderTextureConsumer::m_OffscreenCam);
}

void RenderTextureConsumer::OnEnable() { Resize(); }

void RenderTextureConsumer::LateUpdate() {
  if (engine::RectTransform* rect = m_Rect.get(); rect && rect->rect().size() != lastSize_) Resize();
}

void RenderTextureConsumer::OnDisable() {
  // Stops a waiting attach, which would otherwise define a target and switch the camera on again
  // after this release.
  stopAllCoroutines();
  Release();
  if (engine::Camera* camera = m_OffscreenCam.get()) camera->setEnabled(false);
}

void RenderTextureConsumer::Resize() {
  if (!m_Image) m_Image = node().getComponent<engine::RawImage>();
  if (!m_Rect) m_Rect = node().getComponent<engine::RectTransform>();
  if (!m_Canvas) m_Canvas = node().getComponentInParent<engine::Canvas>();
  // Recorded before the attach, so LateUpdate does not restart the wait on each frame; if the
  // attach fails, the next try comes with another size change or enable.
  if (engine::RectTransform* rect = m_Rect.get()) lastSize_ = rect->rect().size();
  Release();
  // While the rectangle keeps changing, each change cancels the previous wait, so only the last
  // one gets to attach.
  stopAllCoroutines();
  startCoroutine(AttachSoon());
}

engine::Task RenderTextureConsumer::AttachSoon() {
  co_await engine::WaitForSecondsRealtime{kAttachDelaySeconds};
  Attach();
}

void RenderTextureConsumer::Release() {
  if (s_CurrentRt.empty()) return;
  // Camera and image are cleared only if they still show this component's target; one set by other
  // code stays.
  if (engine::Camera* camera = m_OffscreenCam.get(); camera && camera->targetTexture == s_CurrentRt)
    camera->targetTexture.clear();
  if (engine::RawImage* image = m_Image.get(); image && image->texture == s_CurrentRt) image->texture.clear();
  engine::RenderTargets::shared().remove(s_CurrentRt);
  s_CurrentRt.clear();
}

void RenderTextureConsumer::Attach() {
  engine::Camera* camera = m_OffscreenCam.get();
  engine::RawImage* image = m_Image.get();
  if (!camera || !image) return;
  const float scale = m_Canvas ? m_Canvas->scaleFactor() : 1.0f;
  const glm::vec2 size = m_Rect ? m_Rect->rect().size() * scale : glm::vec2(0);
  // The casts drop fractions: a width of 100.5 at scale 1.5 is 150.75 and gives 150 pixels.
  // Without a rectangle the size asked for is 0 by 0.
  if (!engine::RenderTargets::shared().define(targetName_, static_cast<int>(size.x), static_cast<int>(size.y))) {
    engine::log::warning(describe() + ": no render target for a rectangle of " + std::to_string(size.x) + "x" +
                         std::to_string(size.y) + " pixels; the camera's picture is not shown");
    return;
  }
  s_CurrentRt = targetName_;
  camera->setEnabled(true);
  camera->targetTexture = s_CurrentRt;
  image->texture = s_CurrentRt;
}

}  // namespace KeltoKit::Utils
