/*
 * Turns the XML text of the grid settings into the static fields of PatternSettings.
 * PatternSettingsLoad fetches the resource and hands its text to readPatternSettings, which fills
 * a container, reading the numbers through readNumber. The container is copied into the static
 * fields only after the whole record has been read, so a wrong root or one bad number leaves them
 * all as they were.
 */
#include "games/tiles/pattern_settings.h"

#include <charconv>
#include <cmath>

#include <pugixml.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace Tesk {

namespace {

template <class Number>
bool readNumber(const pugi::xml_node& root, const char* name, Number& out, std::string& reason) {
  pugi::xml_node element = root.child(name);
  // An absent element counts as success and leaves `out` alone; an empty one fails below, since
  // from_chars finds no digits in it.
  if (!element) return true;
  std::string_view text = element.text().get();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan" for floating types, so a successful parse does not yet
  // mean a usable size.
  bool finite = true;
  if constexpr (std::is_floating_point_v<Number>) finite = std::isfinite(value);
  // The end check refuses leftover text: "2.5" read as an int stops at the point and fails.
  if (error != std::errc() || end != text.data() + text.size() || !finite) {
    reason = std::string("element ") + name + " is not a number: \"" + std::string(text) + "\"";
    return false;
  }
  out = value;
  return true;
}

}  // namespace

bool readPatternSettings(std::string_view xml, PatternSettingsContainer& out, std::string& reason) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    reason = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
    return false;
  }
  pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "PatternSettingsContainer") {
    reason = std::string("the root element is <") + root.name() + ">, not <PatternSettingsContainer>";
    return false;
  }
  // Works on a copy, because a number can still fail after the paths have been taken over.
  PatternSettingsContainer read = out;
  if (pugi::xml_node path = root.child("patternPath")) read.patternPath = path.text().get();
  if (pugi::xml_node path = root.child("levelTilePath")) read.levelTilePath = path.text().get();
  if (!readNumber(root, "tiledSize", read.tiledSize, reason) || !readNumber(root, "gridX", read.gridX, reason) ||
      !readNumber(root, "playerYOffset", read.playerYOffset, reason))
    return false;
  out = read;
  return true;
}

void PatternSettings::PatternSettingsLoad(engine::Resources& resources) {
  if (loaded_) return;
  // Set before the read, so a missing or refused file is not tried again on later calls.
  loaded_ = true;
  std::optional<std::string> text = resources.loadText(kResourcePath);
  if (!text) return;  // the resources logged the missing file
  PatternSettingsContainer container;
  std::string reason;
  if (!readPatternSettings(*text, container, reason)) {
    engine::log::error(std::string(kResourcePath) + ": " + reason + "; the grid settings keep their defaults");
    return;
  }
  patternPath = container.patternPath;
  levelTilePath = container.levelTilePath;
  tiledSize = container.tiledSize;
  gridX = container.gridX;
  playerYOffset = container.playerYOffset;
}

}  // namespace Tesk
