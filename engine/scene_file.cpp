/*
 * Builds detached node trees and records from parsed JSON in two passes. The first creates nodes
 * and components, while field readers may queue lookups through resolveLater; the second,
 * resolveReferences, runs those lookups once the roots are known, so a reference may point to a
 * node further down the file. Errors leave by exception, and the unique_ptrs free whatever was
 * built. Scope objects track the place in the file for the messages. The list of roots is not
 * reset between reads, so use one object per file.
 */
#include "engine/scene_file.h"

#include "engine/component.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "engine/tree_copy.h"

namespace engine {

std::vector<std::unique_ptr<Node>> SceneFile::readScene(const Json& json) {
  if (!json.is_object()) fail("a scene file is an object with \"nodes\"");
  for (const auto& [key, _] : json.items())
    if (key != "nodes") fail("a scene file has no key \"" + key + "\"");
  std::vector<std::unique_ptr<Node>> roots;
  // A file without "nodes" is valid and gives an empty scene.
  if (json.contains("nodes")) {
    const Json& nodes = json["nodes"];
    if (!nodes.is_array()) fail("\"nodes\" must be an array");
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      Scope scope(*this, "nodes[" + std::to_string(i) + "]");
      roots.push_back(readNode(nodes[i]));
      // The raw pointer stays good when the vector grows, because only the owning pointers move,
      // not the nodes.
      roots_.push_back(roots.back().get());
    }
  }
  resolveReferences();
  return roots;
}

std::unique_ptr<Node> SceneFile::readTemplate(const Json& json) {
  std::unique_ptr<Node> root = readNode(json);
  roots_.push_back(root.get());
  resolveReferences();
  return root;
}

std::shared_ptr<void> SceneFile::readRecord(const Json& json, const RecordReader& read) {
  std::shared_ptr<void> record = read(json, *this);
  resolveReferences();  // a record file has no nodes: any node reference in it fails here
  return record;
}

void SceneFile::resolveReferences() {
  // A queued function must not call resolveLater itself: growing the vector would invalidate this
  // loop.
  for (const auto& resolve : fixups_) resolve();
  fixups_.clear();
}

std::unique_ptr<Node> SceneFile::readNode(const Json& json) {
  if (!json.is_object()) fail("a node is an object, found " + jsonTypeName(json));
  std::unique_ptr<Node> node;
  // The template comes first, wherever its key stands in the object, because the copy replaces the
  // whole node; the remaining keys then override or add to it.
  if (json.contains("template")) {
    Scope scope(*this, "template");
    const Json& path = json["template"];
    if (!path.is_string()) fail("expected a template path");
    // This is the class's own loadTemplate, which throws instead of returning null, so the
    // dereference always has a node.
    node = copyTree(*loadTemplate(path.get<std::string>()));
  } else {
    node = std::make_unique<Node>(std::string{});
  }
  if (json.contains("name")) {
    Scope scope(*this, "name");
    if (!json["name"].is_string()) fail("expected a text");
    node->setName(json["name"].get<std::string>());
  }
  // Opened only after the name is settled, so that errors in the other keys can name the node,
  // including one named by its template.
  Scope named(*this, "(" + node->name() + ")");
  for (const auto& [key, value] : json.items()) {
    if (key == "template" || key == "name") continue;
    Scope scope(*this, key);
    readNodeKey(*node, key, value);
  }
  return node;
}

void SceneFile::readNodeKey(Node& node, const std::string& key, const Json& value) {
  Transform& transform = node.transform();
  if (key == "tag") {
    FieldCodec<std::string>::read(node.tag, value, *this);
  } else if (key == "layer") {
    FieldCodec<int>::read(node.layer, value, *this);
    // Both ends are allowed: 0 and 31 pass, -1 and 32 fail. The value is already stored by then,
    // but the exception discards the node.
    if (node.layer < 0 || node.layer > 31) fail("a layer is 0 to 31");
  } else if (key == "active") {
    bool active = true;
    FieldCodec<bool>::read(active, value, *this);
    node.setActive(active);
  } else if (key == "position") {
    FieldCodec<glm::vec3>::read(transform.localPosition, value, *this);
  } else if (key == "rotation") {
    // The file holds euler angles, so they are read into a local and converted by the transform
    // rather than stored directly.
    glm::vec3 degrees{0};
    FieldCodec<glm::vec3>::read(degrees, value, *this);
    transform.setLocalEulerAngles(degrees);
  } else if (key == "scale") {
    FieldCodec<glm::vec3>::read(transform.localScale, value, *this);
  } else if (key == "components") {
    if (!value.is_array()) fail("expected an array of components");
    for (std::size_t i = 0; i < value.size(); ++i) {
      Scope scope(*this, "[" + std::to_string(i) + "]");
      readComponent(node, value[i]);
    }
  } else if (key == "children") {
    if (!value.is_array()) fail("expected an array of nodes");
    for (std::size_t i = 0; i < value.size(); ++i) {
      Scope scope(*this, "[" + std::to_string(i) + "]");
      node.adoptChild(readNode(value[i]));
    }
  } else {
    fail("a node has no key \"" + key + "\"");
  }
}

// Always creates a new component; it does not look for one of the same class that a template copy
// brought along. The fields are filled in before the component is attached, so a bad field
// destroys it without the node ever having held it.
void SceneFile::readComponent(Node& node, const Json& json) {
  if (!json.is_object() || !json.contains("class") || !json["class"].is_string())
    fail("a component is an object with a \"class\" name");
  std::string type = json["class"].get<std::string>();
  const ClassInfo* info = ClassRegistry::shared().find(type);
  if (!info) fail("unknown component type \"" + type + "\"");
  Scope scope(*this, "(" + type + ")");
  std::unique_ptr<Component> component = info->create();
  // Field readers work on an untyped pointer to the concrete class, whose address may differ from
  // that of its Component base, so the class info does the conversion.
  void* object = info->objectOf(component.get());
  for (const auto& [key, value] : json.items()) {
    if (key == "class") continue;
    Scope fieldScope(*this, key);
    // Handled before the field lookup, so "enabled" always means the component's own switch.
    if (key == "enabled") {
      bool enabled = true;
      FieldCodec<bool>::read(enabled, value, *this);
      component->setEnabled(enabled);
      continue;
    }
    const FieldInfo* field = info->findField(key);
    if (!field) fail(type + " has no field \"" + key + "\"");
    field->read(object, value, *this);
  }
  node.attach(std::move(component));
}

// Splits off the first name and matches it against the roots of this file: "Panel/Row/Icon" looks
// for a root "Panel" and passes "Row/Icon" to its findByPath. A path without a slash is the root
// itself. When several roots share the name, the search moves on to the next if the rest of the
// path is not found in one.
Node* SceneFile::findNode(std::string_view path) {
  std::string_view first = path.substr(0, path.find('/'));
  for (Node* root : roots_) {
    if (root->name() != first) continue;
    if (first.size() == path.size()) return root;
    if (Node* found = root->findByPath(path.substr(first.size() + 1))) return found;
  }
  return nullptr;
}

Node* SceneFile::loadTemplate(std::string_view assetPath) {
  Node* root = resources_.loadTemplate(assetPath);
  // Resources has logged the cause by now; throwing makes the file that asked for the template
  // fail too, with its own line.
  if (!root) fail("template \"" + std::string(assetPath) + "\" cannot be loaded");
  return root;
}

std::shared_ptr<void> SceneFile::loadRecordAsset(std::string_view assetPath, std::type_index type,
                                                 const RecordReader& read) {
  std::shared_ptr<void> record = resources_.loadRecordAsset(assetPath, type, read);
  // Null becomes an exception, so callers can use the record without a check.
  if (!record) fail("asset \"" + std::string(assetPath) + "\" cannot be loaded");
  return record;
}

std::string SceneFile::checkAssetFile(std::string_view assetPath) {
  if (!hasAssetFile(assetPath)) fail("no asset file \"" + std::string(assetPath) + "\"");
  return std::string(assetPath);
}

bool SceneFile::hasAssetFile(std::string_view assetPath) { return resources_.exists(assetPath); }

std::string SceneFile::assetFilePath(std::string_view assetPath) { return resources_.fullPath(assetPath).string(); }

}  // namespace engine
