#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

namespace solvane::cli {

// Each copy delivered into the Outbox names, in a header of its own, the journal of the run that sent
// it and the person it is for. A run that died between delivering a copy and noting it in its journal
// leaves no doubt behind: the copy is in the Outbox or it is not.
inline constexpr std::string_view kCopyHeader = "X-Solvane-Copy";

// "<journal's file name> <address>", the address A-Z folded, every byte that is not printable ASCII (or
// is a space or %) as %XX, so the value is one word each and fits a header.
std::string OutboxCopyId(const std::filesystem::path& journal, std::u16string_view address);

// The copy ids of the files in an Outbox. Only the header block of each file is read.
class COutboxCopies {
 public:
  explicit COutboxCopies(const std::filesystem::path& folder);
  bool Holds(const std::filesystem::path& journal, std::u16string_view address) const {
    return m_setIds.contains(OutboxCopyId(journal, address));
  }

 private:
  std::unordered_set<std::string> m_setIds;
};

}  // namespace solvane::cli
