/*
 * Turns asset paths into text, parsed documents, node trees and records; the richer loaders build
 * on loadText or loadJson, which log their own failures. Templates and records are cached under
 * the path exactly as spelled, while text, JSON, XML and scenes are read anew on each call.
 * Reading a template or record can re-enter this class through SceneFile, so loading_ holds the
 * paths in progress. Failures are not cached, so a later call tries again.
 */
#include "engine/resources.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/reflection_json.h"
#include "engine/scene_file.h"

namespace engine {
namespace {

// What `read` gives, or nothing when it fails; the failure is logged naming the file. Besides bad
// data (LoadError), a field reader that takes a value unchecked makes the JSON library throw.
template <class Read>
auto readLogged(std::string_view assetPath, const Read& read) -> decltype(read()) {
  try {
    return read();
  } catch (const LoadError& e) {
    log::error(std::string(assetPath) + ": " + e.what());
  } catch (const Json::exception& e) {
    log::error(std::string(assetPath) + ": " + jsonErrorReason(e));
  }
  // The empty value of the reader's return type: a null pointer for templates and records, nullopt
  // for scenes.
  return {};
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() = default;

bool Resources::exists(std::string_view assetPath) const {
  std::error_code ec;
  // The error_code overload makes a missing or unreachable path answer false instead of throwing.
  return std::filesystem::is_regular_file(fullPath(assetPath), ec);
}

std::optional<std::string> Resources::loadText(std::string_view assetPath) {
  std::string reason;
  std::optional<std::string> text = readFile(fullPath(assetPath), &reason);
  if (!text) log::error(std::string(assetPath) + ": " + reason + " (assets folder " + root_.string() + ")");
  return text;
}

std::optional<Json> Resources::loadJson(std::string_view assetPath) {
  std::optional<std::string> text = loadText(assetPath);
  if (!text) return std::nullopt;
  Json json;
  std::string reason;
  if (!parseJson(*text, json, reason)) {
    log::error(std::string(assetPath) + ": " + reason);
    return std::nullopt;
  }
  return json;
}

std::shared_ptr<const pugi::xml_document> Resources::loadXml(std::string_view assetPath) {
  std::optional<std::string> text = loadText(assetPath);
  if (!text) return nullptr;
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result = document->load_buffer(text->data(), text->size());
  if (!result) {
    log::error(std::string(assetPath) + ": not XML: " + result.description() + " at byte " +
               std::to_string(result.offset));
    return nullptr;
  }
  return document;
}

Node* Resources::loadTemplate(std::string_view assetPath) {
  if (auto it = templates_.find(assetPath); it != templates_.end()) return it->second.get();
  // Suppose A contains a copy of B and B a copy of A: reading B asks for A again, finds it here
  // and gets null. SceneFile turns that null into a LoadError, so B fails, and then A fails as
  // well.
  if (loading_.contains(assetPath)) {
    log::error(std::string(assetPath) + ": the template contains itself");
    return nullptr;
  }
  std::optional<Json> json = loadJson(assetPath);
  if (!json) return nullptr;
  loading_.emplace(assetPath);
  SceneFile file(*this, std::string(assetPath));
  std::unique_ptr<Node> root = readLogged(assetPath, [&] { return file.readTemplate(*json); });
  // readLogged has already turned a LoadError or JSON error into null, so this also runs after a
  // failed read; a path left behind would make later attempts look like a cycle.
  loading_.erase(loading_.find(assetPath));
  if (!root) return nullptr;
  // A root without a name takes the file's: "templates/Button.json" gives "Button".
  if (root->name().empty()) root->setName(std::filesystem::path(std::string(assetPath)).stem().string());
  // Taken before the move below; the node itself stays at this address while the map owns it.
  Node* loaded = root.get();
  templates_.emplace(std::string(assetPath), std::move(root));
  return loaded;
}

std::vector<Node*> Resources::loadAllTemplates(std::string_view folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  std::filesystem::path base = fullPath(folder);
  // An error ends the walk, is logged below, and the files found so far are still loaded.
  for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json")
      paths.push_back(std::filesystem::relative(it->path(), root_).generic_string());
  }
  if (ec) log::error(std::string(folder) + ": cannot list the template folder: " + ec.message());
  // Directory iteration has no defined order; sorting makes the result the same on each run.
  std::sort(paths.begin(), paths.end());
  std::vector<Node*> templates;
  for (const std::string& path : paths)
    if (Node* root = loadTemplate(path)) templates.push_back(root);
  return templates;
}

std::shared_ptr<void> Resources::loadRecordAsset(std::string_view assetPath, std::type_index type,
                                                 const LoadContext::RecordReader& read) {
  if (auto it = records_.find(assetPath); it != records_.end()) {
    // The record is held as a void pointer that loadRecord casts without a check, so the stored
    // type must match the requested one before it is handed out.
    if (it->second.type == type) return it->second.record;
    log::error(std::string(assetPath) + ": already loaded as another kind of record");
    return nullptr;
  }
  if (loading_.contains(assetPath)) {
    log::error(std::string(assetPath) + ": the asset refers to itself");
    return nullptr;
  }
  std::optional<Json> json = loadJson(assetPath);
  if (!json) return nullptr;
  loading_.emplace(assetPath);
  SceneFile file(*this, std::string(assetPath));
  std::shared_ptr<void> record = readLogged(assetPath, [&] { return file.readRecord(*json, read); });
  loading_.erase(loading_.find(assetPath));
  // The cache and the caller share one record, so an edit through one pointer is seen by all later
  // users of the path.
  if (record) records_.emplace(std::string(assetPath), RecordEntry{type, record});
  return record;
}

std::optional<std::vector<std::unique_ptr<Node>>> Resources::loadScene(std::string_view sceneName) {
  std::string assetPath = "scenes/" + std::string(sceneName) + ".json";
  if (!exists(assetPath)) {
    log::error(assetPath + ": no such scene (assets folder " + root_.string() + ")");
    return std::nullopt;
  }
  std::optional<Json> json = loadJson(assetPath);
  if (!json) return std::nullopt;
  SceneFile file(*this, assetPath);
  // The optional wrapper lets a scene without nodes (an empty vector) be told from a failed read
  // (nullopt).
  return readLogged(assetPath, [&] { return std::optional(file.readScene(*json)); });
}

}  // namespace engine
