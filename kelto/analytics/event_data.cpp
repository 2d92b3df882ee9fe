/*
 * Turns an event's entries into reflected records that can be written as JSON: the constructor
 * copies the pairs in order, repairing their text, and the Reflect functions name the fields.
 */
#include "kelto/analytics/event_data.h"

#include "engine/utf8.h"

namespace KeltoKit::Analytics {

void EventDataPair::Reflect(engine::Reflection<EventDataPair>& r) {
  r.field("key", &EventDataPair::key).field("value", &EventDataPair::value);
}

EventData::EventData(const EventDataMap& map) {
  eventData.reserve(map.size());
  for (const auto& [key, value] : map)
    eventData.push_back({engine::replaceInvalidUtf8(key), engine::replaceInvalidUtf8(value)});
}

void EventData::Reflect(engine::Reflection<EventData>& r) { r.field("eventData", &EventData::eventData); }

}  // namespace KeltoKit::Analytics
