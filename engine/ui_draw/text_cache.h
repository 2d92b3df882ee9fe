#pragma once
// Texts already drawn into textures, so that a label costs one lookup per frame. Bounded: at
// most `capacity` texts are kept, each in one of `capacity` texture slots of the renderer, and a
// new text is drawn over the slot of the least recently used one.
#include <compare>
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"
#include "engine/ui_draw/font_face.h"

namespace engine {

// Everything the drawn picture of a text depends on. The text is only viewed: a lookup copies
// nothing, and the cache keeps its own copy of the texts it holds.
struct TextKey {
  const FontFace* face = nullptr;
  std::string_view text;
  int pixelSize = 0;
  int boxWidth = 0, boxHeight = 0;  // pixels; lines wrap at the width, best fit also needs the height
  bool bestFit = false;
  int lineAlignment = 0;  // lines within the block: 0 left, 1 centred, 2 right

  friend auto operator<=>(const TextKey&, const TextKey&) = default;
};

struct TextBlock {
  UiTexture texture;     // id 0: nothing to draw (no visible character)
  glm::ivec2 size{0};    // pixels
};

class TextCache {
 public:
  static constexpr std::string_view kSlotPrefix = "ui-text/";  // texture keys: prefix + slot number

  explicit TextCache(std::size_t capacity);  // at least 1

  // The block for `key`; when it is not kept, `draw()` makes its picture, uploaded through `ui`.
  template <class Draw>
  const TextBlock& get(const TextKey& key, UiDrawContext& ui, Draw&& draw) {
    if (const TextBlock* kept = find(key)) return *kept;
    return add(key, ui, draw());
  }
  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return capacity_; }

 private:
  // Marks `key`'s entry as the most recently used; nullptr when it is not kept.
  const TextBlock* find(const TextKey& key);
  const TextBlock& add(const TextKey& key, UiDrawContext& ui, const TextBitmap& bitmap);

  struct Entry {
    std::string text;
    TextKey key;  // its text views `text`
    TextBlock block;
    std::size_t slot = 0;
  };

  std::size_t capacity_;
  std::list<Entry> entries_;  // the most recently used first
  std::map<TextKey, std::list<Entry>::iterator> index_;
};

}  // namespace engine
