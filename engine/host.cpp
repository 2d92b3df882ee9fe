/*
 * Keeps one pointer to the current host, and passes a host call-back on as a message to the node
 * found by name, or logs a warning and drops it.
 */
#include "engine/host.h"

#include "engine/log.h"

namespace engine {
namespace {
Host* currentHost = nullptr;
}  // namespace

Host* host() { return currentHost; }

void setHost(Host* value) { currentHost = value; }

void deliverHostMessage(World& world, std::string_view nodeName, std::string_view name, const std::string& argument) {
  Node* target = world.find(nodeName);
  if (!target) {
    log::warning("host call-back " + std::string(name) + " dropped: no active node \"" + std::string(nodeName) + "\"");
    return;
  }
  target->sendMessage(name, Value(argument));
}

}  // namespace engine
