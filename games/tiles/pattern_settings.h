#pragma once
// The tile game's grid settings: one program-wide record read once from the XML resource
// "XML/patternSettings" (assets/XML/patternSettings.xml). Until then, or when the resource is
// missing or unreadable, every field keeps its default (empty texts, zeros).
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace Tesk {

// The record as the XML holds it: root element PatternSettingsContainer, one child element per
// field, in this order.
struct PatternSettingsContainer {
  std::string patternPath;
  std::string levelTilePath;
  float tiledSize = 0;
  int gridX = 0;
  float playerYOffset = 0;
};

struct PatternSettings {
  static inline std::string patternPath;    // informational; non-empty once loaded
  static inline std::string levelTilePath;  // read, unused
  static inline float tiledSize = 0;        // edge of one grid cell, world units
  static inline int gridX = 0;              // width of a pattern in tiles
  static inline float playerYOffset = 0;    // height of a standing character above its tile's origin

  static constexpr const char* kResourcePath = "XML/patternSettings.xml";

  // Fills the fields from the resource, once per run; later calls do nothing.
  static void PatternSettingsLoad(engine::Resources& resources);
  static bool loaded() { return loaded_; }

 private:
  static inline bool loaded_ = false;
};

// Reads a container from XML text (a declaration and namespace attributes on the root, as a
// standard serializer writes them, are accepted; absent elements keep their defaults). False,
// with `reason` set and `out` unchanged, when the text is not such a document.
bool readPatternSettings(std::string_view xml, PatternSettingsContainer& out, std::string& reason);

}  // namespace Tesk
