/*
 * Keeps one message dialog alive and opens it on request. Awake registers the instance, and
 * OnEnable and OnDisable tie its event subscription to the time it is enabled. A request by event
 * and a direct call both end in PopMessage.
 */
#include "kelto/ui/message_canvas_controller.h"

#include "engine/world.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::UI {

using Manager::GameEvent;

void MessageCanvasController::Reflect(engine::Reflection<MessageCanvasController>& r) {
  r.field("tweeningCanvas", &MessageCanvasController::tweeningCanvas)
      .field("titleText", &MessageCanvasController::titleText)
      .field("infoText", &MessageCanvasController::infoText);
}

void MessageCanvasController::Awake() {
  // A duplicate must stop here: keeping its node across scenes would work against its retirement.
  if (!registerOrRetire()) return;
  world()->keepAcrossScenes(&node());
}

void MessageCanvasController::Start() {
  auto* localization = Manager::KeltoManager::localizationManager();
  // Without a localization manager the labels keep their template fonts.
  if (!localization) return;
  for (engine::Text* label : {titleText.get(), infoText.get()})
    if (label) label->font = localization->font();
}

void MessageCanvasController::OnEnable() {
  if (instance() != this) return;  // a duplicate waiting for its node to go
  GameEvent::MessagePoped.add(this, &MessageCanvasController::OnMessagePoped);
}

// Pairs with the add in OnEnable, so a disabled dialog no longer answers the event.
void MessageCanvasController::OnDisable() { GameEvent::MessagePoped.remove(this, &MessageCanvasController::OnMessagePoped); }

void MessageCanvasController::PopMessage(const std::string& title, const std::string& info) {
  // Both texts are set before the panel opens, so it does not come up with the previous message.
  if (engine::Text* label = titleText.get()) label->text = title;
  if (engine::Text* label = infoText.get()) label->text = info;
  if (TweeningCanvas* panel = tweeningCanvas.get()) panel->Open(nullptr);
}

}  // namespace KeltoKit::UI
