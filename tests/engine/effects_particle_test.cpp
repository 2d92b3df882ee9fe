// Particle bursts: pieces made once and reused, lifetime, throw and fall, colour and size over
// life, the cone, tumbling, gravity in a turned effect, play and stop, automatic play on enable,
// bad settings, and an effect loaded from a scene file.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/effects/particle_effect.h"
#include "engine/effects/register_effects.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render.h"
#include "tests/engine/engine_test_support.h"

namespace engine::testing {
namespace {

class ParticleEffectTest : public EngineTest {
 protected:
  // Registration comes before any test body because the pieces carry a MeshRenderer and the last
  // test names ParticleEffect in a scene file.
  ParticleEffectTest() {
    registerRenderComponents();
    registerEffectComponents();
  }

  // Adds an effect with settings applied before it joins its node, so its first enable already
  // sees them. The lifetime of 1 second is four frames of kFrame. The caller's change runs last
  // and can override the defaults, including the switched-off automatic play.
  ParticleEffect* effect(const std::function<void(ParticleEffect&)>& change = {}) {
    return attach<ParticleEffect>(world.createNode("Burst"), [&](ParticleEffect& e) {
      e.count = 6;
      e.startLifetime = 1;
      e.playAutomatically = false;
      if (change) change(e);
    });
  }

  // Pieces are child nodes of the effect, and a parked piece is an inactive child. activeSelf is
  // asked because it ignores the parent: when the effect's own node is inactive, it still tells
  // whether the pieces themselves were parked.
  static std::vector<Node*> flying(const ParticleEffect* e) {
    std::vector<Node*> pieces;
    for (std::size_t i = 0; i < e->node().childCount(); ++i)
      if (e->node().child(i)->activeSelf()) pieces.push_back(e->node().child(i));
    return pieces;
  }
};

TEST_F(ParticleEffectTest, ABurstThrowsCountPiecesThatLiveTheirLifetime) {
  ParticleEffect* e = effect([](ParticleEffect& change) { change.mesh = Primitive::Sphere; });
  EXPECT_FALSE(e->isAlive());
  EXPECT_EQ(e->node().childCount(), 0u) << "nothing is made before the first burst";
  e->Play();
  EXPECT_TRUE(e->isAlive());
  ASSERT_EQ(flying(e).size(), 6u);
  for (Node* piece : flying(e)) {
    auto* renderer = piece->getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->mesh, Primitive::Sphere);
    EXPECT_EQ(piece->transform().localPosition, glm::vec3(0)) << "born at the effect's origin";
  }
  // Three frames are 0.75 seconds. The fourth reaches exactly 1 because kFrame has no rounding
  // error, so a piece must end when its age equals the lifetime, not one frame later.
  step(3);
  EXPECT_TRUE(e->isAlive());
  EXPECT_EQ(flying(e).size(), 6u);
  step(1);  // 1 s: every piece has lived its life
  EXPECT_FALSE(e->isAlive());
  EXPECT_TRUE(flying(e).empty());
  EXPECT_EQ(e->node().childCount(), 6u) << "parked, not destroyed";
}

TEST_F(ParticleEffectTest, PiecesAreReusedByLaterBurstsAndStopParksThemAtOnce) {
  ParticleEffect* e = effect();
  e->Play();
  const std::vector<Node*> thrown = flying(e);
  // The node pointers identify the pieces, so a later burst that made new nodes would be noticed
  // even if the count were right.
  const std::set<Node*> first(thrown.begin(), thrown.end());
  // Moves the pieces off the origin; without it the position check after the next Play would pass
  // even if nothing were reset.
  step(1);
  e->Play();  // again while flying: starts over from the origin
  for (Node* piece : flying(e)) EXPECT_EQ(piece->transform().localPosition, glm::vec3(0));
  e->count = 4;
  e->Play();
  EXPECT_EQ(flying(e).size(), 4u);
  for (Node* piece : flying(e)) EXPECT_TRUE(first.count(piece)) << "a piece of the first burst";
  // Three more pieces than exist so far. They must be added to the six: making a whole new set
  // would leave 15 children and not 9.
  e->count = 9;
  e->Play();
  EXPECT_EQ(flying(e).size(), 9u);
  EXPECT_EQ(e->node().childCount(), 9u);
  // Seven of the nine flying pieces have to be parked by Play itself, not left to run out their
  // old lives.
  e->count = 2;
  e->Play();  // a smaller burst while a bigger one flies
  EXPECT_EQ(flying(e).size(), 2u);
  EXPECT_TRUE(e->isAlive());
  // The life counts from the latest Play, so the effect lasts another three frames and ends on the
  // fourth.
  step(3);
  EXPECT_TRUE(e->isAlive());
  step(1);
  EXPECT_FALSE(e->isAlive());
  e->Play();
  e->Stop();
  EXPECT_FALSE(e->isAlive());
  EXPECT_TRUE(flying(e).empty());
}

TEST_F(ParticleEffectTest, PiecesFlyStraightUpAndFallBackUnderGravity) {
  struct Case {
    float speed;
    float gravity;
  };
  const Case cases[] = {{8, 0}, {8, 10}, {0, 4}, {3, 9.81f}};
  for (const Case& c : cases) {
    ParticleEffect* e = effect([&](ParticleEffect& change) {
      change.coneAngle = 0;
      change.speedVariation = 0;
      change.startSpeed = c.speed;
      change.gravity = c.gravity;
      // Two seconds are eight frames, so the pieces outlast the six steps below. With the usual 1
      // second, flying would be empty from the fourth step on and the loop would check nothing.
      change.startLifetime = 2;
    });
    e->Play();
    for (int n = 1; n <= 6; ++n) {
      step(1);
      // Each frame speeds the piece up by gravity first, then moves it a frame's worth.
      const float t = kFrame * float(n);
      // The sum of n such frames. For 8 m/s and gravity 10, frame 2 gives 4 - 10 * 0.0625 * 3 =
      // 2.125: the speeds 5.5 and 3 times 0.25 seconds. The continuous formula would give 2.75 and
      // fail.
      const float expected = c.speed * t - c.gravity * kFrame * kFrame * float(n * (n + 1)) / 2;
      for (Node* piece : flying(e)) {
        EXPECT_NEAR(piece->transform().localPosition.y, expected, 1e-4f) << c.speed << " m/s, g " << c.gravity << ", frame " << n;
        EXPECT_NEAR(piece->transform().localPosition.x, 0, 1e-5f);
      }
    }
    world.destroy(&e->node());
    step(1);
  }
}

TEST_F(ParticleEffectTest, ThrowsStayInsideTheConeAndSpeedsInsideTheirVariation) {
  struct Case {
    float cone;
    float variation;
  };
  // The cone angle is measured from the up axis to the edge, so 90 covers the upper half and 180
  // every direction.
  const Case cases[] = {{0, 0}, {30, 0.5f}, {90, 1}, {180, 0.2f}};
  for (const Case& c : cases) {
    ParticleEffect* e = effect([&](ParticleEffect& change) {
      // Directions and speeds are drawn at random, so many pieces are needed before the extremes
      // come near their limits, as the lower bounds below demand.
      change.count = 200;
      change.coneAngle = c.cone;
      change.speedVariation = c.variation;
      change.startSpeed = 4;
      // Without gravity the distance covered in one frame, divided by kFrame, is the throw
      // velocity itself.
      change.gravity = 0;
    });
    e->Play();
    step(1);
    float widest = 0, slowest = 4, fastest = 0;
    for (Node* piece : flying(e)) {
      glm::vec3 moved = piece->transform().localPosition / kFrame;
      float speed = glm::length(moved);
      slowest = std::min(slowest, speed);
      fastest = std::max(fastest, speed);
      // With variation 1 a piece may hardly move, and its direction would then be rounding noise,
      // so it is left out. The clamp keeps acos inside its domain when rounding pushes the ratio
      // past 1.
      if (speed > 1e-3f) widest = std::max(widest, glm::degrees(std::acos(std::clamp(moved.y / speed, -1.0f, 1.0f))));
    }
    EXPECT_LE(widest, c.cone + 0.1f) << "cone " << c.cone;
    EXPECT_GE(widest, c.cone * 0.8f) << "cone " << c.cone << ": the throws use the whole cone";
    EXPECT_LE(fastest, 4 + 1e-3f);
    // Variation lowers the speed and never raises it: 0.5 allows 2 to 4 m/s. The next check wants
    // the slowest below 2.4, so a variation that is ignored fails. Its tolerance lets variation 0
    // pass, where the slowest is 4.
    EXPECT_GE(slowest, 4 * (1 - c.variation) - 1e-3f) << "variation " << c.variation;
    EXPECT_LT(slowest, 4 * (1 - c.variation * 0.8f) + 1e-3f) << "variation " << c.variation;
    world.destroy(&e->node());
    step(1);
  }
}

TEST_F(ParticleEffectTest, ACopyOfALiveEffectTakesOverTheCopiedPieces) {
  ParticleEffect* e = effect();
  e->Play();
  step(1);
  // Copied in mid-flight, so the copy's node brings six active children along that its new
  // component did not throw.
  Node* copy = world.instantiate(e->node());
  auto* copied = copy->getComponent<ParticleEffect>();
  EXPECT_EQ(copy->childCount(), 6u);
  EXPECT_TRUE(flying(copied).empty()) << "the copied pieces are parked, not left frozen in the air";
  copied->Play();
  EXPECT_EQ(copy->childCount(), 6u) << "no second set of pieces";
  EXPECT_EQ(flying(copied).size(), 6u);
  for (Node* piece : flying(copied)) EXPECT_EQ(piece->transform().localPosition, glm::vec3(0));
  // Four of the six must be parked now. A copy that had lost track of its children could not do
  // that and would leave them active.
  copied->count = 2;
  copied->Play();
  EXPECT_EQ(flying(copied).size(), 2u) << "the copied pieces obey the copy";
  step(4);
  EXPECT_TRUE(flying(copied).empty());
}

TEST_F(ParticleEffectTest, ColourAndSizeChangeOverEachPiecesLife) {
  ParticleEffect* e = effect([](ParticleEffect& change) {
    change.startColor = {1, 0, 0, 1};
    change.endColor = {0, 0, 1, 0};
    change.startSize = 0.4f;
    change.endSize = 0;
    change.material.unlit = true;
  });
  e->Play();
  Node* piece = flying(e).front();
  auto* renderer = piece->getComponent<MeshRenderer>();
  EXPECT_EQ(renderer->material.color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(piece->transform().localScale.x, 0.4f);
  EXPECT_TRUE(renderer->material.unlit) << "the effect's material, with the life colour";
  // At 0.5 of the life, colour and size are halfway: red falls to 0.5, blue rises to 0.5 and the
  // size drops from 0.4 to 0.2. One more frame makes it 0.75, leaving an alpha of 0.25 and a size
  // of 0.1.
  step(2);  // half its life
  EXPECT_EQ(renderer->material.color, (Color{0.5f, 0, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(piece->transform().localScale.z, 0.2f);
  step(1);
  EXPECT_NEAR(renderer->material.color.a, 0.25f, 1e-6f);
  EXPECT_NEAR(piece->transform().localScale.y, 0.1f, 1e-6f);
}

TEST_F(ParticleEffectTest, PiecesTumbleAtMostTheSpinAndStartUnturned) {
  ParticleEffect* e = effect([](ParticleEffect& change) {
    change.count = 40;
    change.spin = 360;
    change.startSpeed = 0;
    change.gravity = 0;
  });
  e->Play();
  // glm's quaternion constructor takes w first, so this is the identity.
  for (Node* piece : flying(e)) EXPECT_EQ(piece->transform().localRotation, glm::quat(1, 0, 0, 0));
  // 360 degrees per second for 0.5 seconds is 180. More frames would allow turns past 180, where
  // the same orientation can also be read as a shorter turn the other way.
  step(2);  // 0.5 s: at most half a turn
  float most = 0, least = 180;
  for (Node* piece : flying(e)) {
    const float turned = glm::degrees(glm::angle(piece->transform().localRotation));
    most = std::max(most, turned);
    least = std::min(least, turned);
  }
  EXPECT_LE(most, 180 + 1e-2f);
  EXPECT_GT(most, 120) << "the fastest pieces come near the spin";
  EXPECT_LT(least, 60) << "speeds are drawn per piece";
  e->Play();
  for (Node* piece : flying(e)) EXPECT_EQ(piece->transform().localRotation, glm::quat(1, 0, 0, 0)) << "a new burst starts unturned";
}

TEST_F(ParticleEffectTest, GravityPullsDownInTheWorldWhateverTheEffectsTurn) {
  ParticleEffect* e = effect([](ParticleEffect& change) {
    change.startSpeed = 0;
    change.gravity = 8;
  });
  e->transform().setLocalEulerAngles({90, 0, 0});  // its up axis now points along world +z
  e->transform().localPosition = {5, 5, 5};
  // The turn and position were set after the effect was attached, so they have to be taken into
  // account now. Gravity along the effect's own axis would change z to 4.5 and leave y at 5; the
  // world's gravity gives y 4.5.
  e->Play();
  step(1);
  for (Node* piece : flying(e)) {
    glm::vec3 seen = piece->transform().position();
    EXPECT_NEAR(seen.x, 5, 1e-4f);
    EXPECT_NEAR(seen.y, 5 - 8 * kFrame * kFrame, 1e-4f);
    EXPECT_NEAR(seen.z, 5, 1e-4f);
  }
}

TEST_F(ParticleEffectTest, EnablingPlaysAutomaticallyAndDisablingParks) {
  ParticleEffect* e = effect([](ParticleEffect& change) { change.playAutomatically = true; });
  EXPECT_TRUE(e->isAlive()) << "a new effect bursts at once";
  EXPECT_EQ(flying(e).size(), 6u);
  // Switching off the node must also park its pieces one by one, otherwise they would reappear in
  // mid-flight when it is switched on again.
  e->node().setActive(false);
  EXPECT_FALSE(e->isAlive());
  EXPECT_TRUE(flying(e).empty());
  e->node().setActive(true);
  EXPECT_EQ(flying(e).size(), 6u) << "bursts again when enabled again";
}

TEST_F(ParticleEffectTest, BadSettingsAreLoggedAndClampedOrRefused) {
  struct Case {
    int count;
    std::size_t pieces;
  };
  // A count out of range is reported but the burst still goes ahead with the nearest limit: -3
  // becomes 0 pieces, which leaves the effect not alive, and 257 becomes 256.
  const Case cases[] = {{-3, 0}, {ParticleEffect::kMaxCount + 1, std::size_t(ParticleEffect::kMaxCount)}};
  for (const Case& c : cases) {
    ParticleEffect* e = effect([&](ParticleEffect& change) { change.count = c.count; });
    LogCapture capture;
    e->Play();
    EXPECT_TRUE(capture.has(LogLevel::Error, "Burst.ParticleEffect: count " + std::to_string(c.count) + " lies outside 0..256"));
    EXPECT_EQ(flying(e).size(), c.pieces);
    EXPECT_EQ(e->isAlive(), c.pieces > 0);
    world.destroy(&e->node());
    step(1);
  }
  // Breaks one setting at a time through a member pointer, so each of the five has to be caught by
  // itself. Unlike a bad count, a NaN has no nearest valid value, so the whole burst is refused.
  for (float ParticleEffect::*setting : {&ParticleEffect::startLifetime, &ParticleEffect::startSpeed,
                                         &ParticleEffect::gravity, &ParticleEffect::spin, &ParticleEffect::endSize}) {
    ParticleEffect* broken = effect([&](ParticleEffect& change) { change.*setting = std::nanf(""); });
    LogCapture capture;
    broken->Play();
    EXPECT_TRUE(capture.has(LogLevel::Error, "Burst.ParticleEffect.Play: a NaN or infinite setting; nothing is thrown"));
    EXPECT_FALSE(broken->isAlive());
    EXPECT_TRUE(flying(broken).empty());
    world.destroy(&broken->node());
    step(1);
  }
  ParticleEffect* detached = effect();
  // Disables the component while its node stays in the world, so the node's own state is not
  // enough for Play to decide by.
  detached->setEnabled(false);
  LogCapture capture;
  detached->Play();
  EXPECT_TRUE(capture.has(LogLevel::Error, "Burst.ParticleEffect.Play: the effect is not active in a world"));
  EXPECT_FALSE(detached->isAlive());
}

TEST_F(ParticleEffectTest, EffectsLoadFromSceneFilesAndBurstByMessage) {
  writeAsset("scenes/Smash.json", R"({"nodes": [{"name": "Shards", "components": [{"class": "ParticleEffect",
    "mesh": "Cube", "material": {"unlit": true}, "count": 3, "startLifetime": 0.5, "startSpeed": 2,
    "speedVariation": 0, "gravity": 0, "coneAngle": 0, "spin": 90, "startSize": 0.3, "endSize": 0.1,
    "startColor": "#ff8000", "endColor": "#ff800000", "playAutomatically": false}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Smash"));
  Node* shards = world.find("Shards");
  auto* e = shards->getComponent<ParticleEffect>();
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->isAlive());
  EXPECT_FLOAT_EQ(e->startLifetime, 0.5f);
  EXPECT_FLOAT_EQ(e->spin, 90);
  // Play is reached by its name here, not through the C++ type, so the effect must make the method
  // known to sendMessage. The same goes for Stop below.
  shards->sendMessage("Play");
  ASSERT_EQ(flying(e).size(), 3u);
  step(1);
  // One frame is half of the 0.5 second life: 2 m/s for 0.25 seconds is 0.5 up, and the size is
  // midway between 0.3 and 0.1. The next frame ends the burst.
  EXPECT_NEAR(flying(e).front()->transform().localPosition.y, 0.5f, 1e-5f);
  EXPECT_NEAR(flying(e).front()->transform().localScale.x, 0.2f, 1e-5f);
  step(1);
  EXPECT_FALSE(e->isAlive());
  shards->sendMessage("Play");
  shards->sendMessage("Stop");
  EXPECT_FALSE(e->isAlive());
}

}  // namespace
}  // namespace engine::testing
