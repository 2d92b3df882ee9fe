#pragma once
// The HTTP client's process-wide set-up.

namespace KeltoKit::Utils {

// Runs libcurl's global initialisation the first time it is called; later calls do nothing.
// Safe from any thread.
void initCurlOnce();

}  // namespace KeltoKit::Utils
