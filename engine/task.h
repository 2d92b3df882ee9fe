#pragma once
// Resumable tasks (C++20 coroutines) that a component runs over several frames.
//
//   engine::Task Fade(float seconds) {
//     co_await engine::WaitForSeconds{seconds};
//     co_await Blink();           // another Task: runs to its end before this one goes on
//   }
//   startCoroutine(Fade(2));
//
// The world owns running tasks and resumes them after the frame's Update calls (end-of-frame
// waits: after rendering). A task whose owner is deactivated or destroyed is dropped.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using CoroutineId = std::uint64_t;

struct NextFrame {};
struct WaitForSeconds { float seconds = 0; };          // scaled time: holds while time scale is 0
struct WaitForSecondsRealtime { float seconds = 0; };  // unscaled time
struct WaitForEndOfFrame {};
struct WaitUntil { std::function<bool()> condition; };  // checked once per frame

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, Child };

  // What the innermost running task waits for; kept in the outermost task's promise.
  struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::int64_t afterFrame = 0;  // every wait but end-of-frame lasts at least until a later frame
    std::function<bool()> condition;
  };

  struct promise_type {
    promise_type* root = this;   // the outermost task of the chain
    Handle parent;               // the task awaiting this one, if any
    Handle leaf;                 // on the root: the innermost task, the one to resume
    Wait wait;                   // on the root
    std::exception_ptr error;    // on the root: an exception that escaped the chain

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception() { root->error = std::current_exception(); }

    auto await_transform(NextFrame);
    auto await_transform(WaitForSeconds wait);
    auto await_transform(WaitForSecondsRealtime wait);
    auto await_transform(WaitForEndOfFrame);
    auto await_transform(WaitUntil wait);
    auto await_transform(Task&& child);
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() { destroy(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
// Clock readings of the running world, for the waits.
double scaledNow();
double realNow();
std::int64_t frameNow();

struct SuspendWith {
  Task::promise_type* promise;
  Task::Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { promise->root->wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Task::promise_type::final_suspend() noexcept {
  struct Awaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) noexcept {
      promise_type& p = self.promise();
      if (!p.parent) return std::noop_coroutine();
      p.root->leaf = p.parent;
      p.root->wait = {};
      return p.parent;
    }
    void await_resume() const noexcept {}
  };
  return Awaiter{};
}

inline auto Task::promise_type::await_transform(NextFrame) {
  return detail::SuspendWith{this, {WaitKind::NextFrame, 0, detail::frameNow(), {}}};
}
inline auto Task::promise_type::await_transform(WaitForSeconds w) {
  return detail::SuspendWith{this, {WaitKind::Seconds, detail::scaledNow() + w.seconds, detail::frameNow(), {}}};
}
inline auto Task::promise_type::await_transform(WaitForSecondsRealtime w) {
  return detail::SuspendWith{this, {WaitKind::Realtime, detail::realNow() + w.seconds, detail::frameNow(), {}}};
}
inline auto Task::promise_type::await_transform(WaitForEndOfFrame) {
  return detail::SuspendWith{this, {WaitKind::EndOfFrame, 0, 0, {}}};
}
inline auto Task::promise_type::await_transform(WaitUntil w) {
  return detail::SuspendWith{this, {WaitKind::Until, 0, detail::frameNow(), std::move(w.condition)}};
}

// Awaiting a child task runs it at once, in place of its parent, until it ends.
inline auto Task::promise_type::await_transform(Task&& child) {
  struct Awaiter {
    Task child;
    promise_type* parent;
    bool await_ready() const noexcept { return !child.valid(); }
    std::coroutine_handle<> await_suspend(Handle self) {
      promise_type& c = child.handle_.promise();
      c.root = parent->root;
      c.parent = self;
      parent->root->leaf = child.handle_;
      parent->root->wait = {WaitKind::Child, 0, 0, {}};
      return child.handle_;
    }
    void await_resume() {
      // An exception that escaped the child goes on in the parent.
      if (parent->root->error) std::rethrow_exception(std::exchange(parent->root->error, {}));
    }
  };
  return Awaiter{std::move(child), this};
}

}  // namespace engine
