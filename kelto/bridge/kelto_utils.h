#pragma once
// Reaching the app's host activity, and a blocking form POST.
#include <optional>
#include <string>
#include <string_view>

#include "engine/host.h"

namespace KeltoKit::Bridge::KeltoUtils {

// The host activity of this run, or nullptr when there is none; callers then skip their call.
engine::Host* GetAndroidJavaObject();

// POSTs `data` as a form body and answers the response text, or nothing (the reason logged).
// Blocks for up to 5 s (see Utils::blockingFormPost); meant for a thread that may block.
std::optional<std::string> HttpPost(std::string_view url, std::string_view data);

}  // namespace KeltoKit::Bridge::KeltoUtils
