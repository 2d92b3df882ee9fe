#include "kelto/localization/localized_object.h"

#include "kelto/core/kelto_manager.h"
#include "kelto/localization/localization_manager.h"

namespace KeltoKit::Localization {

void LocalizedObject::Start() {
  LocalizationManager* manager = Manager::KeltoManager::localizationManager();
  if (!manager) return;
  const bool chinese = manager->isChinese();
  if (engine::Node* cn = cnObject.get()) cn->setActive(chinese);
  if (engine::Node* en = enObject.get()) en->setActive(!chinese);
}

}  // namespace KeltoKit::Localization
