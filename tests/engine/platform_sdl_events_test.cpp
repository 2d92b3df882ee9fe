// Window events to engine input, fed with hand-made SDL events (no display needed).
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/platform/sdl_events.h"

namespace engine {
namespace {

// Coordinates are in window units with y pointing down, as SDL reports them. The which argument
// names the source mouse; SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.x = x;
  event.button.y = y;
  event.button.button = button;
  event.button.which = which;
  return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.which = which;
  return event;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's window units, with
// y pointing down as well.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// For size events data1 and data2 carry the new width and height in window units.
SDL_Event windowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// Drives a translator of its own per test, but the shared Input. That object outlives the test, so
// it is reset on both sides to keep held keys and touches from leaking between tests.
class SdlEventsTest : public ::testing::Test {
 protected:
  SdlEventsTest() {
    input.reset();
    // Takes the window size, then the drawn size in pixels. Equal sizes give a scale of 1, so only
    // the y flip changes positions.
    translator.setWindowSize({100, 200}, {100, 200});
  }
  ~SdlEventsTest() override { input.reset(); }

  // Feeds the events, then takes the next frame's input snapshot.
  WindowEvents frame(std::initializer_list<SDL_Event> events) {
    // Starts empty for every frame, so the result tells only what these events caused; what must
    // last from frame to frame, such as being paused, is not kept here.
    WindowEvents window;
    for (const SDL_Event& event : events) translator.handle(event, input, window);
    input.beforeUpdate();
    return window;
  }

  const Touch* touch(int fingerId) const {
    for (const Touch& t : input.touches())
      if (t.fingerId == fingerId) return &t;
    // Null means that the snapshot has no such touch, which is why tests ASSERT on the result
    // before reading through it.
    return nullptr;
  }

  Input& input = Input::shared();
  SdlEventTranslator translator;
};

TEST_F(SdlEventsTest, TheLeftMouseButtonIsTheFirstTouchWithYUp) {
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
  ASSERT_TRUE(touch(0));
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  // SDL counts y from the top and the engine from the bottom: 200 - 20 = 180.
  EXPECT_EQ(touch(0)->position, glm::vec2(10, 180));
  EXPECT_TRUE(input.pointerDown());

  frame({mouseMotion(30, 50)});
  EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0)->position, glm::vec2(30, 150));

  frame({mouseButton(SDL_MOUSEBUTTONUP, 30, 50)});
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.pointerUp());
}

TEST_F(SdlEventsTest, PositionsAreDrawnPixelsOnHighDensityScreens) {
  translator.setWindowSize({100, 200}, {200, 400});
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
  ASSERT_TRUE(touch(0));
  // Two pixels per window unit: x = 10 × 2 = 20, y = 400 - 20 × 2 = 360.
  EXPECT_EQ(touch(0)->position, glm::vec2(20, 360));
}

TEST_F(SdlEventsTest, AResizeIsReportedInDrawnPixelsAndPositionsFollowIt) {
  translator.setWindowSize({100, 200}, {200, 400});
  EXPECT_FALSE(frame({windowEvent(SDL_WINDOWEVENT_MOVED, 300, 150)}).resized) << "a move resizes nothing";
  // The pixel scale of 2 is kept, so a window of 300 × 150 units becomes 600 × 300 pixels.
  EXPECT_EQ(frame({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150)}).resized, std::optional(glm::ivec2(600, 300)));
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, 30, 15)});
  ASSERT_TRUE(touch(0));
  // The flip uses the new height, 300 - 15 × 2 = 270, though setWindowSize was not called again.
  EXPECT_EQ(touch(0)->position, glm::vec2(60, 270));
}

TEST_F(SdlEventsTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
  // A real finger also arrives as a finger event, so counting the mouse event made from it would
  // give two touches for one finger.
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
         mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.pointerDown());
}

TEST_F(SdlEventsTest, RealFingersAreTouchesFromOneUpReusingFreedIds) {
  // Id 0 belongs to the mouse, so fingers start at 1 whatever SDL's own ids are. The first lands
  // at x = 0.25 × 100 = 25, y = 200 - 0.75 × 200 = 50.
  frame({finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f), finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f)});
  ASSERT_TRUE(touch(1));
  ASSERT_TRUE(touch(2));
  EXPECT_EQ(touch(1)->position, glm::vec2(25, 50));
  EXPECT_EQ(touch(2)->position, glm::vec2(50, 100));

  frame({finger(SDL_FINGERMOTION, 502, 1, 0), finger(SDL_FINGERUP, 501, 0.25f, 0.75f)});
  EXPECT_EQ(touch(2)->position, glm::vec2(100, 200));
  // A lifted finger stays in the list for this frame with phase Ended; its id is free for the next
  // frame's new finger.
  EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);

  frame({finger(SDL_FINGERDOWN, 503, 0, 1), finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f)});
  ASSERT_TRUE(touch(1)) << "the freed id is given to the new finger";
  EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(1)->position, glm::vec2(0, 0));
  EXPECT_EQ(input.touchCount(), 2) << "an unknown finger's motion adds nothing";
}

TEST_F(SdlEventsTest, KeysGoByLowerCaseNamesWithoutRepeats) {
  struct Case {
    SDL_Keycode code;
    const char* name;
  };
  const Case cases[] = {{SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "return"},
                        {SDLK_a, "a"},         {SDLK_z, "z"},           {SDLK_LEFT, "left"}};
  for (const Case& c : cases) {
    frame({key(SDL_KEYDOWN, c.code)});
    EXPECT_TRUE(input.keyDown(c.name)) << c.name;
    // The second frame separates the two states: keyDown is true only in the frame of the press,
    // while keyHeld lasts until the key goes up.
    frame({key(SDL_KEYDOWN, c.code, true)});
    EXPECT_FALSE(input.keyDown(c.name)) << c.name << ": a repeat is no new press";
    EXPECT_TRUE(input.keyHeld(c.name)) << c.name;
    frame({key(SDL_KEYUP, c.code)});
    EXPECT_TRUE(input.keyUp(c.name)) << c.name;
  }
}

TEST_F(SdlEventsTest, WindowEventsReportQuitAndMinimising) {
  EXPECT_TRUE(frame({SDL_Event{.type = SDL_QUIT}}).quit);
  // paused is an optional, so EXPECT_FALSE here means that no change was reported, not that the
  // value is false. A reported resume is optional(false), which would count as true.
  EXPECT_FALSE(frame({windowEvent(SDL_WINDOWEVENT_RESTORED)}).paused) << "restoring from maximised pauses nothing";
  EXPECT_EQ(frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED)}).paused, std::optional<bool>(true));
  // The order of these frames matters: the translator remembers the pause across frames, so a
  // second minimise reports nothing and only then does a restore report a resume.
  EXPECT_FALSE(frame({windowEvent(SDL_WINDOWEVENT_MINIMIZED)}).paused) << "already paused";
  EXPECT_EQ(frame({windowEvent(SDL_WINDOWEVENT_RESTORED)}).paused, std::optional<bool>(false));
}

TEST_F(SdlEventsTest, LosingFocusForgetsHeldKeysAndButtons) {
  frame({key(SDL_KEYDOWN, SDLK_SPACE), mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), finger(SDL_FINGERDOWN, 7, 0, 0)});
  ASSERT_TRUE(input.keyHeld("space"));
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(input.keyHeld("space"));
  EXPECT_FALSE(input.pointerHeld());
  // The touches vanish at once, with no frame in phase Ended.
  EXPECT_EQ(input.touchCount(), 0);
  // The finger's id must be forgotten by the translator too, or this motion would bring the touch
  // back.
  frame({finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)});
  EXPECT_EQ(input.touchCount(), 0) << "the forgotten finger is unknown now";
}

}  // namespace
}  // namespace engine
