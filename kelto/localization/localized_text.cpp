/*
 * Waits in a coroutine for the localization table, then writes the translated text to the label.
 */
#include "kelto/localization/localized_text.h"

#include "engine/ui/text.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::Localization {

engine::Task LocalizedText::Apply() {
  while (LocalizationManager* manager = LocalizationManager::current()) {
    if (manager->isReady()) break;
    co_await engine::WaitForEndOfFrame{};
  }
  auto* label = node().getComponent<engine::Text>();
  if (!label || key.empty()) co_return;
  // The manager is fetched again because it may have been destroyed during the wait, which also
  // ends the loop.
  if (LocalizationManager* manager = LocalizationManager::current()) label->text = manager->GetLocalizedValue(key);
}

}  // namespace KeltoKit::Localization
