// The message dialog: shows a title and a text from GameEvent::MessagePoped or PopMessage, takes
// the localization font when the localization manager exists, and survives scene loads.
#include "kelto/ui/message_canvas_controller.h"

#include <string>

#include "kelto/events/game_event.h"
#include "ui_world.h"

namespace {

using KeltoKit::Manager::GameEvent;
using KeltoKit::UI::MessageCanvasController;

// Builds the dialog from bare nodes, without a shipped template, so each test controls its fonts
// and its parent.
class MessageCanvasControllerTest : public ui_test::UiWorld {
 protected:
  // A message dialog below `parent` (a root when null) with template font "fonts/template.ttf".
  MessageCanvasController& makeMessage(engine::Node* parent = nullptr) {
    engine::Node* node = world->createNode("Message", parent);
    auto* message = node->addComponent<MessageCanvasController>();
    message->titleText = world->createNode("Title", node)->addComponent<engine::Text>();
    message->infoText = world->createNode("Info", node)->addComponent<engine::Text>();
    // Both texts start with the same known font, so a replaced font shows up in either one.
    message->titleText->font = message->infoText->font = "fonts/template.ttf";
    message->tweeningCanvas = &makePanel("Panel", node);
    // The dialog has had a step before the caller sees it, so whatever it should read at its start
    // must be set before makeMessage().
    step();
    return *message;
  }
};

// Covers both ways in: first the event while the panel is hidden, then a direct call while it is
// already open, which must replace the texts and keep the panel shown.
TEST_F(MessageCanvasControllerTest, RaisedMessageSetsBothTextsAndOpensThePanel) {
  startWorld();
  MessageCanvasController& message = makeMessage();
  ASSERT_FALSE(ui_test::shown(*message.tweeningCanvas));
  GameEvent::MessagePoped("Title", "Some text");
  EXPECT_EQ(message.titleText->text, "Title");
  EXPECT_EQ(message.infoText->text, "Some text");
  // The texts change at once, but the panel is checked for input only after a quarter of a second.
  advance(0.25f);
  EXPECT_TRUE(ui_test::takesInput(*message.tweeningCanvas));

  message.PopMessage("Other", "More text");
  EXPECT_EQ(message.titleText->text, "Other");
  EXPECT_EQ(message.infoText->text, "More text");
  EXPECT_TRUE(ui_test::shown(*message.tweeningCanvas));
}

// Runs two worlds in turn, one without a localization manager and one booted with it.
TEST_F(MessageCanvasControllerTest, FontsComeFromTheLocalizationManagerWhenItExists) {
  startWorld();
  MessageCanvasController& alone = makeMessage();
  EXPECT_EQ(alone.titleText->font, "fonts/template.ttf") << "no localization manager: template fonts stay";
  // From here on the reference alone is dangling, as its node went with the first world.
  systems.reset();
  world.reset();
  boot(R"({})");
  // Set before the dialog is made, because makeMessage() already runs its start step.
  KeltoKit::Manager::KeltoManager::localizationManager()->fontOthers = "fonts/latin.ttf";
  MessageCanvasController& message = makeMessage(&uiCanvas());
  EXPECT_EQ(message.titleText->font, "fonts/latin.ttf");
  EXPECT_EQ(message.infoText->font, "fonts/latin.ttf");
}

// The first dialog stays the instance; a second one removes its whole node, not just its
// component.
TEST_F(MessageCanvasControllerTest, MessageDialogSurvivesSceneLoadsAsTheOnlyInstance) {
  writeAsset("scenes/Next.json", R"({"nodes": [{"name": "NextRoot"}]})");
  startWorld();
  MessageCanvasController& message = makeMessage();
  engine::Node* duplicate = world->createNode("Duplicate");
  // It gets no texts or panel, so it must give way without using them.
  duplicate->addComponent<MessageCanvasController>();
  step();
  EXPECT_EQ(world->find("Duplicate"), nullptr) << "the duplicate destroyed its own node";
  ASSERT_TRUE(world->loadSceneNow("Next"));
  EXPECT_EQ(MessageCanvasController::instance(), &message);
  // Raised after the load to show that the surviving dialog still listens to the event.
  GameEvent::MessagePoped("After", "the load");
  EXPECT_EQ(message.titleText->text, "After");
}

}  // namespace
