#pragma once
// Where the app's assets are in the source tree.
#include <filesystem>

namespace testing_support {

// The app's assets folder as it ships; read it, never write to it.
std::filesystem::path shippedAssets();

}  // namespace testing_support
