#pragma once
// A dictionary of save entries that enumerates in the order the keys were first added.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace KeltoKit::GameSave {

// Entries live in a deque, so a reference handed out stays valid while more entries are added
// (callers keep and change entries in place). The index stores positions, not pointers, so the
// whole dictionary can be copied and moved freely.
template <typename Entry>
class KeyedEntries {
 public:
  Entry* find(std::string_view key) {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second];
  }
  const Entry* find(std::string_view key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second];
  }

  // Adds `entry` under `key` and returns it; nullptr (nothing added) when `key` is taken.
  Entry* add(std::string key, Entry entry) {
    if (!index_.try_emplace(std::move(key), entries_.size()).second) return nullptr;
    return &entries_.emplace_back(std::move(entry));
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::deque<Entry> entries_;
  std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace KeltoKit::GameSave
