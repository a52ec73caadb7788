/*
 * Gives a person's copy an id made from the journal's file name and the address, and collects the
 * ids already present in a folder. The constructor reads the folder once, and each lookup rebuilds
 * the id with OutboxCopyId and compares whole strings. Writing and looking up must therefore
 * escape alike.
 */
#include "cli/store/outbox_copies.h"

#include <fstream>
#include <system_error>

#include "sending/recipient_names.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

void AppendEscaped(std::string& strOut, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    // Unsigned, so that a byte such as 0xC3 gives the digits C and 3 even where char is signed.
    const auto uc = static_cast<unsigned char>(c);
    if (uc > 0x20 && uc < 0x7F && c != '%') {
      strOut += c;
    } else {
      strOut += '%';
      strOut += kHex[uc >> 4];
      strOut += kHex[uc & 0xF];
    }
  }
}

// The value of the copy header in the file's header block, or "".
std::string CopyIdOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string strName = std::string(kCopyHeader) + ":";
  for (std::string strLine; std::getline(in, strLine);) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.empty()) break;  // the end of the header block
    // The name must match in case, and a line with nothing after the colon is passed over.
    if (strLine.size() <= strName.size() || strLine.compare(0, strName.size(), strName) != 0) continue;
    const std::size_t nStart = strLine.find_first_not_of(' ', strName.size());
    return nStart == std::string::npos ? std::string() : strLine.substr(nStart);
  }
  return {};
}

}  // namespace

std::string OutboxCopyId(const std::filesystem::path& journal, std::u16string_view address) {
  std::string strId;
  AppendEscaped(strId, journal.filename().string());
  strId += ' ';
  AppendEscaped(strId, text::ToUtf8(NormaliseAddress(address)));
  return strId;
}

COutboxCopies::COutboxCopies(const std::filesystem::path& folder) {
  // A folder that cannot be opened yields an empty set, not an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string strName = entry.path().filename().string();
    if (strName.front() == '.' || entry.path().extension() != ".eml") continue;
    if (std::string strId = CopyIdOf(entry.path()); !strId.empty()) m_setIds.insert(std::move(strId));
  }
}

}  // namespace solvane::cli
