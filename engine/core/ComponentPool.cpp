#include "engine/core/ComponentPool.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer a free block is poisoned until it is handed out again, so a use after
// destroy is still reported (as use-after-poison) even though the memory stays in the pool.
#if defined(__SANITIZE_ADDRESS__)
#define TP_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TP_POOL_ASAN 1
#endif
#endif
#ifdef TP_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {
namespace {

#ifdef TP_POOL_ASAN
void Poison(void* p, std::size_t n) { __asan_poison_memory_region(p, n); }
void Unpoison(void* p, std::size_t n) { __asan_unpoison_memory_region(p, n); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

constexpr std::size_t kGranule = alignof(std::max_align_t);  // 16 on the targets we build for
constexpr std::size_t kMaxPooled = 512;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 16 * 1024;

struct FreeNode {
  FreeNode* next;
};

// Chunks are never returned: a freed block goes back on its class's list for the next
// component of that size. The pool lives for the whole process.
struct Pool {
  std::mutex mutex;
  FreeNode* freeLists[kClasses] = {};
  std::vector<std::unique_ptr<std::byte[]>> chunks;

  void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * kGranule;
    chunks.push_back(std::make_unique<std::byte[]>(kChunkBytes));
    std::byte* base = chunks.back().get();
    const std::size_t count = kChunkBytes / block;
    // Threaded in address order, so consecutive allocations are adjacent.
    for (std::size_t i = count; i-- > 0;) {
      auto* node = reinterpret_cast<FreeNode*>(base + i * block);
      node->next = freeLists[cls];
      freeLists[cls] = node;
      // The link stays readable; the rest of the free block is off limits.
      Poison(reinterpret_cast<std::byte*>(node) + sizeof(FreeNode), block - sizeof(FreeNode));
    }
  }
};

Pool& Shared() {
  static Pool* pool = new Pool();  // never freed: components may be destroyed during exit
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateComponent(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size);
  Pool& pool = Shared();
  const std::size_t cls = ClassOf(size);
  std::lock_guard lock(pool.mutex);
  if (!pool.freeLists[cls]) pool.Refill(cls);
  FreeNode* node = pool.freeLists[cls];
  pool.freeLists[cls] = node->next;
  Unpoison(node, (cls + 1) * kGranule);
  return node;
}

void FreeComponent(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  Pool& pool = Shared();
  const std::size_t cls = ClassOf(size);
  std::lock_guard lock(pool.mutex);
  auto* node = static_cast<FreeNode*>(p);
  node->next = pool.freeLists[cls];
  pool.freeLists[cls] = node;
  Poison(static_cast<std::byte*>(p) + sizeof(FreeNode), (cls + 1) * kGranule - sizeof(FreeNode));
}

}  // namespace engine::detail
