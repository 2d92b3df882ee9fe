#pragma once
// Reading node trees from JSON: scene files and template files.
//
// A scene file is {"nodes": [node, ...]}; a template file is one node. A node is
//   {"name": "Panel", "tag": "Untagged", "layer": 5, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (euler degrees), "scale": [x, y, z],
//    "template": "templates/Button.json"  (start from a copy of that template),
//    "components": [{"class": "ClassName", "enabled": true, "<field>": value, ...}],
//    "children": [node, ...]}
// with every key optional. Field values follow the field's type; references are
// {"ref": "Root/Child/Path"} (plus "component": "ClassName") or {"asset": "path"}.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/reflection.h"

namespace engine {

class Resources;

class SceneFile final : public LoadContext {
 public:
  SceneFile(Resources& resources, std::string assetPath) : resources_(resources), assetPath_(std::move(assetPath)) {}

  // All throw LoadError; nothing of the file is kept then.
  std::vector<std::unique_ptr<Node>> readScene(const Json& json);
  std::unique_ptr<Node> readTemplate(const Json& json);
  std::shared_ptr<void> readRecord(const Json& json, const RecordReader& read);

  void resolveLater(std::function<void()> resolve) override { fixups_.push_back(std::move(resolve)); }
  Node* findNode(std::string_view path) override;
  Node* loadTemplate(std::string_view assetPath) override;
  std::shared_ptr<void> loadRecordAsset(std::string_view assetPath, std::type_index type,
                                        const RecordReader& read) override;
  std::string checkAssetFile(std::string_view assetPath) override;
  bool hasAssetFile(std::string_view assetPath) override;
  std::string assetFilePath(std::string_view assetPath) override;

 private:
  std::unique_ptr<Node> readNode(const Json& json);
  void readNodeKey(Node& node, const std::string& key, const Json& value);
  void readComponent(Node& node, const Json& json);
  void resolveReferences();

  Resources& resources_;
  std::string assetPath_;
  std::vector<Node*> roots_;
  std::vector<std::function<void()>> fixups_;
};

}  // namespace engine
