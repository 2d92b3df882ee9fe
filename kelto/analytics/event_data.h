#pragma once
// The data of a custom analytics event, as the host receives it: a JSON array of key/value
// pairs in the order they were added.
#include <string>
#include <utility>
#include <vector>

#include "engine/reflection.h"

namespace KeltoKit::Analytics {

// An event's entries in insertion order. The standard maps sort their keys and the host relies
// on the order, hence a vector of pairs. Keys are meant to be distinct; repeated keys are
// written as given.
using EventDataMap = std::vector<std::pair<std::string, std::string>>;

struct EventDataPair {
  std::string key;
  std::string value;

  static void Reflect(engine::Reflection<EventDataPair>& r);
};

struct EventData {
  std::vector<EventDataPair> eventData;

  EventData() = default;
  // One pair per entry, in the map's order. Texts that are not valid UTF-8 (names from a server,
  // say) get U+FFFD for each broken sequence, so the event can still be written as JSON.
  explicit EventData(const EventDataMap& map);

  static void Reflect(engine::Reflection<EventData>& r);
};

}  // namespace KeltoKit::Analytics
