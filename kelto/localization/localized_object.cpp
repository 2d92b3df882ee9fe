/*
 * Switches the two language nodes to opposite states, once at start, and skips a node whose
 * reference is empty without affecting the other.
 */
#include "kelto/localization/localized_object.h"

#include "kelto/localization/localization_manager.h"

namespace KeltoKit::Localization {

void LocalizedObject::Start() {
  LocalizationManager* manager = LocalizationManager::current();
  if (!manager) return;
  const bool chinese = manager->isChinese();
  if (engine::Node* cn = cnObject.get()) cn->setActive(chinese);
  if (engine::Node* en = enObject.get()) en->setActive(!chinese);
}

}  // namespace KeltoKit::Localization
