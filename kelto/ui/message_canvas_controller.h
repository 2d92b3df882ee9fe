#pragma once
// The message dialog: a title and a text shown on request, by PopMessage or by raising
// GameEvent::MessagePoped. One instance lives across scene loads; how its panel is closed (a
// bound control) is template data.
#include <string>

#include "engine/reflection.h"
#include "engine/ui/text.h"
#include "kelto/ui/tweening_canvas.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::UI {

class MessageCanvasController : public Utils::Singleton<MessageCanvasController> {
 public:
  engine::Ref<TweeningCanvas> tweeningCanvas;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> infoText;

  // Sets both texts as given, then opens the panel.
  void PopMessage(const std::string& title, const std::string& info);

  void Awake() override;
  // Takes the localization font when the localization manager exists.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<MessageCanvasController>& r);

 private:
  void OnMessagePoped(const std::string& title, const std::string& info) { PopMessage(title, info); }
};

}  // namespace KeltoKit::UI
