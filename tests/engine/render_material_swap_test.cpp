// Material swaps on mesh renderers: own and shared materials, restoring the designer's material
// after any number of swaps, one shared record loaded once for every renderer naming it, and
// copies of a template sharing it too.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "tests/engine/render_test_support.h"

namespace engine::testing {
namespace {

// Red is the starting colour in part(), while green and white mark swapped materials, so a colour
// drawn tells which material won.
const Color kSwapRed{1, 0, 0, 1}, kSwapWhite{1, 1, 1, 1}, kSwapGreen{0, 1, 0, 1};

Material colored(Color color, bool unlit = false) {
  Material material;
  material.color = color;
  material.unlit = unlit;
  return material;
}

class MaterialSwapTest : public RenderTest {
 protected:
  // Sets the colour by writing to the material field, not through setMaterial, so it counts as the
  // designer's own material and the renderer starts unswapped.
  MeshRenderer* part(Color color) {
    auto* renderer = world.createNode("Part")->addComponent<MeshRenderer>();
    renderer->material.color = color;
    return renderer;
  }
};

TEST_F(MaterialSwapTest, SwapsChangeWhatIsDrawnAndRestoreBringsBackTheFirst) {
  auto white = std::make_shared<Material>(colored(kSwapWhite, true));
  struct Case {
    const char* swaps;  // o: own green material, s: the shared white one, n: shared null
    Color drawn;
  };
  // "so" ends green because a later own material must win over a shared one set before it. "sn"
  // draws red because a null shared material falls back to the renderer's own, yet it still counts
  // as a swap. "sss" checks that the second and third swap do not save white as the material to
  // restore.
  const Case cases[] = {{"o", kSwapGreen}, {"s", kSwapWhite}, {"os", kSwapWhite}, {"so", kSwapGreen}, {"sss", kSwapWhite}, {"sn", kSwapRed}};
  for (const Case& c : cases) {
    MeshRenderer* renderer = part(kSwapRed);
    for (const char* swap = c.swaps; *swap; ++swap) {
      if (*swap == 'o') renderer->setMaterial(colored(kSwapGreen));
      if (*swap == 's') renderer->setSharedMaterial(white);
      if (*swap == 'n') renderer->setSharedMaterial(nullptr);
    }
    EXPECT_EQ(renderer->drawnMaterial().color, c.drawn) << c.swaps;
    EXPECT_TRUE(renderer->materialSwapped()) << c.swaps;
    renderer->restoreMaterial();
    EXPECT_EQ(renderer->drawnMaterial().color, kSwapRed) << c.swaps;
    // The part began with no shared material, so restoring must clear the pointer; a leftover one
    // would still be drawn in place of red.
    EXPECT_FALSE(renderer->sharedMaterial) << c.swaps;
    EXPECT_FALSE(renderer->materialSwapped()) << c.swaps;
  }
}

TEST_F(MaterialSwapTest, RestoringPutsBackASharedDesignerMaterialAndDoesNothingUnswapped) {
  auto glass = std::make_shared<Material>(colored({0, 0, 1, 0.5f}));
  MeshRenderer* renderer = part(kSwapRed);
  // Written straight to the field, so glass is part of the designer's state and not a swap that
  // restoring would undo.
  renderer->sharedMaterial = glass;
  renderer->restoreMaterial();  // never swapped: stays as it is
  EXPECT_EQ(renderer->drawnMaterial().color, glass->color);
  renderer->setMaterial(colored(kSwapWhite));
  EXPECT_EQ(renderer->drawnMaterial().color, kSwapWhite);
  renderer->restoreMaterial();
  // Compares pointers, so the same record must come back and not an equal copy; the colour change
  // below relies on that.
  EXPECT_EQ(renderer->sharedMaterial, glass);
  EXPECT_EQ(renderer->material.color, kSwapRed);
  glass->color = kSwapGreen;  // a change of the shared record shows on every renderer drawing it
  EXPECT_EQ(renderer->drawnMaterial().color, kSwapGreen);
}

TEST_F(MaterialSwapTest, RenderersNamingOneMaterialAssetShareItAndCopiesDoToo) {
  // Flash is white and unlit, and Head also has a red material of its own, so the checks can tell
  // which of the two is drawn.
  writeAsset("materials/flash.json", R"({"color": "#ffffff", "unlit": true})");
  writeAsset("scenes/Hero.json", R"({"nodes": [{"name": "Hero", "children": [
    {"name": "Head", "components": [{"class": "MeshRenderer", "material": {"color": "#ff0000"},
                                      "sharedMaterial": {"asset": "materials/flash.json"}}]},
    {"name": "Body", "components": [{"class": "MeshRenderer", "sharedMaterial": {"asset": "materials/flash.json"}}]},
    {"name": "Feet", "components": [{"class": "MeshRenderer", "material": {"color": "#00ff00"}}]}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Hero"));
  Node* hero = world.find("Hero");
  auto* head = hero->findChild("Head")->getComponent<MeshRenderer>();
  auto* body = hero->findChild("Body")->getComponent<MeshRenderer>();
  auto* feet = hero->findChild("Feet")->getComponent<MeshRenderer>();
  ASSERT_TRUE(head->sharedMaterial);
  EXPECT_EQ(head->sharedMaterial, body->sharedMaterial) << "one record for one asset";
  EXPECT_TRUE(head->drawnMaterial().unlit);
  // The renderer's own material is still read and kept while the shared one hides it.
  EXPECT_EQ(head->material.color, kSwapRed);
  EXPECT_FALSE(feet->sharedMaterial);
  EXPECT_EQ(feet->drawnMaterial().color, kSwapGreen);

  // Copied before Feet is swapped, so the copy must keep green when the original turns to the
  // shared white.
  Node* copy = world.instantiate(*hero);
  EXPECT_EQ(copy->findChild("Body")->getComponent<MeshRenderer>()->sharedMaterial, body->sharedMaterial);
  feet->setSharedMaterial(head->sharedMaterial);
  EXPECT_EQ(copy->findChild("Feet")->getComponent<MeshRenderer>()->drawnMaterial().color, kSwapGreen)
      << "a swap on the original leaves its copy alone";
}

}  // namespace
}  // namespace engine::testing
