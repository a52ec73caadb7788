#include "heap_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace solvane::bench {

namespace {

// Every block carries its size in a header as large as the strictest fundamental alignment, so the
// block handed out keeps that alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::atomic<std::size_t> g_nInUse{0};
std::atomic<std::size_t> g_nPeak{0};
std::atomic<std::size_t> g_nBase{0};

void Count(std::size_t nBytes) {
  const std::size_t nNow = g_nInUse.fetch_add(nBytes, std::memory_order_relaxed) + nBytes;
  std::size_t nPeak = g_nPeak.load(std::memory_order_relaxed);
  while (nNow > nPeak && !g_nPeak.compare_exchange_weak(nPeak, nNow, std::memory_order_relaxed)) {
  }
}

}  // namespace

void ResetHeapPeak() {
  const std::size_t nNow = g_nInUse.load(std::memory_order_relaxed);
  g_nBase.store(nNow, std::memory_order_relaxed);
  g_nPeak.store(nNow, std::memory_order_relaxed);
}

std::size_t HeapPeakSinceReset() {
  return g_nPeak.load(std::memory_order_relaxed) - g_nBase.load(std::memory_order_relaxed);
}

}  // namespace solvane::bench

// The array and nothrow forms are defined by the library in terms of these.
void* operator new(std::size_t nBytes) {
  void* pBlock = std::malloc(nBytes + solvane::bench::kHeader);
  if (!pBlock) throw std::bad_alloc();
  *static_cast<std::size_t*>(pBlock) = nBytes;
  solvane::bench::Count(nBytes);
  return static_cast<std::byte*>(pBlock) + solvane::bench::kHeader;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  void* pBlock = static_cast<std::byte*>(p) - solvane::bench::kHeader;
  solvane::bench::g_nInUse.fetch_sub(*static_cast<std::size_t*>(pBlock), std::memory_order_relaxed);
  std::free(pBlock);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
