/*
 * Works out facts about the machine and user: a repeatable unique id, the interface language and
 * the folder for persistent data. detectDevice() hashes the machine's identity with the app name
 * and parses the locale variables, returning a fresh DeviceInfo without storing it in the shared
 * device() object. The data path is separate: it is worked out on first use and kept until it is
 * replaced. Each lookup tries its sources in a fixed order and ends in a fallback.
 */
#include "engine/device.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {
// --- unique id ---

constexpr std::uint64_t fnvPrime = 0x100000001b3;
// Changing either offset, the prime or the order of the passes changes the id of each machine.
constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325;
// The second pass starts from the standard offset with its halves swapped, giving 128 bits.
constexpr std::uint64_t secondOffset = 0x84222325cbf29ce4;

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t offset) {
  std::uint64_t hash = offset;
  for (char byte : bytes) {
    // The cast matters for bytes above 0x7f: a signed char would be sign-extended and flip the
    // upper bits of the hash as well. The multiplication is meant to wrap at 64 bits.
    hash ^= static_cast<unsigned char>(byte);
    hash *= fnvPrime;
  }
  return hash;
}

// Goes from the highest four bits down and keeps leading zeros, so each value takes 16 digits:
// 0xab ends in "ab" after 14 zeros. Two values therefore give a 32-digit id.
void appendHex(std::string& out, std::uint64_t value) {
  constexpr char digits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xf];
}

// Returns a view into `text`, valid only as long as that text lives. For " ab\n" the first kept
// index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string hostName() {
  std::array<char, 256> name{};
  // The last byte of the zeroed array is kept out of reach, so the name is terminated even if
  // gethostname cuts it short.
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  return std::string(trimmed(name.data()));
}

// Takes the first file with more than whitespace in it, then the host name. With the host name as
// source, renaming the machine changes its unique id.
std::string machineIdentity() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::optional<std::string> text = readFile(file);
    if (text && !trimmed(*text).empty()) return std::string(trimmed(*text));
  }
  std::string name = hostName();
  if (name.empty())
    log::warning("device: no machine id and no host name; the unique id will not tell this machine apart");
  return name;
}

// --- language ---

char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds ASCII letters only and ignores the C locale, which is enough for language tags.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowered(a[i]) != lowered(b[i])) return false;
  return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// "zh-Hant_TW" -> {"zh", "Hant", "TW"}; both separators occur in practice (locales, BCP 47).
std::vector<std::string_view> subtags(std::string_view tag) {
  std::vector<std::string_view> parts;
  // A non-empty tag gives at least one part, which parseLanguageTag() relies on when it takes the
  // front. A trailing separator adds none: "zh_" gives {"zh"}. The parts are views into the
  // caller's tag.
  while (!tag.empty()) {
    size_t end = tag.find_first_of("_-");
    parts.push_back(tag.substr(0, end));
    if (end == std::string_view::npos) break;
    tag.remove_prefix(end + 1);
  }
  return parts;
}

bool anyOf(const std::vector<std::string_view>& parts, std::initializer_list<std::string_view> names) {
  for (std::string_view part : parts)
    for (std::string_view name : names)
      if (equalsIgnoringCase(part, name)) return true;
  return false;
}

// An explicit script wins over the region ("zh_Hant_CN" is Traditional). Bare "zh" is
// Simplified, the script Chinese is written in unless something says otherwise.
SystemLanguage chineseVariant(const std::vector<std::string_view>& parts) {
  // "zh_TW" has two parts and no script, misses CN and SG, and comes out as Traditional. A region
  // not listed here, as in "zh_XX", gives plain Chinese.
  if (parts.size() == 1) return SystemLanguage::ChineseSimplified;
  if (anyOf(parts, {"Hans"})) return SystemLanguage::ChineseSimplified;
  if (anyOf(parts, {"Hant"})) return SystemLanguage::ChineseTraditional;
  if (anyOf(parts, {"CN", "SG"})) return SystemLanguage::ChineseSimplified;
  if (anyOf(parts, {"TW", "HK", "MO"})) return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

struct LanguageCode {
  std::string_view code;
  SystemLanguage language;
};

constexpr LanguageCode otherLanguages[] = {
    {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},  {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},   {"es", SystemLanguage::Spanish}, {"ru", SystemLanguage::Russian},
};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string localeFromEnvironment() {
  // LANGUAGE comes first, then the usual POSIX order of LC_ALL, the category and LANG. Empty
  // variables count as unset.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = environment(name);
    // LANGUAGE is a preference list ("zh_CN:en"); the first entry is the user's language.
    if (!value.empty()) return value.substr(0, value.find(':'));
  }
  return {};
}

// --- data folder ---

std::filesystem::path homeFolder() {
  if (std::string home = environment("HOME"); !home.empty()) return home;
  // getpwuid returns storage that a later call may overwrite; the return value copies the folder
  // out of it.
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  log::warning("device: no home folder (HOME unset, no user entry); keeping data under the working folder");
  return ".";
}

// Only builds a path and does not create the folder. The override variable is used exactly as
// given, even if relative, with no subfolder added.
std::filesystem::path defaultDataPath() {
  if (std::string dir = environment("KELTO_DATA_DIR"); !dir.empty()) return dir;
  // XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
  std::filesystem::path xdg = environment("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / "keltokit";
  return homeFolder() / ".local" / "share" / "keltokit";
}

std::filesystem::path& dataPath() {
  static std::filesystem::path path;  // empty until first use or after a reset
  return path;
}
}  // namespace

DeviceInfo& device() {
  static DeviceInfo info;
  return info;
}

DeviceInfo detectDevice(std::string_view appName) {
  DeviceInfo info;
  info.uniqueId = makeUniqueId(machineIdentity(), appName);
  info.language = parseLanguageTag(localeFromEnvironment());
  return info;
}

std::string makeUniqueId(std::string_view machineId, std::string_view appName) {
  // The separator keeps ("ab", "c") and ("a", "bc") apart.
  std::string input = std::string(machineId) + '\n' + std::string(appName);
  std::string id;
  appendHex(id, fnv1a64(input, fnvOffset));
  appendHex(id, fnv1a64(input, secondOffset));
  return id;
}

SystemLanguage parseLanguageTag(std::string_view tag) {
  // Drop the encoding and modifier of a locale name: "zh_CN.UTF-8@pinyin" -> "zh_CN".
  tag = tag.substr(0, tag.find_first_of(".@"));
  // No locale at all, or the plain C one, counts as English, while a language that is named but
  // not in the table, such as "it", gives Unknown.
  if (tag.empty() || tag == "C" || tag == "POSIX") return SystemLanguage::English;
  std::vector<std::string_view> parts = subtags(tag);
  std::string_view language = parts.front();
  if (equalsIgnoringCase(language, "zh")) return chineseVariant(parts);
  if (startsWithIgnoringCase(language, "en")) return SystemLanguage::English;
  for (const LanguageCode& entry : otherLanguages)
    if (equalsIgnoringCase(language, entry.code)) return entry.language;
  return SystemLanguage::Unknown;
}

const std::filesystem::path& persistentDataPath() {
  std::filesystem::path& path = dataPath();
  // Worked out once and then kept, so later changes to the environment have no effect until the
  // path is reset.
  if (path.empty()) path = defaultDataPath();
  return path;
}

// An empty path acts as a reset: the next persistentDataPath() works out the default again.
// References handed out earlier refer to the same object and show the new value.
void setPersistentDataPath(std::filesystem::path path) { dataPath() = std::move(path); }

}  // namespace engine
