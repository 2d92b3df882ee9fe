#include "engine/ui_draw/text_cache.h"

#include <algorithm>

namespace engine {

TextCache::TextCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

const TextBlock& TextCache::get(const TextKey& key, UiDrawContext& ui, const Draw& draw) {
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->block;
  }
  std::size_t slot = entries_.size();
  if (entries_.size() == capacity_) {
    slot = entries_.back().slot;
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  TextBitmap bitmap = draw();
  TextBlock block;
  if (bitmap.width > 0 && bitmap.height > 0) {
    block.texture = ui.updateTexture(std::string(kSlotPrefix) + std::to_string(slot), bitmap.width, bitmap.height, bitmap.rgba);
    block.size = {bitmap.width, bitmap.height};
  }
  entries_.push_front({key, block, slot});
  index_.emplace(key, entries_.begin());
  return entries_.front().block;
}

}  // namespace engine
