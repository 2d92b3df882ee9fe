/*
 * Reads files whole and replaces them by way of a temporary neighbour. The writer and the start-up
 * probe share the steps of making folders and opening the temporary file; the writer then fills,
 * syncs, closes and renames it, while the probe removes it.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part: with 10 bytes left and 6 taken, the loop goes round again with 4.
    // A call interrupted by a signal (EINTR) is retried.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Staying in the same folder keeps both names on one file system, which rename needs.
std::string temporaryFor(const std::filesystem::path& path) { return path.string() + ".tmp"; }

bool createParentFolders(const std::filesystem::path& path, std::string* error) {
  if (!path.has_parent_path()) return true;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!ec) return true;
  setError(error, "cannot create the folder " + path.parent_path().string() + ": " + ec.message());
  return false;
}

// The temporary file, emptied and open for writing; -1 on failure.
int openTemporary(const std::string& temporary, std::string* error) {
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) setError(error, "cannot create " + temporary + ": " + std::strerror(errno));
  return fd;
}
}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setError(error, std::string("cannot open: ") + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  // Tests `in`, not `contents`: an empty file sets the fail bit on `contents`, yet gives a valid
  // empty result.
  if (in.bad()) {
    setError(error, "read failed");
    return std::nullopt;
  }
  return std::move(contents).str();
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  if (!createParentFolders(path, error)) return false;
  const std::string temporary = temporaryFor(path);
  int fd = openTemporary(temporary, error);
  if (fd < 0) return false;
  // Synced before the rename, or a crash could leave the final name on data that never reached the
  // disk.
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int writeErrno = errno;
  // close stands first so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    setError(error, "cannot write " + temporary + ": " + std::strerror(writeErrno));
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    setError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Never opens `path` itself, so an existing file keeps its contents.
bool prepareAtomicWrite(const std::filesystem::path& path, std::string* error) {
  if (!createParentFolders(path, error)) return false;
  const std::string temporary = temporaryFor(path);
  int fd = openTemporary(temporary, error);
  if (fd < 0) return false;
  ::close(fd);
  if (::unlink(temporary.c_str()) != 0) {
    setError(error, "cannot remove " + temporary + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine
