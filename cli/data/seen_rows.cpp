#include "cli/data/seen_rows.h"

#include <algorithm>
#include <utility>

#include "text/fold.h"

namespace solvane::cli {
namespace {

constexpr std::size_t kFirstSlots = 1024;

using text::LowerAZ;

// FNV-1a over the folded bytes, mixed so that the low bits that pick a slot depend on every byte.
std::uint64_t FoldedHash(std::string_view address) {
  std::uint64_t nHash = 0xcbf29ce484222325ULL;
  for (const char ch : address) nHash = (nHash ^ static_cast<unsigned char>(LowerAZ(ch))) * 0x100000001b3ULL;
  nHash ^= nHash >> 33;
  nHash *= 0xff51afd7ed558ccdULL;
  return nHash ^ (nHash >> 33);
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerAZ(x) == LowerAZ(y); });
}

}  // namespace

std::optional<std::size_t> CSeenRows::Offer(std::string_view address, std::size_t nRow) {
  if ((m_nUsed + 1) * 2 > m_arrSlots.size()) Grow();
  const std::uint64_t nHash = FoldedHash(address);
  const std::size_t nMask = m_arrSlots.size() - 1;
  for (std::size_t n = nHash & nMask;; n = (n + 1) & nMask) {
    SSlot& slot = m_arrSlots[n];
    if (slot.nRowPlusOne == 0) {
      slot = {nRow + 1, nHash};
      ++m_nUsed;
      return std::nullopt;
    }
    if (slot.nHash == nHash && FoldedEqual(m_fnAddressOf(slot.nRowPlusOne - 1), address)) return slot.nRowPlusOne - 1;
  }
}

void CSeenRows::Clear() {
  m_arrSlots = {};
  m_nUsed = 0;
}

void CSeenRows::Grow() {
  const std::size_t nSlots = std::max(kFirstSlots, m_arrSlots.size() * 2);
  const std::vector<SSlot> arrOld = std::exchange(m_arrSlots, std::vector<SSlot>(nSlots));
  const std::size_t nMask = m_arrSlots.size() - 1;
  for (const SSlot& slot : arrOld) {
    if (slot.nRowPlusOne == 0) continue;
    std::size_t n = slot.nHash & nMask;
    while (m_arrSlots[n].nRowPlusOne != 0) n = (n + 1) & nMask;
    m_arrSlots[n] = slot;
  }
}

}  // namespace solvane::cli
