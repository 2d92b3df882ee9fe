/*
 * Chooses the face for a text, falling back from the named asset to the system font and then to
 * the built-in one. Outcomes are remembered, failures included, so a bad font costs one attempt
 * and one log line per library.
 */
#include "engine/ui_draw/font_library.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

FontLibrary::FontLibrary(FontLookup lookup) : lookup_(std::move(lookup)) {}

FontFace& FontLibrary::face(std::string_view assetPath, const Resources& resources) {
  if (assetPath.empty()) return defaultFace();
  auto it = assetFaces_.find(assetPath);
  // A failed open is stored as null under its path, which keeps later calls from retrying. The
  // path is copied into a string just for this insertion.
  if (it == assetFaces_.end()) it = assetFaces_.emplace(std::string(assetPath), openAsset(assetPath, resources)).first;
  return it->second ? *it->second : defaultFace();
}

FontFace& FontLibrary::defaultFace() {
  if (!default_) {
    // systemFace_ owns the font while default_ merely points at the chosen face, so a null
    // default_ means not looked up yet.
    systemFace_ = openSystemFont();
    default_ = systemFace_ ? static_cast<FontFace*>(systemFace_.get()) : &builtIn_;
  }
  return *default_;
}

std::unique_ptr<TtfFace> FontLibrary::openAsset(std::string_view assetPath, const Resources& resources) {
  std::string problem;
  std::unique_ptr<TtfFace> face;
  // The checks run from the library to the file, so the message names the first obstacle. On
  // success problem goes unused.
  if (!ttf_.ready())
    problem = "cannot be opened: SDL2_ttf did not start: " + ttf_.error();
  else if (!resources.exists(assetPath))
    problem = "is not among the assets";
  else if (face = TtfFace::open(resources.fullPath(assetPath), 0, problem); !face)
    problem = "cannot be opened: " + problem;
  if (!face) log::error("font \"" + std::string(assetPath) + "\" " + problem + "; texts naming it use the default font");
  return face;
}

std::unique_ptr<TtfFace> FontLibrary::openSystemFont() {
  const std::string language(kDefaultLanguage);
  std::string problem = "fontconfig found no font covering lang " + language;
  if (!ttf_.ready()) {
    problem = "SDL2_ttf did not start: " + ttf_.error();
  } else if (std::optional<FontFile> file = lookup_(language)) {
    std::string error;
    // Success returns here; the other paths fall through to the single error line below, with
    // problem saying which step failed.
    if (std::unique_ptr<TtfFace> face = TtfFace::open(file->path, file->faceIndex, error)) return face;
    problem = "fontconfig's font for lang " + language + ", \"" + file->path.string() + "\", cannot be opened: " + error;
  }
  log::error("no default font for texts: " + problem +
             " (install fonts-wqy-microhei or fonts-noto-cjk); the built-in ASCII font is used");
  return nullptr;
}

}  // namespace engine
