/*
 * Walks the world's trees depth first and appends to one shared string, so a node's line comes
 * right before the lines of its subtree.
 */
#include "engine/tree_dump.h"

#include "engine/component.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine {
namespace {
void dumpNode(const Node& node, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += node.name();
  // Tests the node's own flag, so a node that is off only because of its parent carries no mark.
  if (!node.activeSelf()) out += " [inactive]";
  if (node.tag != "Untagged") out += " tag=" + node.tag;
  if (node.layer != 0) out += " layer=" + std::to_string(node.layer);
  if (node.componentCount() > 0) {
    out += " {";
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
      const Component& component = *node.component(i);
      if (i > 0) out += ", ";
      out += component.className();
      if (!component.enabled()) out += " (disabled)";
    }
    out += "}";
  }
  if (const auto* label = node.getComponent<Text>()) out += " text=\"" + label->text + "\"";
  out += '\n';
  for (std::size_t i = 0; i < node.childCount(); ++i) dumpNode(*node.child(i), depth + 1, out);
}
}  // namespace

std::string dumpTree(const World& world) {
  std::string out = "scene " + world.sceneName() + "\n";
  // Roots start at depth 1, which puts them two spaces in, under the scene line.
  for (std::size_t i = 0; i < world.rootCount(); ++i) dumpNode(*world.root(i), 1, out);
  return out;
}

}  // namespace engine
