#include "kelto/bridge/kelto_utils.h"

namespace KeltoKit::Bridge::KeltoUtils {

engine::Host* GetAndroidJavaObject() { return engine::host(); }

}  // namespace KeltoKit::Bridge::KeltoUtils
