#pragma once
// Device facts (unique id, system language, screen size) and the app's persistent data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Russian
};

struct DeviceInfo {
  std::string uniqueId;  // stable for this device and app; the save file's key derives from it
  SystemLanguage language = SystemLanguage::English;
  int screenWidth = 540, screenHeight = 960;  // pixels
};

// The process-wide device facts. The runner fills them at start-up; tests may assign fields.
DeviceInfo& device();

// The facts of this machine: the unique id from the machine id (/etc/machine-id, else
// /var/lib/dbus/machine-id, else the host name) and `appName`; the language from the
// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first that is set and not empty).
// The screen size keeps its defaults; the runner knows the window.
DeviceInfo detectDevice(std::string_view appName);

// The unique id for a machine identity and an app name: 32 lowercase hex digits. Never change
// the hash: save files written under the old id could no longer be read.
std::string makeUniqueId(std::string_view machineId, std::string_view appName);

// Maps a locale name or language tag ("zh_CN.UTF-8", "zh-Hant", "en_US", "C") to a language.
// Script and region decide between Simplified and Traditional Chinese; bare "zh" is Simplified,
// and "zh" with a region that decides neither ("zh_US") is Chinese; "C", "POSIX" and the empty
// text are English; unlisted languages are Unknown.
SystemLanguage parseLanguageTag(std::string_view tag);

// The app's data folder (not created here; writers create it). Default: $KELTO_DATA_DIR when
// set, else $XDG_DATA_HOME/keltokit, else ~/.local/share/keltokit, read once on first use.
const std::filesystem::path& persistentDataPath();
// Overrides the data folder (the runner's --data-dir, tests). An empty path goes back to the
// default, read from the environment again on the next use.
void setPersistentDataPath(std::filesystem::path path);

}  // namespace engine
