// Sees what every component header sees. If one of them defined the JSON library, each source
// including a component would parse all of it again, which is what the reflection header's
// split avoids; so this source stays out of batched builds and checks that it is not defined.
#include "tests/engine/reflected_without_json.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/rotation_transition.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/event_list.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_settings.h"
#include "engine/sprite.h"
#include "engine/tween/easing.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"
#include "engine/world.h"

namespace engine::testing {
namespace {
template <class T>
concept Defined = requires { sizeof(T); };
}  // namespace

static_assert(!Defined<Json> && !Defined<OrderedJson>, "a component header includes the JSON library");

void registerFieldSampler() { registerComponent<FieldSampler>("FieldSampler"); }

}  // namespace engine::testing
