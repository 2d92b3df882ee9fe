#pragma once
// The bridge to the app's host activity: methods called by name (with int and text arguments,
// answering nothing or a bool), and call-backs that the host sends back as messages to a node
// by name. The host's call-backs are delivered on the main loop, before the frame's Update.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/world.h"

namespace engine {

using HostArgument = std::variant<int, std::string>;

class Host : public WorldSystem {
 public:
  virtual void call(std::string_view method, std::span<const HostArgument> arguments = {}) = 0;
  virtual bool callBool(std::string_view method, std::span<const HostArgument> arguments = {}) = 0;
};

// The host of this run, or nullptr when there is none (then every caller skips its call).
Host* host();
// Installs the host (not owned); nullptr removes it. The runner and tests call this.
void setHost(Host* host);

// Sends a host call-back: the message `name` with its text argument to the active node `nodeName`.
void deliverHostMessage(World& world, std::string_view nodeName, std::string_view name, const std::string& argument);

}  // namespace engine
