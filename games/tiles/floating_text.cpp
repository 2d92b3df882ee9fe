/*
 * Places a copy of a text template at the screen point of a world position, and lets a
 * FloatingText component remove its own node after a wait as long as its animation clip.
 */
#include "games/tiles/floating_text.h"

#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace Tesk {

void FloatingText::Reflect(engine::Reflection<FloatingText>& r) { r.field("animator", &FloatingText::animator); }

void FloatingText::Start() {
  const engine::Animator* player = animator.get();
  if (!player) engine::log::warning(describe() + " has no animator; the text is removed at once");
  startCoroutine(Expire(player ? player->currentClipLength(0) : 0));
}

engine::Task FloatingText::Expire(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  world()->destroy(&node());
}

engine::Node* createFloatingText(const engine::Node* original, engine::Node* canvas, const glm::vec3& worldPosition,
                                 const std::string& text) {
  const engine::Camera* camera = engine::Camera::main();
  if (!original || !canvas || !camera) {
    engine::log::error(std::string("CreateFloatingText: no ") +
                       (!original ? "floatingTextTemplate" : !canvas ? "canvas" : "main camera") + "; no text shown");
    return nullptr;
  }
  engine::World& world = *canvas->world();
  engine::Node* shown = world.instantiate(*original, canvas);
  // The label is expected on the first child; a template built otherwise is shown with its text
  // unchanged.
  if (shown->childCount() > 0)
    if (auto* label = shown->child(0)->getComponent<engine::Text>()) label->text = "+" + text;
  const glm::vec3 screen = camera->worldToScreenPoint(worldPosition);
  const auto* root = canvas->getComponentInParent<engine::Canvas>(true);
  // Without a Canvas at or above the given node, the screen coordinates are used unconverted.
  const glm::vec2 at = root ? root->screenToCanvas({screen.x, screen.y}) : glm::vec2(screen.x, screen.y);
  if (auto* rect = shown->getComponent<engine::RectTransform>()) {
    // With both anchors on the parent's (0, 0) corner, anchoredPosition is an offset from that
    // corner, whatever anchors the template came with.
    rect->anchorMin = glm::vec2(0);
    rect->anchorMax = glm::vec2(0);
    rect->anchoredPosition = at;
  }
  shown->transform().localPosition = glm::vec3(0);
  return shown;
}

}  // namespace Tesk
