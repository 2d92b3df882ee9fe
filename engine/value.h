#pragma once
// The argument of a message or a designer-bound call: nothing, a bool, a whole number, a number,
// a text or an object.
#include <string>
#include <variant>

#include "engine/object.h"

namespace engine {

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

}  // namespace engine
