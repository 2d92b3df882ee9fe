#include "engine/platform/folder_lock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/log.h"

namespace engine {
namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// "process 1234" from the holder's lock file; "another process" before it has written its id.
std::string holderOf(int descriptor) {
  char text[32] = {};
  const ssize_t size = ::pread(descriptor, text, sizeof text - 1, 0);
  long long pid = 0;
  if (size <= 0) return "another process";
  auto [end, failure] = std::from_chars(text, text + size, pid);
  if (failure != std::errc() || end == text || pid <= 0) return "another process";
  return "process " + std::to_string(pid);
}

void writeHolder(int descriptor, const std::filesystem::path& file) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    log::warning("cannot write the process id into " + quoted(file) + ": " + std::strerror(errno) +
                 "; the folder is locked all the same");
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::string_view fileName,
                                                std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot create the folder " + quoted(folder) + ": " + made.message();
    return nullptr;
  }
  std::filesystem::path file = folder / fileName;
  // Not truncated here: until the lock is ours, the file holds the holder's id. Closed on exec, or
  // a child process (a browser opener) would share the lock and hold the folder after we quit.
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    error = "cannot open the lock file " + quoted(file) + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    error = failure == EWOULDBLOCK ? "the folder " + quoted(folder) + " is in use by " + holderOf(descriptor)
                                   : "cannot lock " + quoted(file) + ": " + std::strerror(failure);
    ::close(descriptor);
    return nullptr;
  }
  writeHolder(descriptor, file);
  return std::unique_ptr<FolderLock>(new FolderLock(descriptor, std::move(file)));
}

// The file stays: removing it would let a process that opened it just before lock a file that
// a third one can no longer see.
FolderLock::~FolderLock() { ::close(descriptor_); }

}  // namespace engine
