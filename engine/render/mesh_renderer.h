#pragma once
// Draws one of the built-in meshes at its node with a material. Drawn while the component is
// enabled and its node active; the node's world matrix places it.
//
// Material swaps (a part flashing white, a button lighting up): setMaterial / setSharedMaterial
// change what is drawn, and the first swap remembers what the renderer had, so restoreMaterial
// puts the designer's material back however many swaps came between.
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  Primitive mesh = Primitive::Cube;
  Material material;  // the renderer's own
  // One material record several renderers draw with ({"asset": "materials/white.json"} or
  // inline); drawn instead of `material` while set. Changing it changes every renderer using it.
  std::shared_ptr<Material> sharedMaterial;

  const Material& drawnMaterial() const { return sharedMaterial ? *sharedMaterial : material; }

  // Draws with a copy of `swapped` of its own (no longer the shared material).
  void setMaterial(const Material& swapped) {
    rememberOriginal();
    material = swapped;
    sharedMaterial.reset();
  }
  // Draws with the shared record; null goes back to the renderer's own material.
  void setSharedMaterial(std::shared_ptr<Material> shared) {
    rememberOriginal();
    sharedMaterial = std::move(shared);
  }
  // What the renderer drew before its first swap; nothing happens when it was never swapped.
  void restoreMaterial() {
    if (!original_) return;
    material = original_->material;
    sharedMaterial = original_->shared;
    original_.reset();
  }
  bool materialSwapped() const { return original_.has_value(); }

  static void Reflect(Reflection<MeshRenderer>& r) {
    r.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial);
  }

 private:
  struct Original {
    Material material;
    std::shared_ptr<Material> shared;
  };
  void rememberOriginal() {
    if (!original_) original_ = Original{material, sharedMaterial};
  }
  std::optional<Original> original_;
};

}  // namespace engine
