#pragma once
// Real files for tests: a unique temporary folder that goes away with everything in it, and a
// file writer that makes the folders on the way.
#include <filesystem>
#include <string_view>

namespace testing_support {

// A new folder under the system's temporary folder, removed with its contents when this ends.
// A folder that cannot be made fails the running test and leaves path() empty.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes everything inside, keeping the folder itself.
  void clear() const;

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `file` as they are, making its parent folders; a file that cannot be written
// fails the running test.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace testing_support
