/*
 * Both functions go through the app manager's localization manager; without one there is no text,
 * and so no toast either.
 */
#include "kelto/shop/screens/ui_tools.h"

#include "kelto/core/kelto_manager.h"
#include "kelto/events/game_event.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::Shop {

std::optional<std::string> LocalizedValue(std::string_view key) {
  Localization::LocalizationManager* localization = Manager::KeltoManager::localizationManager();
  if (!localization) return std::nullopt;
  return localization->GetLocalizedValue(key);
}

void ToastKey(std::string_view key) {
  // Checked first, so no text is looked up when nobody would show it.
  if (!Manager::GameEvent::ToastPoped.hasListeners()) return;
  if (std::optional<std::string> text = LocalizedValue(key)) Manager::GameEvent::ToastPoped(*text);
}

}  // namespace KeltoKit::Shop
