#pragma once
// Heap allocations counted for the benchmarks' "allocs_per_frame" figures. Every form of global
// operator new is replaced so that no allocation escapes the count, and every delete with it so
// each block goes back to the allocator it came from. The replacements are definitions: include
// this header in exactly one source file of a program.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
namespace detail {

inline std::atomic<std::uint64_t> allocationCount{0};

inline void* allocate(std::size_t size, std::size_t alignment) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;  // new must return a distinct pointer even for zero bytes
  // aligned_alloc wants the size to be a multiple of the alignment.
  if (alignment > alignof(std::max_align_t)) size = (size + alignment - 1) / alignment * alignment;
  for (;;) {
    void* block = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, size) : std::malloc(size);
    if (block) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

inline void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace detail

// Counts the heap allocations made from its construction on, by any thread.
class AllocationMeter {
 public:
  std::uint64_t count() const { return now() - start_; }

 private:
  static std::uint64_t now() { return detail::allocationCount.load(std::memory_order_relaxed); }
  std::uint64_t start_ = now();
};

}  // namespace bench

void* operator new(std::size_t size) { return bench::detail::allocate(size, bench::detail::kPlain); }
void* operator new[](std::size_t size) { return bench::detail::allocate(size, bench::detail::kPlain); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return bench::detail::allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return bench::detail::allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return bench::detail::allocateOrNull(size, bench::detail::kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return bench::detail::allocateOrNull(size, bench::detail::kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::detail::allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::detail::allocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
