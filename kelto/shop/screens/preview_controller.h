#pragma once
// The shop's preview panel for the item picked in the list: its attributes (icon, name and fill
// bar each) or, for an upgradable item, its bonus; a cost group; and one button whose action and
// label follow the item's state: UPGRADE, UNLOCK (buy), ACTIVATE, or ACTIVATED (disabled).
// Upgrade and Unlock charge through the item and play their sound; a refused charge toasts the
// not-enough-coins text.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kelto/ui/fill_bar.h"

namespace KeltoKit::Shop {

class Item;

class PreviewController : public engine::Component {
 public:
  static constexpr const char* ACTIVATE = "ACTIVATE";
  static constexpr const char* ACTIVATED = "ACTIVATED";
  static constexpr const char* UNLOCK = "UNLOCK";
  static constexpr const char* UPGRADE = "UPGRADE";

  engine::Ref<engine::Node> iconRoot;
  engine::Ref<engine::Node> labelRoot;
  engine::Ref<engine::Node> valueRoot;
  engine::Ref<engine::Image> iconTemplate;
  engine::Ref<engine::Text> nameLabelTemplate;
  engine::Ref<engine::Text> levelLabelTemplate;
  engine::Ref<KeltoKit::UI::FillBar> valueFillBarTemplate;
  engine::Ref<engine::CanvasGroup> costGroup;
  engine::Ref<engine::Text> costLabel;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> buttonLabel;
  std::shared_ptr<const engine::AudioClip> clipUpgrade;
  std::shared_ptr<const engine::AudioClip> clipUnlock;
  std::shared_ptr<const engine::AudioClip> clipActivate;

  // The item shown; nullptr until one is selected. Items belong to the settings asset.
  Item* item() const { return _item; }

  // The button actions.
  void Activate();
  void Upgrade();
  void Unlock();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<PreviewController>& r);

 private:
  void OnItemSelected(Item& item);
  void ResetPanel();
  void BuildLines();
  void AddLine(const std::shared_ptr<const engine::Sprite>& sprite, const std::string& labelKey);
  void ChooseButtonState();
  void SetAction(void (PreviewController::*action)());
  void ShowCost(int cost, bool enough);
  void PlayClip(const std::shared_ptr<const engine::AudioClip>& clip) const;

  Item* _item = nullptr;
};

}  // namespace KeltoKit::Shop
