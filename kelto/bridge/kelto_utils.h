#pragma once
// Reaching the app's host activity.
#include "engine/host.h"

namespace KeltoKit::Bridge::KeltoUtils {

// The host activity of this run, or nullptr when there is none; callers then skip their call.
engine::Host* GetAndroidJavaObject();

}  // namespace KeltoKit::Bridge::KeltoUtils
