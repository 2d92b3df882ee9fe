#pragma once
// Shows an off-screen camera's picture in the raw image of its node, with a render target of
// the rectangle's size in screen pixels (rectangle size times the canvas scale factor), made
// again whenever that size changes. The render target is this component's, named after it.
//
// The engine's render targets carry a size only; the OpenGL renderer gives every target its
// depth buffer and RGBA colour, so the depth, colour and sample count are not chosen here.
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace KeltoKit::Utils {

class RenderTextureConsumer : public engine::Component {
 public:
  engine::Ref<engine::Camera> m_OffscreenCam;

  RenderTextureConsumer();

  // The render target drawn into and shown; empty while there is none.
  const std::string& currentTarget() const { return s_CurrentRt; }

  void OnEnable() override;
  void LateUpdate() override;  // watches the rectangle's size
  void OnDisable() override;

  static void Reflect(engine::Reflection<RenderTextureConsumer>& r);

 private:
  void Resize();
  void Release();
  void Attach();
  engine::Task AttachSoon();

  const std::string targetName_;  // unique per consumer
  std::string s_CurrentRt;
  engine::Ref<engine::RawImage> m_Image;
  engine::Ref<engine::RectTransform> m_Rect;
  engine::Ref<engine::Canvas> m_Canvas;
  glm::vec2 lastSize_{-1};  // canvas units, at the last resize
};

}  // namespace KeltoKit::Utils
