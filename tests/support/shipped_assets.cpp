#include "support/shipped_assets.h"

namespace testing_support {

std::filesystem::path shippedAssets() { return std::filesystem::path(KELTO_SOURCE_DIR) / "assets"; }

}  // namespace testing_support
