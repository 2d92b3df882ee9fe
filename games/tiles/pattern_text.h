#pragma once
// Pattern files: board pieces written as text for level designers (the format is described in
// assets/tiles/patterns/README.md). Each file is a header (kind, enemy kind, gridZ, entrances,
// enemy count), an optional legend and a grid of one character per cell; the legend maps each
// character to tile or character templates and their designer fields. Reading one gives the
// same template tree a JSON pattern template would: a root with a Pattern and its tiles.
//
// Pattern files are outside input: a size, mask, count, kind or character out of range refuses
// the file with one error line naming the file and line.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Node;
class Resources;
}  // namespace engine

namespace Tesk {

struct LegendEntry {
  std::vector<std::string> templates;  // asset paths, placed on the cell in this order
  std::shared_ptr<const nlohmann::json> fields;  // {"ClassName": {"field": value}} for the copies
};
using Legend = std::map<char, LegendEntry>;

// The name of the shared legend file in a pattern folder.
inline constexpr const char* kLegendFile = "legend.txt";

// Reads legend lines ("c = path + path {fields}"; "//" starts a comment) into `legend`. False,
// with `error` as "line N: reason", at the first bad line.
bool readLegend(std::string_view text, Legend& legend, std::string& error);

// Builds a pattern template from the text of `fileName`; nullptr, with one error line, when the
// file is refused. `gridX` is the width every piece must have.
std::unique_ptr<engine::Node> readPatternText(std::string_view text, const std::string& fileName, const Legend& shared,
                                              engine::Resources& resources, int gridX);

// Every *.pattern file below `folder`, in path order, with the folder's legend.txt.
std::vector<std::unique_ptr<engine::Node>> readPatternFolder(engine::Resources& resources, std::string_view folder);

}  // namespace Tesk
