#pragma once
// The fonts texts are drawn with. A text names a font file among the assets, or nothing for the
// default font: a system font covering Simplified Chinese (and Latin), found through fontconfig.
// With no usable default font, one error line says what was searched and the built-in bitmap
// font (ASCII only) stands in, so the game still shows its Latin texts.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui_draw/bitmap_face.h"
#include "engine/ui_draw/font_face.h"
#include "engine/ui_draw/system_font.h"
#include "engine/ui_draw/ttf_face.h"

namespace engine {

class Resources;

class FontLibrary {
 public:
  static constexpr std::string_view kDefaultLanguage = "zh-cn";  // fontconfig's tag

  explicit FontLibrary(FontLookup lookup = findSystemFont);
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font of a text: the asset file `assetPath` when set and usable, else the default font
  // (a missing or broken file is reported once). Lives as long as the library.
  FontFace& face(std::string_view assetPath, const Resources& resources);
  // Looked up on first use.
  FontFace& defaultFace();

 private:
  std::unique_ptr<TtfFace> openAsset(std::string_view assetPath, const Resources& resources);
  std::unique_ptr<TtfFace> openSystemFont();

  TtfLibrary ttf_;  // before the faces, which need it
  FontLookup lookup_;
  BitmapFace builtIn_;
  std::unique_ptr<TtfFace> systemFace_;
  FontFace* default_ = nullptr;  // the system face or the built-in one, once looked up
  std::map<std::string, std::unique_ptr<TtfFace>, std::less<>> assetFaces_;  // null: unusable
};

}  // namespace engine
