#pragma once
// Where the app's assets are in the source tree, and copies of them for tests that change them.
#include <filesystem>

namespace testing_support {

// The app's assets folder as it ships; read it, never write to it.
std::filesystem::path shippedAssets();

// Copies the shipped file or folder at `relative` to the same place below `assets`, replacing
// what is there; a copy that fails fails the running test.
void copyShipped(const std::filesystem::path& relative, const std::filesystem::path& assets);

}  // namespace testing_support
