#pragma once
// A badge shown while today's daily reward has not been claimed.
#include "kelto/ui/notable_marker.h"

namespace KeltoKit::UI {

class NotableMarkerDailyReward : public NotableMarker {
 public:
  // The app manager exists and today's reward is not claimed.
  bool notable() const override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<NotableMarkerDailyReward>& r) { r.inherit<NotableMarker>(); }

 private:
  void OnDailyRewardClaimed(int /*dayIndex*/) { UpdateMarker(); }
};

}  // namespace KeltoKit::UI
