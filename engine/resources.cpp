#include "engine/resources.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/scene_file.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() = default;

bool Resources::exists(std::string_view assetPath) const {
  std::error_code ec;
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
  try {
    return Json::parse(*text);
  } catch (const Json::parse_error& e) {
    std::string reason = e.what();
    // Keep "parse error at line L, column C: ..." without the library's prefix.
    if (auto at = reason.find("] "); at != std::string::npos) reason = reason.substr(at + 2);
    log::error(std::string(assetPath) + ": not JSON: " + reason);
    return std::nullopt;
  }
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
  if (loading_.contains(assetPath)) {
    log::error(std::string(assetPath) + ": the template contains itself");
    return nullptr;
  }
  std::optional<Json> json = loadJson(assetPath);
  if (!json) return nullptr;
  loading_.emplace(assetPath);
  SceneFile file(*this, std::string(assetPath));
  std::unique_ptr<Node> root;
  try {
    root = file.readTemplate(*json);
  } catch (const LoadError& e) {
    log::error(std::string(assetPath) + ": " + e.what());
  }
  loading_.erase(loading_.find(assetPath));
  if (!root) return nullptr;
  if (root->name().empty()) root->setName(std::filesystem::path(std::string(assetPath)).stem().string());
  Node* loaded = root.get();
  templates_.emplace(std::string(assetPath), std::move(root));
  return loaded;
}

std::vector<Node*> Resources::loadAllTemplates(std::string_view folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  std::filesystem::path base = fullPath(folder);
  for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json")
      paths.push_back(std::filesystem::relative(it->path(), root_).generic_string());
  }
  if (ec) log::error(std::string(folder) + ": cannot list the template folder: " + ec.message());
  std::sort(paths.begin(), paths.end());
  std::vector<Node*> templates;
  for (const std::string& path : paths)
    if (Node* root = loadTemplate(path)) templates.push_back(root);
  return templates;
}

std::shared_ptr<void> Resources::loadRecordAsset(std::string_view assetPath, std::type_index type,
                                                 const LoadContext::RecordReader& read) {
  if (auto it = records_.find(assetPath); it != records_.end()) {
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
  std::shared_ptr<void> record;
  try {
    record = file.readRecord(*json, read);
  } catch (const LoadError& e) {
    log::error(std::string(assetPath) + ": " + e.what());
  }
  loading_.erase(loading_.find(assetPath));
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
  try {
    return file.readScene(*json);
  } catch (const LoadError& e) {
    log::error(assetPath + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace engine
