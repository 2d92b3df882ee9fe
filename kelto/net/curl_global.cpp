/*
 * Runs curl's global set-up behind a once flag; a failure is logged and not retried, since the
 * lambda returns normally.
 */
#include "kelto/net/curl_global.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/log.h"

namespace KeltoKit::Utils {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      engine::log::error("the HTTP client cannot start: every web request will fail");
  });
}

}  // namespace KeltoKit::Utils
