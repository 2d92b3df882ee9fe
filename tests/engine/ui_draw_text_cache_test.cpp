// Texts kept drawn in a bounded number of texture slots, the least recently used drawn over.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui_draw/text_cache.h"
#include "tests/engine/ui_draw_test_support.h"

namespace engine::testing {
namespace {

// Fixture around a cache of three texts. `draws` counts how often the cache had to call back for a
// bitmap, and `ui.uploads` shows which slots it wrote to.
class UiTextCacheTest : public ::testing::Test {
 protected:
  // Gets `text` from the cache, counting the draws it needed.
  const TextBlock& get(const std::string& text) {
    // Keys made here differ in the text alone, so whether an entry is found depends on nothing
    // else.
    TextKey key{.face = &face, .text = text, .pixelSize = 20, .boxWidth = 100, .boxHeight = 0, .bestFit = false, .lineAlignment = 0};
    return cache.get(key, ui, [&] {
      ++draws;
      return face.render(text, 20);
    });
  }

  FixedWidthFace face;
  RecordingUi ui;
  TextCache cache{3};
  int draws = 0;
};

TEST_F(UiTextCacheTest, AKeptTextIsNotDrawnAgain) {
  const TextBlock& first = get("Play");
  // Copied out, because `first` is a reference to a block owned by the cache.
  const unsigned id = first.texture.id;
  EXPECT_EQ(get("Play").texture.id, id);
  EXPECT_EQ(draws, 1);
  // Four characters of 10 pixels, one line of 20.
  EXPECT_EQ(get("Play").size, glm::ivec2(40, 20));
  EXPECT_EQ(ui.uploads, (std::vector<std::string>{"ui-text/0"}));
}

TEST_F(UiTextCacheTest, TheCacheNeverHoldsMoreThanItsCapacityNorUsesMoreSlots) {
  for (const char* text : {"a", "bb", "ccc", "dddd", "eeeee", "ffffff"}) get(text);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(std::set<std::string>(ui.uploads.begin(), ui.uploads.end()),
            (std::set<std::string>{"ui-text/0", "ui-text/1", "ui-text/2"}));
  EXPECT_EQ(ui.textureIds.size(), 3u) << "textures are reused, not added";
}

// Fetching "a" again is what matters: a cache that dropped the oldest entry by insertion would
// lose "a" instead of "b".
TEST_F(UiTextCacheTest, TheLeastRecentlyUsedTextMakesRoom) {
  get("a");
  get("b");
  get("c");
  get("a");  // now "b" is the oldest
  get("d");
  draws = 0;
  get("a");
  get("c");
  get("d");
  // The kept texts are checked before "b", because fetching "b" pushes one of them out.
  EXPECT_EQ(draws, 0) << "kept";
  get("b");
  EXPECT_EQ(draws, 1) << "was dropped, drawn again";
}

// The face returns an empty bitmap for a text of no width, and the cache then uploads nothing.
TEST_F(UiTextCacheTest, AnInvisibleTextKeepsNoTexture) {
  EXPECT_EQ(get("").texture.id, 0u);
  EXPECT_TRUE(ui.uploads.empty());
}

// The capacity is raised to one, so there is always a slot to draw into.
TEST_F(UiTextCacheTest, ACapacityOfZeroKeepsOneText) {
  TextCache tiny(0);
  EXPECT_EQ(tiny.capacity(), 1u);
}

}  // namespace
}  // namespace engine::testing
