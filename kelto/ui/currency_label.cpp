/*
 * Keeps an icon and a number in step with one currency of the app manager. Enabling reads the
 * balance afresh and then subscribes to updates; a report for this currency starts a shrink, whose
 * end swaps the text and grows it back. latestAmount_ carries the newest balance between these
 * steps, and the tween handle tells whether an animation is still running.
 */
#include "kelto/ui/currency_label.h"

#include <glm/glm.hpp>

#include "engine/format.h"
#include "engine/log.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"

namespace KeltoKit::Currency::UI {

using Manager::GameEvent;
using Manager::KeltoManager;

void CurrencyLabel::Reflect(engine::Reflection<CurrencyLabel>& r) {
  r.field("currencyIndex", &CurrencyLabel::currencyIndex)
      .field("currencyFormat", &CurrencyLabel::currencyFormat)
      .field("animationDuration", &CurrencyLabel::animationDuration)
      .operation("Setup", &CurrencyLabel::Setup);
}

void CurrencyLabel::Awake() {
  currencyIcon = node().getComponentInChildren<engine::Image>(true);
  currencyLabel = node().getComponentInChildren<engine::Text>(true);
}

void CurrencyLabel::OnEnable() {
  // Reports are not received while the label is disabled, so the balance has to be read again
  // here.
  Setup();
  GameEvent::CurrencyUpdated.add(this, &CurrencyLabel::OnCurrencyUpdated);
}

void CurrencyLabel::OnDisable() { GameEvent::CurrencyUpdated.remove(this, &CurrencyLabel::OnCurrencyUpdated); }

void CurrencyLabel::Setup() {
  KeltoManager* manager = KeltoManager::instance();
  if (!manager) return;
  const auto* currencies = manager->currencies();
  if (!currencies || currencyIndex < 0 || currencyIndex >= static_cast<int>(currencies->size())) {
    engine::log::error(describe() + ": there is no currency " + std::to_string(currencyIndex) + " in the settings");
    return;
  }
  if (engine::Image* icon = currencyIcon.get()) icon->sprite = (*currencies)[static_cast<std::size_t>(currencyIndex)].icon;
  latestAmount_ = manager->GetCurrency(currencyIndex);
  showAmount(latestAmount_);
}

void CurrencyLabel::showAmount(int amount) {
  if (engine::Text* label = currencyLabel.get()) label->text = engine::format(currencyFormat, static_cast<float>(amount));
}

void CurrencyLabel::OnCurrencyUpdated(int amount, int index) {
  if (index != currencyIndex) return;
  // Stored before the tween is checked, because growBack shows this value. If 5 starts the shrink
  // and 8 arrives during it, the label shows 8 at once and still shows 8 when it grows back.
  latestAmount_ = amount;
  if (tween.isActive()) {
    showAmount(amount);
    return;
  }
  engine::Text* label = currencyLabel.get();
  if (!label) return;
  engine::Ref<CurrencyLabel> self(this);
  // Shrinks to half size, by default in 0.05 seconds; growBack takes as long, so the whole change
  // lasts about 0.1 seconds.
  tween = engine::TweenManager::shared()
              .scaleTo(label->node(), glm::vec3(0.5f), animationDuration)
              .setUpdate(true)
              .onComplete([self] {
                if (self) self->growBack();
              })
              .handle();
}

void CurrencyLabel::growBack() {
  showAmount(latestAmount_);
  engine::Text* label = currencyLabel.get();
  if (!label) return;
  // The handle goes stale by itself when the grow ends: the label is idle again.
  tween = engine::TweenManager::shared().scaleTo(label->node(), glm::vec3(1), animationDuration).setUpdate(true).handle();
}

}  // namespace KeltoKit::Currency::UI
