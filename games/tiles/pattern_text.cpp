/*
 * Builds pattern template trees from text files. readPatternFolder reads the folder's shared
 * legend, gathers and sorts the file paths, and passes each text to readPatternText, which walks
 * the lines as header, legend and grid, then places a copy of the named templates for every cell
 * under one root and links buttons to doors. Helpers hand a reason back to their caller, which
 * adds the line number and logs it. A refused pattern drops its half-built tree and leaves the
 * other files of the folder unaffected. The grid settings must be loaded first, as they give the
 * width and cell size.
 */
#include "games/tiles/pattern_text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/scene_file.h"
#include "engine/tree_copy.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/door.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tesk_character_controller.h"

namespace Tesk {

namespace {

// Upper limits for numbers in the header. kMaxRows limits the grid as well, since the row count
// has to equal gridZ.
constexpr int kMaxRows = 40;
constexpr int kMaxEnemies = 20;

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" gives two lines, while "a\n\nb" gives three, so indexes match the line numbers an
// editor shows.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool isComment(std::string_view line) { return trim(line).starts_with("//"); }

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The position of a name in EnumNames is cast to the enum, so that table must list the names in
// value order starting from 0. The match is case-sensitive.
template <class E>
std::optional<E> enumValue(std::string_view name) {
  const auto& names = engine::EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// An entrance mask: a whole number, or one character per column, "X" (or "x") marking an
// opening: column j is bit j.
std::optional<int> entranceMask(std::string_view text, int gridX) {
  // With gridX 3, "X.." gives 1 and "..X" gives 4. Digits never fit this form, so "5" or "101" is
  // read as a decimal number, and the caller checks its range.
  if (static_cast<int>(text.size()) == gridX && text.find_first_not_of(".Xx") == std::string_view::npos) {
    int mask = 0;
    for (int j = 0; j < gridX; ++j)
      if (text[static_cast<std::size_t>(j)] != '.') mask |= 1 << j;
    return mask;
  }
  return wholeNumber(text);
}

// Reads one legend line; the reason of a refusal in `error`.
bool readLegendLine(std::string_view line, Legend& legend, std::string& error) {
  const std::size_t equals = line.find('=');
  const std::string_view key = trim(line.substr(0, equals));
  // The first "=" splits the line, so "=" itself cannot be a key. Neither can a space, which trims
  // to nothing; that keeps the space free to mean a hole in the grid.
  if (equals == std::string_view::npos || key.size() != 1 || key[0] == ' ') {
    error = "a legend line is one character, \"=\" and its templates";
    return false;
  }
  std::string_view rest = trim(line.substr(equals + 1));
  LegendEntry entry;
  // Everything from the first "{" to the end of the line is parsed as JSON, before the split at
  // "+", so a "+" inside a field value does not cut the template list. Parsing is set not to
  // throw; bad JSON comes back as discarded.
  if (const std::size_t brace = rest.find('{'); brace != std::string_view::npos) {
    auto fields = std::make_shared<nlohmann::json>(nlohmann::json::parse(rest.substr(brace), nullptr, false));
    if (fields->is_discarded() || !fields->is_object()) {
      error = "the fields after the templates are not a JSON object";
      return false;
    }
    entry.fields = std::move(fields);
    rest = trim(rest.substr(0, brace));
  }
  while (!rest.empty()) {
    const std::size_t plus = rest.find('+');
    const std::string_view path = trim(rest.substr(0, plus));
    if (path.empty()) {
      error = "an empty template path";
      return false;
    }
    entry.templates.emplace_back(path);
    rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
  }
  // A later line for the same character replaces the earlier entry whole, templates and fields
  // together. This is how a pattern's own legend overrides the shared one.
  legend[key[0]] = std::move(entry);
  return true;
}

// Values gathered before the root is built. hasKind tells a written "kind: Start" from the
// default, and gridZ 0 marks a missing height, as a written one is at least 1. The other keys may
// be left out.
struct Header {
  Pattern::Type type = Pattern::Type::Start;
  Pattern::EnemyType enemyType = Pattern::EnemyType::Easy;
  int gridZ = 0;
  int topEntrances = 0;
  int bottomEntrances = 0;
  int enemyCount = 0;
  bool hasKind = false;
};

bool readHeaderLine(std::string_view line, Header& header, int gridX, std::string& error) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    error = "expected \"key: value\", \"legend:\" or \"grid:\"";
    return false;
  }
  const std::string_view key = trim(line.substr(0, colon));
  const std::string_view value = trim(line.substr(colon + 1));
  // One bit per column: gridX 5 allows masks 0 to 31.
  const int maxMask = (1 << gridX) - 1;
  // Takes the optional directly, so unreadable text and a number out of range get the same
  // message. `out` changes only on success.
  auto inRange = [&](std::optional<int> number, int low, int high, int& out, const char* what) {
    if (!number || *number < low || *number > high) {
      error = std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
              std::string(value) + "\"";
      return false;
    }
    out = *number;
    return true;
  };
  if (key == "kind") {
    auto type = enumValue<Pattern::Type>(value);
    if (!type) {
      error = "unknown kind \"" + std::string(value) + "\"";
      return false;
    }
    header.type = *type;
    header.hasKind = true;
    return true;
  }
  if (key == "enemyKind") {
    auto kind = enumValue<Pattern::EnemyType>(value);
    if (!kind) {
      error = "unknown enemyKind \"" + std::string(value) + "\"";
      return false;
    }
    header.enemyType = *kind;
    return true;
  }
  if (key == "gridZ") return inRange(wholeNumber(value), 1, kMaxRows, header.gridZ, "gridZ");
  if (key == "topEntrances") return inRange(entranceMask(value, gridX), 0, maxMask, header.topEntrances, "topEntrances");
  if (key == "bottomEntrances")
    return inRange(entranceMask(value, gridX), 0, maxMask, header.bottomEntrances, "bottomEntrances");
  if (key == "enemyCount") return inRange(wholeNumber(value), 0, kMaxEnemies, header.enemyCount, "enemyCount");
  error = "unknown key \"" + std::string(key) + "\"";
  return false;
}

// Applies the fields of every class in `fields` ({"ClassName": {...}}) that `node` has (its first
// component of the class); notes the classes applied in `applied`.
void applyFields(engine::Node& node, const nlohmann::json& fields, engine::SceneFile& context, std::set<std::string>& applied) {
  // A class this copy lacks is skipped, not refused, because another template on the same cell may
  // have it. The caller compares `applied` with the fields once the whole cell is placed.
  for (const auto& [className, values] : fields.items()) {
    engine::Component* target = engine::detail::findComponentByName(node, className);
    if (!target) continue;
    const engine::ClassInfo& info = target->classInfo();
    engine::readFields(info.objectOf(target), info.fields, values, context, className);
    applied.insert(className);
  }
}

// Every button of the piece switches every door of it.
void connectButtons(engine::Node& root) {
  std::vector<ButtonTile*> buttons;
  std::vector<Door*> doors;
  root.getComponentsInChildren(buttons, true);
  root.getComponentsInChildren(doors, true);
  // With two buttons and three doors, each button gets three entries. This runs after all cells
  // are placed, since a button may come before its door in the grid.
  for (ButtonTile* button : buttons)
    for (Door* door : doors) button->switchConnectedTiles.emplace_back(door);
}

// Logs a refusal and returns nullptr, so readPatternText can write `return refuse(...)` for its
// unique_ptr result. It holds the file name by reference and must not outlive that string.
class Refusal {
 public:
  Refusal(const std::string& fileName) : fileName_(fileName) {}
  std::nullptr_t operator()(std::size_t line, const std::string& reason) const {
    engine::log::error(fileName_ + ":" + std::to_string(line) + ": " + reason + "; the pattern is skipped");
    return nullptr;
  }

 private:
  const std::string& fileName_;
};

}  // namespace

// Entries read before a bad line stay in `legend`, so a caller that gets false should drop the
// legend, as readPatternFolder does.
bool readLegend(std::string_view text, Legend& legend, std::string& error) {
  const std::vector<std::string_view> lines = linesOf(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (trim(lines[i]).empty() || isComment(lines[i])) continue;
    if (!readLegendLine(lines[i], legend, error)) {
      error = "line " + std::to_string(i + 1) + ": " + error;
      return false;
    }
  }
  return true;
}

std::unique_ptr<engine::Node> readPatternText(std::string_view text, const std::string& fileName, const Legend& shared,
                                              engine::Resources& resources, int gridX) {
  const Refusal refuse(fileName);
  // 30 keeps `1 << gridX` within a 32-bit int for the masks. Settings that were never loaded have
  // gridX 0 and end here too.
  if (gridX < 1 || gridX > 30) return refuse(0, "the grid settings give no usable pattern width (gridX)");
  const std::vector<std::string_view> lines = linesOf(text);
  Header header;
  // A copy, so overrides in this file do not reach the next one. The JSON fields are shared by
  // pointer, not duplicated.
  Legend legend = shared;
  enum class Section { InHeader, InLegend, InGrid } section = Section::InHeader;
  std::vector<std::pair<std::size_t, std::string_view>> rows;
  std::string error;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t number = i + 1;
    if (section == Section::InGrid) {
      // Inside the grid every line is a row, even one that is blank or starts with "//", because
      // blanks are holes and any other character may be a symbol. Only once gridZ rows are in are
      // blank lines skipped; further text still counts and fails the row check below.
      if (trim(line).empty() && rows.size() == static_cast<std::size_t>(header.gridZ)) continue;
      rows.emplace_back(number, line);
      continue;
    }
    if (trim(line).empty() || isComment(line)) continue;
    if (trim(line) == "legend:") {
      section = Section::InLegend;
    } else if (trim(line) == "grid:") {
      section = Section::InGrid;
    } else if (section == Section::InLegend ? !readLegendLine(line, legend, error) : !readHeaderLine(line, header, gridX, error)) {
      return refuse(number, error);
    }
  }
  if (!header.hasKind) return refuse(1, "the header names no kind");
  if (header.gridZ == 0) return refuse(1, "the header gives no gridZ");
  if (rows.size() != static_cast<std::size_t>(header.gridZ))
    return refuse(lines.size(), "the grid has " + std::to_string(rows.size()) + " rows, gridZ says " + std::to_string(header.gridZ));

  auto root = std::make_unique<engine::Node>(std::filesystem::path(fileName).stem().string());
  auto* pattern = root->addComponent<Pattern>();
  pattern->type = header.type;
  pattern->enemyType = header.enemyType;
  pattern->gridZ = header.gridZ;
  pattern->topEntrances = header.topEntrances;
  pattern->bottomEntrances = header.bottomEntrances;
  pattern->enemyCount = header.enemyCount;
  const float cell = PatternSettings::tiledSize;
  engine::SceneFile context(resources, fileName);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [number, row] = rows[i];
    if (static_cast<int>(row.size()) != gridX)
      return refuse(number, "a row has " + std::to_string(row.size()) + " cells, the width is " + std::to_string(gridX));
    for (int j = 0; j < gridX; ++j) {
      const char symbol = row[static_cast<std::size_t>(j)];
      if (symbol == ' ') continue;  // a hole
      auto entry = legend.find(symbol);
      if (entry == legend.end()) return refuse(number, std::string("the legend has no \"") + symbol + "\"");
      // Centres the piece on its root. With gridX 5 and a cell of 2, column 0 lies at x 4 and
      // column 4 at x -4. Rows use integer division: with gridZ 4 they run from z -4 to 2, so an
      // even piece reaches one cell further towards negative z.
      const glm::vec3 at{(static_cast<float>(gridX - 1) / 2 - static_cast<float>(j)) * cell, 0,
                         (static_cast<float>(i) - static_cast<float>(header.gridZ / 2)) * cell};
      std::set<std::string> applied;
      for (const std::string& path : entry->second.templates) {
        engine::Node* original = resources.exists(path) ? resources.loadTemplate(path) : nullptr;
        if (!original) return refuse(number, "cell \"" + std::string(1, symbol) + "\" names the template " + path + ", which is missing or unreadable");
        // Each cell gets its own copy, so the position and fields set here stay off the loaded
        // template and the other cells that use it.
        std::unique_ptr<engine::Node> copy = engine::copyTree(*original);
        const bool standing = copy->getComponent<TeskCharacterController>() != nullptr;
        copy->transform().localPosition = at + glm::vec3(0, standing ? PatternSettings::playerYOffset : 0, 0);
        if (entry->second.fields) {
          try {
            applyFields(*copy, *entry->second.fields, context, applied);
          } catch (const engine::LoadError& failure) {
            return refuse(number, failure.what());
          }
        }
        root->adoptChild(std::move(copy));
      }
      // Checked after all templates of the cell: with a floor and a door on it, fields for Door
      // need only match the door. A class found on neither, such as a misspelt one, refuses the
      // file.
      if (entry->second.fields)
        for (const auto& [className, values] : entry->second.fields->items())
          if (!applied.contains(className))
            return refuse(number, "cell \"" + std::string(1, symbol) + "\" has no " + className + " to set fields on");
    }
  }
  connectButtons(*root);
  return root;
}

// The legend is taken from the top of `folder` only and also serves files in subfolders. Without
// one, each pattern has to bring its own. A bad legend gives an empty result, since every file
// would start from it.
std::vector<std::unique_ptr<engine::Node>> readPatternFolder(engine::Resources& resources, std::string_view folder) {
  std::vector<std::unique_ptr<engine::Node>> read;
  Legend legend;
  const std::string legendPath = (std::filesystem::path(folder) / kLegendFile).generic_string();
  if (resources.exists(legendPath)) {
    std::string error;
    std::optional<std::string> text = resources.loadText(legendPath);
    if (text && !readLegend(*text, legend, error)) {
      engine::log::error(legendPath + ": " + error + "; no pattern of the folder is read");
      return read;
    }
  }
  std::vector<std::string> paths;
  std::error_code ec;
  // The error code form ends the loop quietly when the folder does not exist, which yields no
  // patterns.
  for (auto it = std::filesystem::recursive_directory_iterator(resources.fullPath(folder), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".pattern")
      paths.push_back(std::filesystem::relative(it->path(), resources.root()).generic_string());
  // Directory iteration has no fixed order; sorting makes the result the same on every machine.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    std::optional<std::string> text = resources.loadText(path);
    if (!text) continue;  // the resources logged it
    if (auto pattern = readPatternText(*text, path, legend, resources, PatternSettings::gridX)) read.push_back(std::move(pattern));
  }
  return read;
}

}  // namespace Tesk
