#pragma once
// Assets by path under the assets folder: text, JSON, XML, templates (node trees kept detached
// and copied on use), shared records (settings assets) and scene files. Every failure logs one
// line naming the file, where in it and why, and answers nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <pugixml.hpp>

#include "engine/node.h"
#include "engine/reflection.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path fullPath(std::string_view assetPath) const { return root_ / std::string(assetPath); }
  bool exists(std::string_view assetPath) const;

  std::optional<std::string> loadText(std::string_view assetPath);
  std::optional<Json> loadJson(std::string_view assetPath);
  std::shared_ptr<const pugi::xml_document> loadXml(std::string_view assetPath);

  // The template's root node, loaded once and owned here; copy it with World::instantiate.
  Node* loadTemplate(std::string_view assetPath);
  // Every template file (*.json) below `folder`, in path order.
  std::vector<Node*> loadAllTemplates(std::string_view folder);

  // A shared record asset (a JSON object of the record's fields), loaded once per path.
  template <Reflected T>
  std::shared_ptr<T> loadRecord(std::string_view assetPath);

  // The root nodes of "scenes/<name>.json", detached and not yet awake.
  std::optional<std::vector<std::unique_ptr<Node>>> loadScene(std::string_view sceneName);

  // Used by the file loader for {"asset": ...} references to records.
  std::shared_ptr<void> loadRecordAsset(std::string_view assetPath, std::type_index type,
                                        const LoadContext::RecordReader& read);

 private:
  struct RecordEntry {
    std::type_index type = typeid(void);
    std::shared_ptr<void> record;
  };

  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Node>, std::less<>> templates_;
  std::map<std::string, RecordEntry, std::less<>> records_;
  std::set<std::string, std::less<>> loading_;  // files being read, to catch cycles
};

template <Reflected T>
std::shared_ptr<T> Resources::loadRecord(std::string_view assetPath) {
  auto reader = [](const Json& json, LoadContext& context) -> std::shared_ptr<void> {
    auto record = std::make_shared<T>();
    readFields(record.get(), recordFields<T>(), json, context, "record");
    return record;
  };
  return std::static_pointer_cast<T>(loadRecordAsset(assetPath, typeid(T), reader));
}

}  // namespace engine
