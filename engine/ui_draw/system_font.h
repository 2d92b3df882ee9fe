#pragma once
// Finding an installed font that covers a language, through fontconfig.
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

struct FontFile {
  std::filesystem::path path;
  int faceIndex = 0;  // the face within a collection (.ttc)
};

// A font covering `language` (a fontconfig language tag such as "zh-cn"); nullopt when none.
using FontLookup = std::function<std::optional<FontFile>(std::string_view language)>;

// The fontconfig answer: its best match for the language, kept only if it covers it.
std::optional<FontFile> findSystemFont(std::string_view language);

}  // namespace engine
