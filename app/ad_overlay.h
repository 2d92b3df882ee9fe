#pragma once
// The full-window placeholder advertisement of desktop runs: while the desktop ad networks show
// a full-screen ad, a canvas above every other one covers the window with a clearly marked
// advertisement, its network, a countdown, a "Close" button (closing a rewarded video before
// its end gives no reward) and a "Visit advertiser" button (a click on the ad). The nodes
// ("AdOverlay/Panel/Close", "AdOverlay/Panel/Visit") exist headless too, so scripts can tap them.
#include "engine/object.h"

namespace engine {
class Node;
class Text;
class World;
}  // namespace engine

namespace app {

class DesktopAds;

class AdOverlay {
 public:
  // Shows, updates or removes the overlay to match what `ads` shows; its buttons act on `ads`,
  // which must outlive the overlay's nodes.
  void sync(engine::World& world, DesktopAds& ads);

 private:
  void build(engine::World& world, DesktopAds& ads);

  engine::Ref<engine::Node> root_;
  engine::Ref<engine::Text> countdown_;
};

}  // namespace app
