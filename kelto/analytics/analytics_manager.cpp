/*
 * The methods turn their arguments into a named call on the host object, all through callHost.
 * Mission ids and reasons go as plain text, while a custom event's entries go as one JSON string
 * built from EventData. The host is fetched anew for each call, so none is held between calls.
 */
#include "kelto/analytics/analytics_manager.h"

#include <initializer_list>
#include <string_view>

#include "engine/host.h"
#include "engine/reflection.h"
#include "engine/reflection_json.h"
#include "kelto/bridge/kelto_utils.h"

namespace KeltoKit::Analytics {
namespace {

void callHost(std::string_view method, std::initializer_list<engine::HostArgument> arguments) {
  engine::Host* activity = Bridge::KeltoUtils::GetAndroidJavaObject();
  if (!activity) return;
  activity->call(method, {arguments.begin(), arguments.size()});
}

}  // namespace

void AnalyticsManager::MissionBegin(const std::string& missionId) { callHost("missionBegin", {missionId}); }

void AnalyticsManager::MissionComplete(const std::string& missionId) { callHost("missionComplete", {missionId}); }

void AnalyticsManager::MissionFail(const std::string& missionId, const std::string& reason) {
  callHost("missionFail", {missionId, reason});
}

void AnalyticsManager::CustomEvent(const std::string& eventId, const EventDataMap& eventData) {
  // The JSON is only worth building when someone receives it.
  if (!Bridge::KeltoUtils::GetAndroidJavaObject()) return;
  // Building an EventData repairs broken UTF-8 in the entries before they are written as JSON;
  // eventId is passed as it came.
  callHost("customEvent", {eventId, engine::writeRecord(EventData(eventData)).dump()});
}

}  // namespace KeltoKit::Analytics
