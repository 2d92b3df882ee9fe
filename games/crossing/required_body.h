#pragma once
// Cars and obstacles act through the rigid body on their node and its colliders. A template
// missing either is bad designer data: one warning naming it, and the piece stays inert.
#include "engine/component.h"
#include "engine/physics/rigidbody.h"

// The rigid body on `owner`'s node when the node also has a collider on it or below it;
// otherwise nullptr, after a warning naming the node and what `owner` will not do.
engine::Rigidbody* requireBody(const engine::Component& owner, const char* inertMeaning);
