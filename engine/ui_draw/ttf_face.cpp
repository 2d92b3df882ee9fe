/*
 * Wraps an SDL2_ttf font whose current size is shared state: each metric or drawing call first
 * goes through resize, which skips the work when the size is already set. Rendered surfaces are
 * copied into tightly packed RGBA bitmaps, so no SDL surface outlives a call.
 */
#include "engine/ui_draw/ttf_face.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {
namespace {

constexpr int kOpeningSize = 16;  // pixels; every use resizes the font first

TextBitmap toBitmap(SDL_Surface* surface) {
  TextBitmap bitmap;
  // RGBA32 fixes the byte order as R, G, B, A on every platform.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return bitmap;
  bitmap.width = rgba->w;
  bitmap.height = rgba->h;
  const std::size_t rowBytes = std::size_t(rgba->w) * 4;
  bitmap.rgba.resize(rowBytes * std::size_t(rgba->h));
  SDL_LockSurface(rgba);
  // Copied by row because a surface's pitch may exceed its visible row bytes.
  for (int row = 0; row < rgba->h; ++row)
    std::memcpy(bitmap.rgba.data() + std::size_t(row) * rowBytes, static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(row) * rgba->pitch, rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bitmap;
}

}  // namespace

std::unique_ptr<TtfFace> TtfFace::open(const std::filesystem::path& file, int faceIndex, std::string& error) {
  TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), kOpeningSize, faceIndex);
  if (!font) {
    error = TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<TtfFace> face(new TtfFace(font));
  face->pixelSize_ = kOpeningSize;
  return face;
}

TtfFace::~TtfFace() { TTF_CloseFont(font_); }

void TtfFace::resize(int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  // On failure the recorded size stays unchanged, so the next call tries again.
  if (pixelSize == pixelSize_ || TTF_SetFontSize(font_, pixelSize) != 0) return;
  pixelSize_ = pixelSize;
}

int TtfFace::lineHeight(int pixelSize) {
  resize(pixelSize);
  return TTF_FontLineSkip(font_);
}

int TtfFace::measure(std::string_view text, int pixelSize) {
  if (text.empty()) return 0;
  resize(pixelSize);
  int width = 0, height = 0;
  // SDL2_ttf needs a terminated string, which a view does not promise; a failure counts as zero
  // width.
  if (TTF_SizeUTF8(font_, std::string(text).c_str(), &width, &height) != 0) return 0;
  return width;
}

TextBitmap TtfFace::render(std::string_view text, int pixelSize) {
  if (text.empty()) return {};
  resize(pixelSize);
  // Drawn opaque white, with the glyph's coverage in alpha, so the quad's colour can tint it.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return {};
  TextBitmap bitmap = toBitmap(surface);
  SDL_FreeSurface(surface);
  return bitmap;
}

TtfLibrary::TtfLibrary() {
  ready_ = TTF_Init() == 0;
  if (!ready_) error_ = TTF_GetError();
}

TtfLibrary::~TtfLibrary() {
  // Initialisation is counted, so only a successful one may be undone.
  if (ready_) TTF_Quit();
}

}  // namespace engine
