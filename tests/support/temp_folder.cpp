/*
 * Makes, empties and removes a test's own folder and writes files for tests. An empty path_ means
 * that no folder was made, and clear() and the destructor then do nothing.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  std::string pattern = (base / "kelto-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real path from here on.
  if (error || !::mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a temporary folder " << pattern;
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempFolder::clear() const {
  if (path_.empty()) return;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  // Flushing here brings out buffered write errors that the stream's destructor would drop.
  if (error || !out.flush()) ADD_FAILURE() << "cannot write " << file;
}

}  // namespace testing_support
