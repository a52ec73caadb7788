#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace solvane::cli {

// The addresses met so far in a data file, each held as the number of the row that first had it rather
// than as a copy: an open table of row numbers, probed by a hash of the address with A-Z folded, whose
// rows' addresses are read again only where the hashes agree.
class CSeenRows {
 public:
  // The address of a row offered before, as it was offered.
  using AddressOf = std::function<std::string_view(std::size_t nRow)>;

  explicit CSeenRows(AddressOf addressOf) : m_fnAddressOf(std::move(addressOf)) {}

  // The row offered first with this address (A-Z folded alike); when there is none, nRow is remembered
  // for it.
  std::optional<std::size_t> Offer(std::string_view address, std::size_t nRow);
  void Clear();

 private:
  struct SSlot {
    std::size_t nRowPlusOne = 0;  // 0: empty
    std::uint64_t nHash = 0;
  };

  void Grow();

  AddressOf m_fnAddressOf;
  std::vector<SSlot> m_arrSlots;
  std::size_t m_nUsed = 0;
};

}  // namespace solvane::cli
