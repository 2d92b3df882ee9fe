#include "kelto/localization/localized_text.h"

#include "engine/ui/text.h"
#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::Localization {
namespace {

LocalizationManager* localization() { return Manager::KeltoManager::localizationManager(); }

}  // namespace

engine::Task LocalizedText::Apply() {
  for (LocalizationManager* manager = localization(); manager && !manager->isReady(); manager = localization())
    co_await engine::WaitForEndOfFrame{};
  auto* label = node().getComponent<engine::Text>();
  if (!label || key.empty()) co_return;
  if (LocalizationManager* manager = localization()) label->text = manager->GetLocalizedValue(key);
}

}  // namespace KeltoKit::Localization
