/*
 * Asks fontconfig for the font it finds nearest to a language tag, then accepts it only if that
 * font's own language set holds the tag. The configuration and both patterns belong to one call
 * and are destroyed before it returns, so the path is copied out first.
 */
#include "engine/ui_draw/system_font.h"

#include <string>

#include <fontconfig/fontconfig.h>

namespace engine {
namespace {

// The match's file, when the match covers the language (fontconfig answers its nearest font
// even when no installed font does).
std::optional<FontFile> coveringFile(FcPattern* match, const FcChar8* language) {
  FcLangSet* languages = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  // Only an exact match counts: a font listing zh-tw but not zh-cn differs in territory and is
  // turned down for "zh-cn".
  if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) != FcResultMatch ||
      FcLangSetHasLang(languages, language) != FcLangEqual)
    return std::nullopt;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  return FontFile{reinterpret_cast<const char*>(file), index};
}

}  // namespace

std::optional<FontFile> findSystemFont(std::string_view language) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  const std::string tag(language);
  const auto* languageTag = reinterpret_cast<const FcChar8*>(tag.c_str());
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_LANG, languageTag);
  // Both substitutions have to precede FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  // The file string belongs to `match`, so it is read before that pattern is destroyed.
  std::optional<FontFile> found = match ? coveringFile(match, languageTag) : std::nullopt;
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

}  // namespace engine
