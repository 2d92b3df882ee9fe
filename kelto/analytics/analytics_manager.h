#pragma once
// Passes level events and named custom events on to the host's analytics. Holds no state; each
// call does nothing when there is no host.
#include <string>

#include "engine/component.h"
#include "kelto/analytics/event_data.h"

namespace KeltoKit::Analytics {

class AnalyticsManager : public engine::Component {
 public:
  void MissionBegin(const std::string& missionId);
  void MissionComplete(const std::string& missionId);
  void MissionFail(const std::string& missionId, const std::string& reason);
  // The host receives the event id and the entries as EventData JSON.
  void CustomEvent(const std::string& eventId, const EventDataMap& eventData);
};

}  // namespace KeltoKit::Analytics
