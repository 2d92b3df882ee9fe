#pragma once
// An exclusive hold on a folder, so that two processes never write its files at the same time:
// an advisory lock (flock) on a lock file inside it, held while the FolderLock lives and released
// by the system when the process ends, however it ends. The holder's process id is written into
// the file, so that a refused process can say who holds the folder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class FolderLock {
 public:
  // Creates `folder` when missing and locks `folder / fileName`. nullptr, with a one-line
  // reason in `error`, when another process holds it or the file cannot be made or locked.
  static std::unique_ptr<FolderLock> acquire(const std::filesystem::path& folder, std::string_view fileName,
                                             std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::filesystem::path& file() const { return file_; }

 private:
  FolderLock(int descriptor, std::filesystem::path file) : descriptor_(descriptor), file_(std::move(file)) {}

  int descriptor_;
  std::filesystem::path file_;
};

}  // namespace engine
