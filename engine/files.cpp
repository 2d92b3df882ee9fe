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
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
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
  if (in.bad()) {
    setError(error, "read failed");
    return std::nullopt;
  }
  return std::move(contents).str();
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string temporary = path.string() + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, "cannot create " + temporary + ": " + std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int writeErrno = errno;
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

}  // namespace engine
