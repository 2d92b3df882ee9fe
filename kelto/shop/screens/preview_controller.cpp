/*
 * Rebuilds the preview panel from scratch for the item last raised through ItemSelected.
 * ResetPanel empties the panel, BuildLines fills in the rows, and ChooseButtonState picks the
 * cost, label and click action from the item's type and state. The three button actions change the
 * item and then call ResetPanel again, so the panel always follows from the item and holds no
 * state beyond `_item`.
 */
#include "kelto/shop/screens/preview_controller.h"

#include <optional>
#include <string>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kelto/audio/audio_player.h"
#include "kelto/core/constants.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/shop/item.h"
#include "kelto/shop/item_purchasable.h"
#include "kelto/shop/item_upgradable.h"
#include "kelto/shop/screens/item_controller.h"
#include "kelto/shop/screens/ui_tools.h"

namespace KeltoKit::Shop {

namespace {

constexpr engine::Color kAffordable{1, 1, 1, 1};
constexpr engine::Color kTooDear{0.93f, 0.22f, 0.2f, 1};

// A copy of `original` below `root` at local position zero without rotation.
template <class T>
T* placeCopy(engine::World& world, const T& original, engine::Node& root) {
  T* copy = world.instantiate(original, &root);
  copy->transform().localPosition = {0, 0, 0};
  copy->transform().localRotation = {1, 0, 0, 0};
  return copy;
}

// A key without a text leaves the label as the template had it.
void setLocalized(engine::Text& label, const std::string& key) {
  if (std::optional<std::string> text = LocalizedValue(key)) label.text = *text;
}

}  // namespace

void PreviewController::Reflect(engine::Reflection<PreviewController>& r) {
  r.field("iconRoot", &PreviewController::iconRoot)
      .field("labelRoot", &PreviewController::labelRoot)
      .field("valueRoot", &PreviewController::valueRoot)
      .field("iconTemplate", &PreviewController::iconTemplate)
      .field("nameLabelTemplate", &PreviewController::nameLabelTemplate)
      .field("levelLabelTemplate", &PreviewController::levelLabelTemplate)
      .field("valueFillBarTemplate", &PreviewController::valueFillBarTemplate)
      .field("costGroup", &PreviewController::costGroup)
      .field("costLabel", &PreviewController::costLabel)
      .field("button", &PreviewController::button)
      .field("buttonLabel", &PreviewController::buttonLabel)
      .field("clipUpgrade", &PreviewController::clipUpgrade)
      .field("clipUnlock", &PreviewController::clipUnlock)
      .field("clipActivate", &PreviewController::clipActivate)
      .operation("Activate", &PreviewController::Activate)
      .operation("Upgrade", &PreviewController::Upgrade)
      .operation("Unlock", &PreviewController::Unlock);
}

void PreviewController::OnEnable() { ItemController::ItemSelected.add(this, &PreviewController::OnItemSelected); }
void PreviewController::OnDisable() { ItemController::ItemSelected.remove(this, &PreviewController::OnItemSelected); }

void PreviewController::OnItemSelected(Item& item) {
  _item = &item;
  ResetPanel();
}

// The old content goes before the item is checked, so with no item the panel ends up empty.
void PreviewController::ResetPanel() {
  if (engine::CanvasGroup* group = costGroup.get()) group->alpha = 0;
  if (engine::Text* label = costLabel.get()) label->text.clear();
  if (engine::Node* root = iconRoot.get()) UITools::RemoveChildrenByType<engine::Image>(*root);
  if (engine::Node* root = labelRoot.get()) UITools::RemoveChildrenByType<engine::Text>(*root);
  if (engine::Node* root = valueRoot.get()) {
    UITools::RemoveChildrenByType<engine::Text>(*root);
    UITools::RemoveChildrenByType<KeltoKit::UI::FillBar>(*root);
  }
  if (!_item) return;
  BuildLines();
  engine::Button* action = button.get();
  // ChooseButtonState must not run without a button, because SetAction uses it unchecked. The cost
  // then stays hidden as well.
  if (!action) return;
  // Listeners add up, so the old one must go first, or one click would run the actions of earlier
  // builds too. The button starts disabled and only SetAction enables it, which leaves it off in
  // every state without an action.
  action->onClick.removeAllListeners();
  action->interactable = false;
  ChooseButtonState();
}

// An upgradable item gets a single row made from its own sprite and id, with its level as the
// bonus: level 3 reads "+3%". Any other item gets one row per attribute. Icon, name and value go
// below three separate roots, so they line up only by being added in the same order.
void PreviewController::BuildLines() {
  if (const auto* upgradable = dynamic_cast<const ItemUpgradable*>(_item)) {
    AddLine(upgradable->sprite, upgradable->id);
    if (engine::Node* root = valueRoot.get(); root && levelLabelTemplate)
      placeCopy(*world(), *levelLabelTemplate, *root)->text = engine::format("+{0:D}%", upgradable->level());
    return;
  }
  for (const Attribute& attribute : _item->attributes) {
    AddLine(attribute.sprite, attribute.label);
    if (engine::Node* root = valueRoot.get(); root && valueFillBarTemplate)
      placeCopy(*world(), *valueFillBarTemplate, *root)->SetValue(attribute.value);
  }
}

void PreviewController::AddLine(const std::shared_ptr<const engine::Sprite>& sprite, const std::string& labelKey) {
  if (engine::Node* root = iconRoot.get(); root && iconTemplate) placeCopy(*world(), *iconTemplate, *root)->sprite = sprite;
  if (engine::Node* root = labelRoot.get(); root && nameLabelTemplate)
    setLocalized(*placeCopy(*world(), *nameLabelTemplate, *root), labelKey);
}

// The order of the cases matters. An upgradable item is tested first and is never offered UNLOCK
// or ACTIVATE here. A purchasable item that is already unlocked falls through to the last case. A
// locked item that can't be bought matches none, so the button stays disabled with a blank label.
void PreviewController::ChooseButtonState() {
  const char* key = "";
  if (auto* upgradable = dynamic_cast<ItemUpgradable*>(_item)) {
    // At the top level the label still reads UPGRADE, but no cost is shown and the button stays
    // disabled.
    if (!upgradable->isMaxLevel()) {
      ShowCost(upgradable->cost(), upgradable->EnoughCurrency());
      SetAction(&PreviewController::Upgrade);
    }
    key = UPGRADE;
  } else if (auto* purchasable = dynamic_cast<ItemPurchasable*>(_item); purchasable && !purchasable->unlocked()) {
    ShowCost(purchasable->cost, purchasable->EnoughCurrency());
    SetAction(&PreviewController::Unlock);
    key = UNLOCK;
  } else if (_item->unlocked()) {
    if (!_item->active()) SetAction(&PreviewController::Activate);
    key = _item->active() ? ACTIVATED : ACTIVATE;
  }
  engine::Text* label = buttonLabel.get();
  if (!label || !Manager::KeltoManager::localizationManager()) return;
  // An empty key or a missing text blanks the label, so it can't keep the wording of the previous
  // item.
  label->text = *key ? LocalizedValue(key).value_or(std::string()) : std::string();
}

// Needs `button` to be set and its listeners removed, as ResetPanel does. The listener holds the
// method and not the item, so a click acts on whatever `_item` is at that moment.
void PreviewController::SetAction(void (PreviewController::*action)()) {
  engine::Button* target = button.get();
  target->onClick.addListener(this, [this, action] { (this->*action)(); });
  target->interactable = true;
}

void PreviewController::ShowCost(int cost, bool enough) {
  if (engine::CanvasGroup* group = costGroup.get()) group->alpha = 1;
  if (engine::Text* label = costLabel.get()) {
    label->text = engine::format("{0:N0}", cost);
    label->color = enough ? kAffordable : kTooDear;
  }
}

void PreviewController::PlayClip(const std::shared_ptr<const engine::AudioClip>& clip) const {
  if (Audio::AudioPlayer* player = Audio::AudioPlayer::instance()) player->PlaySFX(clip, 1.0f, false);
}

void PreviewController::Activate() {
  if (!_item) return;
  PlayClip(clipActivate);
  _item->Activate();
  // Rebuilding after the change is what moves the button on to its next state, here from ACTIVATE
  // to the disabled ACTIVATED.
  ResetPanel();
}

void PreviewController::Upgrade() {
  // Upgrade is also a reflected operation, so it can be called while another kind of item is
  // shown; the cast turns that into no effect.
  auto* upgradable = dynamic_cast<ItemUpgradable*>(_item);
  if (!upgradable) return;
  // A refused upgrade leaves the panel as it is, as nothing on it has changed.
  if (!upgradable->Upgrade()) {
    ToastKey(Manager::Constants::LOCALIZATION_KEY_NOT_ENOUGH_COIN);
    return;
  }
  PlayClip(clipUpgrade);
  ResetPanel();
}

// Works like Upgrade. After a purchase the rebuilt panel no longer offers UNLOCK, since the item
// now counts as unlocked.
void PreviewController::Unlock() {
  auto* purchasable = dynamic_cast<ItemPurchasable*>(_item);
  if (!purchasable) return;
  if (!purchasable->Purchase()) {
    ToastKey(Manager::Constants::LOCALIZATION_KEY_NOT_ENOUGH_COIN);
    return;
  }
  PlayClip(clipUnlock);
  ResetPanel();
}

}  // namespace KeltoKit::Shop
