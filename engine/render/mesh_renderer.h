#pragma once
// Draws one of the built-in meshes at its node with a material. Drawn while the component is
// enabled and its node active; the node's world matrix places it.
#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  Primitive mesh = Primitive::Cube;
  Material material;

  static void Reflect(Reflection<MeshRenderer>& r) {
    r.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
  }
};

}  // namespace engine
