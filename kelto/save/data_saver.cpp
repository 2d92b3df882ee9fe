/*
 * Stores the save record as JSON in one file of the persistent data folder and reads it back. Load
 * first probes whether the file can be written, then reads, decodes and parses it; a failure in
 * those last three steps goes to keepAside, which copies the file or stops saving. Once
 * savingStopped_ is set, Save returns false before touching the disk, so Load has to run before
 * the first Save.
 */
#include "kelto/save/data_saver.h"

#include <system_error>

#include "engine/device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "kelto/save/game_save_json.h"
#include "kelto/save/unreadable_copies.h"

namespace KeltoKit::GameSave {
namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

std::filesystem::path JsonSaver::GetSaveFilename() {
  return engine::persistentDataPath() / s_Filename;
}

bool JsonSaver::Save(GameSave& save) {
  if (savingStopped_) return false;
  const std::filesystem::path path = GetSaveFilename();
  std::string reason;
  // A failed encoding skips the write and leaves its reason for the log line below.
  std::optional<std::string> bytes = EncodeForFile(toJson(save), &reason);
  if (bytes && engine::writeFileAtomically(path, *bytes, &reason)) return true;
  std::error_code ignored;
  const bool hadFile = std::filesystem::is_regular_file(path, ignored);
  engine::log::error("Cannot write save file " + path.string() + ": " + reason +
                     (hadFile ? "; the previous file is kept" : "; there is no save file yet"));
  return false;
}

bool JsonSaver::Load(GameSave& save) {
  const std::filesystem::path path = GetSaveFilename();
  std::string unwritable;
  // Probe before reading, so that keepAside already knows whether a later save could replace the
  // file. Loading goes on even if it could not, as the old progress can still be read.
  if (!engine::prepareAtomicWrite(path, &unwritable)) {
    savingStopped_ = true;
    engine::log::error("Cannot save to " + path.string() + ": " + unwritable +
                       "; progress will not be kept this run");
  }
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  // No file is the normal first start, so nothing is logged.
  if (!std::filesystem::exists(status)) return false;
  if (!std::filesystem::is_regular_file(status)) {
    engine::log::error("Cannot load save file " + path.string() +
                       ": it is not a regular file; starting with a fresh record");
    return false;
  }
  std::string reason;
  std::optional<std::string> bytes = engine::readFile(path, &reason);
  if (!bytes) {
    keepAside(path, nullptr, "cannot read it: " + reason);
    return false;
  }
  std::optional<std::string> text = DecodeFromFile(*bytes, &reason);
  if (!text) {
    keepAside(path, &*bytes, reason);
    return false;
  }
  // This is a view into text, which must outlive the parse.
  std::string_view json = *text;
  if (json.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    json.remove_prefix(kByteOrderMark.size());
  if (!fromJson(json, save, &reason)) {
    // Pass the raw bytes, not the decoded text, so the copy matches the file.
    keepAside(path, &*bytes, "cannot parse it: " + reason);
    return false;
  }
  return true;
}

void JsonSaver::Delete() {
  const std::filesystem::path path = GetSaveFilename();
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error)
    engine::log::error("Cannot delete save file " + path.string() + ": " + error.message());
}

// Hands the JSON through unchanged and reports no failure; DecodeFromFile must stay its exact
// inverse or written saves no longer load.
std::optional<std::string> JsonSaver::EncodeForFile(std::string_view json, std::string*) {
  return std::string(json);
}

std::optional<std::string> JsonSaver::DecodeFromFile(std::string_view bytes, std::string*) {
  return std::string(bytes);
}

// The next save replaces the unreadable file, so a copy is kept to let the player's progress be
// recovered by hand; without one, nothing may be saved.
void JsonSaver::keepAside(const std::filesystem::path& path, const std::string* bytes,
                          std::string_view reason) {
  const std::string failure = "Cannot load save file " + path.string() + ": " +
                              std::string(reason) + "; starting with a fresh record";
  // With saving already stopped, Save will not overwrite the file, so no copy is needed.
  if (savingStopped_) {
    engine::log::error(failure + " and leaving the file as it is");
    return;
  }
  std::string copyError = "the file cannot be read";
  // Null bytes mean the read itself failed: there is nothing to copy, the default copyError stands
  // and saving stops.
  std::optional<std::filesystem::path> copy =
      bytes ? keepUnreadableCopy(path, *bytes, &copyError) : std::nullopt;
  if (copy) {
    engine::log::error(failure + ", kept a copy at " + copy->string());
    return;
  }
  savingStopped_ = true;
  engine::log::error(failure + "; no copy could be kept (" + copyError +
                     "), so progress will not be kept this run and the file stays as it is");
}

}  // namespace KeltoKit::GameSave
