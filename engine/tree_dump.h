#pragma once
// A readable listing of the world's node tree, for --dump-tree and for debugging tests.
#include <string>

namespace engine {

class World;

// One line per node, indented by depth: name, then [inactive], tag and layer when not the
// defaults, then the components' class names ("(disabled)" after a disabled one), then the
// current text of a text control.
std::string dumpTree(const World& world);

}  // namespace engine
