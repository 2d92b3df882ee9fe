// LocalizedObject: shows the Chinese or the other node by the localization manager's language
// when it starts, and changes nothing without a localization manager.
#include "kelto/localization/localized_object.h"

#include <memory>

#include "kelto/localization/localization_manager.h"
#include "localized_app.h"

namespace {

using KeltoKit::Localization::LocalizationManager;
using KeltoKit::Localization::LocalizedObject;

class LocalizedObjectTest : public localization_test::LocalizedApp {
 protected:
  // Both nodes start active.
  LocalizedObject& makeObject() {
    engine::Node* node = world->createNode("Logo");
    // The component is added before its two nodes are set. That works because it uses them only
    // when it starts, in the next step.
    auto* object = node->addComponent<LocalizedObject>();
    object->enObject = world->createNode("En", node);
    object->cnObject = world->createNode("Cn", node);
    return *object;
  }
};

TEST_F(LocalizedObjectTest, ShowsTheNodeOfTheLanguage) {
  struct Case {
    LocalizationManager::Language language;
    bool cnShown;
  };
  boot();
  // Valid only after boot(), which creates the app manager that finds the localization manager.
  LocalizationManager& localization = *KeltoKit::Manager::KeltoManager::localizationManager();
  for (const Case& c : {Case{LocalizationManager::Language::CHINESE, true},
                        Case{LocalizationManager::Language::ENGLISH, false}}) {
    SCOPED_TRACE(c.cnShown ? "Chinese" : "English");
    // Changed after the English table was loaded: the object goes by the manager's language, not
    // by the table's texts.
    localization.defaultyLanguage = c.language;
    // Each case needs a new object, since the choice is made once, when the object starts.
    LocalizedObject& object = makeObject();
    step();
    EXPECT_EQ(object.cnObject->activeSelf(), c.cnShown);
    EXPECT_EQ(object.enObject->activeSelf(), !c.cnShown);
  }
}

TEST_F(LocalizedObjectTest, WithoutALocalizationManagerBothNodesKeepTheirState) {
  startWorld();
  LocalizedObject& object = makeObject();
  // Gives the two nodes different states, so the step has a mixed pair to preserve.
  object.cnObject->setActive(false);
  step();
  EXPECT_TRUE(object.enObject->activeSelf());
  EXPECT_FALSE(object.cnObject->activeSelf());
}

}  // namespace
