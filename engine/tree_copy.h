#pragma once
// Deep copy of a node tree, as for instantiating a template.
#include <memory>

#include "engine/node.h"

namespace engine {

// Copies names, tags, layers, active flags, local transforms and every component with its
// designer fields. References that pointed inside the original tree point to the matching
// copy; references to anything outside stay as they were. The copy is detached. A component of
// an unregistered class cannot be copied: it is left out with an error line.
std::unique_ptr<Node> copyTree(const Node& original);

}  // namespace engine
