/*
 * Forwards to the engine's host accessor and the blocking form POST, so bridge code depends on
 * neither directly.
 */
#include "kelto/bridge/kelto_utils.h"

#include "kelto/net/blocking_post.h"

namespace KeltoKit::Bridge::KeltoUtils {

engine::Host* GetAndroidJavaObject() { return engine::host(); }

std::optional<std::string> HttpPost(std::string_view url, std::string_view data) {
  return Utils::blockingFormPost(url, data);
}

}  // namespace KeltoKit::Bridge::KeltoUtils
