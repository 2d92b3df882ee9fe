/*
 * Checks how listeners join, hear and leave the game events, and how save keys are spelled. The
 * events are shared by the whole process, so each event test ends with its listeners gone; one
 * left behind would be called in a later test with a dead address. A listener is identified by the
 * address it was added with, and the same address takes it off again. Components tie those two
 * calls to being enabled and disabled.
 */
#include "kelto/events/game_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/world.h"
#include "kelto/core/constants.h"
#include "engine/format.h"

namespace KeltoKit::Manager {
namespace {

// Recorders write into one shared list, so the order between different listeners shows up, which
// separate lists would hide.
struct Recorder {
  std::vector<std::string>* calls;
  std::string name;
  void OnLevelFail(const std::string& reason) { calls->push_back(name + ":" + reason); }
};

TEST(GameEvent, ListenersRunInSubscriptionOrderAndLeaveByKey) {
  std::vector<std::string> calls;
  Recorder a{&calls, "a"}, b{&calls, "b"};
  // b joins before a, so the result cannot be mistaken for an order by name or by declaration.
  GameEvent::LevelFail.add(&b, &Recorder::OnLevelFail);
  GameEvent::LevelFail.add(&a, &Recorder::OnLevelFail);
  GameEvent::LevelFail("crash");
  GameEvent::LevelFail.remove(&b, &Recorder::OnLevelFail);
  GameEvent::LevelFail("train");
  GameEvent::LevelFail.remove(&a, &Recorder::OnLevelFail);
  GameEvent::LevelFail("ignored");
  EXPECT_EQ(calls, (std::vector<std::string>{"b:crash", "a:crash", "a:train"}));
  EXPECT_FALSE(GameEvent::LevelFail.hasListeners());
}

TEST(GameEvent, ListenerRemovedDuringARaiseStillHearsThatRaise) {
  std::vector<int> heard;
  int owner = 0;
  // Just the address of owner matters, as the key; the listener uses it to remove itself while the
  // event is still calling it.
  GameEvent::LevelSelected.add(&owner, [&](int level) {
    heard.push_back(level);
    GameEvent::LevelSelected.remove(&owner);
  });
  // The first raise delivers 4 and removes the listener, so 5 finds nobody and heard stays {4}.
  GameEvent::LevelSelected(4);
  GameEvent::LevelSelected(5);
  EXPECT_EQ(heard, std::vector<int>{4});
}

// Components subscribe when enabled and unsubscribe when disabled.
class CategoryListener : public engine::Component {
 public:
  std::vector<int> heard;
  void OnEnable() override { GameEvent::CategorySelected.add(this, &CategoryListener::OnCategorySelected); }
  void OnDisable() override { GameEvent::CategorySelected.remove(this, &CategoryListener::OnCategorySelected); }
  void OnCategorySelected(int index) { heard.push_back(index); }
};

TEST(GameEvent, ComponentsHearOnlyWhileEnabledAndLeaveWhenDestroyed) {
  engine::World world;
  auto* listener = world.createNode("menu")->addComponent<CategoryListener>();
  // Heard without a world step in between, so OnEnable has already run when addComponent returns.
  GameEvent::CategorySelected(1);
  listener->setEnabled(false);
  GameEvent::CategorySelected(2);
  listener->setEnabled(true);
  GameEvent::CategorySelected(3);
  EXPECT_EQ(listener->heard, (std::vector<int>{1, 3}));
  world.destroy(&listener->node());
  // The listener pointer must not be used from here on; the checks below ask the event instead.
  world.step(0.02f);
  EXPECT_FALSE(GameEvent::CategorySelected.hasListeners());
  GameEvent::CategorySelected(4);  // must not reach the freed component
}

// The numbers fill the pattern in the order given, category before level: 0 and 12 give
// "level-0-12".
TEST(Constants, SaveKeysFormatLikeTheSaveFileExpects) {
  EXPECT_EQ(engine::format(Constants::SAVE_FORMAT_LEVEL, 0, 12), "level-0-12");
  EXPECT_EQ(engine::format(Constants::SAVE_FORMAT_CURRENCY, 1), "currency-1");
  EXPECT_EQ(engine::format(Constants::SAVE_FORMAT_CATEGORY_UNLOCK_PROGRESS, 3), "category-3");
}

}  // namespace
}  // namespace KeltoKit::Manager
