#include "kelto/save/data_saver.h"

#include <system_error>

#include "engine/device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "kelto/save/game_save_json.h"

namespace KeltoKit::GameSave {
namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

std::filesystem::path JsonSaver::GetSaveFilename() {
  return engine::persistentDataPath() / s_Filename;
}

bool JsonSaver::Save(GameSave& save) {
  const std::filesystem::path path = GetSaveFilename();
  std::string reason;
  std::optional<std::string> bytes = EncodeForFile(toJson(save), &reason);
  if (bytes && engine::writeFileAtomically(path, *bytes, &reason)) return true;
  engine::log::error("Cannot write save file " + path.string() + ": " + reason +
                     "; the previous file is kept");
  return false;
}

bool JsonSaver::Load(GameSave& save) {
  const std::filesystem::path path = GetSaveFilename();
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  if (!std::filesystem::exists(status)) return false;
  if (!std::filesystem::is_regular_file(status)) {
    engine::log::error("Cannot load save file " + path.string() +
                       ": it is not a regular file; starting with a fresh record");
    return false;
  }
  std::string reason;
  std::optional<std::string> bytes = engine::readFile(path, &reason);
  if (!bytes) {
    setAside(path, "cannot read it: " + reason);
    return false;
  }
  std::optional<std::string> text = DecodeFromFile(*bytes, &reason);
  if (!text) {
    setAside(path, reason);
    return false;
  }
  std::string_view json = *text;
  if (json.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    json.remove_prefix(kByteOrderMark.size());
  if (!fromJson(json, save, &reason)) {
    setAside(path, "cannot parse it: " + reason);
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

std::optional<std::string> JsonSaver::EncodeForFile(std::string_view json, std::string*) {
  return std::string(json);
}

std::optional<std::string> JsonSaver::DecodeFromFile(std::string_view bytes, std::string*) {
  return std::string(bytes);
}

// The next save replaces the unreadable file, so a copy is kept to let the player's progress be
// recovered by hand.
void JsonSaver::setAside(const std::filesystem::path& path, std::string_view reason) {
  std::filesystem::path aside = path;
  aside += ".bad";
  std::error_code error;
  std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, error);
  std::string copyNote = error
                             ? "could not keep a copy at " + aside.string() + ": " + error.message()
                             : "kept a copy at " + aside.string();
  engine::log::error("Cannot load save file " + path.string() + ": " + std::string(reason) +
                     "; starting with a fresh record, " + copyNote);
}

}  // namespace KeltoKit::GameSave
