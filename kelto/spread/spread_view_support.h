#pragma once
// What the promotion views share: the bobbing icon, the icon refresh and the button sound.
#include <memory>

#include "engine/tween/tween.h"

namespace engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace KeltoKit::Spread {

// The audio player's button sound at pitch 1, when there is an audio player.
void PlayButtonSound();

// Shows `picture` in `image`; without a picture the image is switched off rather than drawn as a
// plain rectangle of its colour.
void ShowPicture(engine::Image* image, std::shared_ptr<const engine::Sprite> picture);

// Shows the record's icon in `icon` when the manager exists (none without a record or before its
// download); without a manager the icon keeps its picture.
void RefreshIcon(engine::Image* icon);

// Anchored y to 50 over 0.5 s and back, without end, on real time; the tween targets the node.
engine::TweenHandle StartBob(engine::RectTransform& root);

}  // namespace KeltoKit::Spread
