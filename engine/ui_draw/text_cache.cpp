/*
 * Keeps drawn texts in a list ordered by use, with a map from key to list position for the lookup.
 */
#include "engine/ui_draw/text_cache.h"

#include <algorithm>

namespace engine {

TextCache::TextCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

const TextBlock* TextCache::find(const TextKey& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  // Splicing relinks the node without moving it, so the iterators in the index stay valid.
  entries_.splice(entries_.begin(), entries_, found->second);
  return &found->second->block;
}

const TextBlock& TextCache::add(const TextKey& key, UiDrawContext& ui, const TextBitmap& bitmap) {
  // With capacity 2, texts take slots 0 and 1; the third takes over the slot of the last entry.
  std::size_t slot = entries_.size();
  if (entries_.size() == capacity_) {
    slot = entries_.back().slot;
    // The index key views the entry's text, so it goes first.
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  TextBlock block;
  if (bitmap.width > 0 && bitmap.height > 0) {
    block.texture = ui.updateTexture(std::string(kSlotPrefix) + std::to_string(slot), bitmap.width, bitmap.height, bitmap.rgba);
    block.size = {bitmap.width, bitmap.height};
  }
  Entry& entry = entries_.emplace_front(Entry{std::string(key.text), key, block, slot});
  // The caller's text may not outlive the call, so the key is pointed at the entry's copy before
  // it is indexed.
  entry.key.text = entry.text;
  index_.emplace(entry.key, entries_.begin());
  return entries_.front().block;
}

}  // namespace engine
