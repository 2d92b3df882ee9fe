/*
 * Finds the source tree's assets through the KELTO_SOURCE_DIR macro and copies parts of them into
 * a test's folder, stopping at the first step that fails.
 */
#include "support/shipped_assets.h"

#include <gtest/gtest.h>

#include <system_error>

namespace testing_support {

std::filesystem::path shippedAssets() { return std::filesystem::path(KELTO_SOURCE_DIR) / "assets"; }

void copyShipped(const std::filesystem::path& relative, const std::filesystem::path& assets) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories((assets / relative).parent_path(), error);
  // The copy would overwrite `error` and lose the reason for the first failure.
  if (!error)
    fs::copy(shippedAssets() / relative, assets / relative,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  if (error) ADD_FAILURE() << "cannot copy the shipped " << relative << ": " << error.message();
}

}  // namespace testing_support
