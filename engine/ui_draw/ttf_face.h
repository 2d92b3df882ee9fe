#pragma once
// A TrueType or OpenType font file (a face of a collection), drawn through SDL2_ttf. One open
// font serves every size: it is resized before each use, as texts are drawn into cached
// textures and seldom measured twice at the same size.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui_draw/font_face.h"

struct _TTF_Font;

namespace engine {

class TtfFace final : public FontFace {
 public:
  // Null, with the reason in `error`, when the file is not a font SDL2_ttf can open. SDL2_ttf
  // must be initialised (TtfLibrary) for the face's whole life.
  static std::unique_ptr<TtfFace> open(const std::filesystem::path& file, int faceIndex, std::string& error);
  ~TtfFace() override;
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  int lineHeight(int pixelSize) override;
  int measure(std::string_view text, int pixelSize) override;
  TextBitmap render(std::string_view text, int pixelSize) override;

 private:
  explicit TtfFace(_TTF_Font* font) : font_(font) {}
  void resize(int pixelSize);

  _TTF_Font* font_;
  int pixelSize_ = 0;
};

// SDL2_ttf initialised while alive (its initialisation is counted, so these may nest).
class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }  // why it is not ready

 private:
  bool ready_ = false;
  std::string error_;
};

}  // namespace engine
