#pragma once
// A multicast event: listeners are called in the order they were added. A listener is added
// under a key (an object and, for member functions, the function), so the same subscriber can
// remove it again; raising works on a snapshot, so listeners may add or remove listeners.
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // A member function of `object`; removed with the same pair.
  template <class C>
  void add(C* object, void (C::*method)(Args...)) {
    listeners_.push_back({keyOf(object, method), [object, method](Args... args) { (object->*method)(args...); }});
  }
  template <class C>
  void remove(C* object, void (C::*method)(Args...)) {
    removeLast(keyOf(object, method));
  }

  // Any callable, under an owner address that removes it.
  void add(const void* owner, Listener listener) { listeners_.push_back({keyOf(owner), std::move(listener)}); }
  void remove(const void* owner) { removeLast(keyOf(owner)); }

  bool hasListeners() const { return !listeners_.empty(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void clear() { listeners_.clear(); }

  void operator()(Args... args) const {
    if (listeners_.empty()) return;
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) entry.call(args...);
  }

 private:
  // The owner address plus the member function's bytes (zero for plain callables).
  using Key = std::array<unsigned char, sizeof(void*) + 2 * sizeof(void*)>;
  struct Entry {
    Key key;
    Listener call;
  };

  static Key keyOf(const void* owner) {
    Key key{};
    std::memcpy(key.data(), &owner, sizeof owner);
    return key;
  }
  template <class C, class M>
  static Key keyOf(C* object, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer larger than expected");
    Key key = keyOf(static_cast<const void*>(object));
    std::memcpy(key.data() + sizeof(void*), &method, sizeof method);
    return key;
  }
  // Like removing a delegate: the most recently added match goes.
  void removeLast(const Key& key) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
      if (it->key == key) {
        listeners_.erase(std::next(it).base());
        return;
      }
  }

  std::vector<Entry> listeners_;
};

}  // namespace engine
