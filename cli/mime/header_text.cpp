#include "cli/mime/header_text.h"

#include <gmime/gmime.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "cli/files/atomic_file.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/q_encoding.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

constexpr std::size_t kFoldAt = 78;

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 0x20 && ch <= 0x7E; });
}

// Writes a field's items (words of a subject, addresses of a list) after "Name:", one by one, starting a
// new line before an item that would carry the line past kFoldAt; `separator` stands between items.
class CFoldedField {
 public:
  CFoldedField(std::string& strOut, std::string_view name, std::string_view separator)
      : m_strOut(strOut), m_separator(separator), m_nLine(name.size() + 1) {
    m_strOut += name;
    m_strOut += ':';
  }
  ~CFoldedField() { m_strOut += "\r\n"; }

  void Add(std::string_view item) {
    const std::string_view before = m_bFirst ? std::string_view(" ") : m_separator;
    m_bFirst = false;
    // A break goes in front of the blank that starts the separator, which unfolding keeps, and only
    // after an item and before one: a value that starts on the next line reads as empty in some mail
    // programs, and a line of blanks alone is no fold.
    if (m_bItemOnLine && !item.empty() && m_nLine + before.size() + item.size() > kFoldAt) {
      m_strOut += before.substr(0, before.size() - 1);
      m_strOut += "\r\n ";
      m_nLine = 1;
    } else {
      m_strOut += before;
      m_nLine += before.size();
    }
    m_strOut += item;
    m_nLine += item.size();
    m_bItemOnLine = m_bItemOnLine || !item.empty();
  }

 private:
  std::string& m_strOut;
  std::string_view m_separator;
  std::size_t m_nLine;
  bool m_bFirst = true;
  bool m_bItemOnLine = false;
};

void AppendFolded(std::string& strOut, std::string_view name, const std::vector<std::string>& arrItems,
                  std::string_view separator) {
  CFoldedField field(strOut, name, separator);
  for (const std::string& strItem : arrItems) field.Add(strItem);
}

// Calls f with each piece of the text between separators, as views into it: a long subject is folded
// without a copy of each of its words.
template <class F>
void ForEachPiece(std::string_view text, char separator, F f) {
  std::size_t nStart = 0;
  for (std::size_t nAt; (nAt = text.find(separator, nStart)) != std::string_view::npos; nStart = nAt + 1) {
    f(text.substr(nStart, nAt - nStart));
  }
  f(text.substr(nStart));
}

bool IsAtext(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         std::string_view("!#$%&'*+-/=?^_`{|}~").find(ch) != std::string_view::npos;
}

// A display name as a header phrase: its words as they are, a quoted string, or encoded words.
std::string Phrase(std::u16string_view name) {
  const std::string strName = text::ToUtf8(name);
  if (!IsPrintableAscii(strName) || strName.find("=?") != std::string::npos) return EncodedWords(strName);
  const bool bAtoms = !strName.empty() && strName.front() != ' ' && strName.back() != ' ' &&
                      strName.find("  ") == std::string::npos &&
                      std::all_of(strName.begin(), strName.end(), [](char ch) { return ch == ' ' || IsAtext(ch); });
  if (bAtoms) return strName;
  std::string strQuoted = "\"";
  for (const char ch : strName) {
    if (ch == '"' || ch == '\\') strQuoted += '\\';
    strQuoted += ch;
  }
  return strQuoted + "\"";
}

// One person as a header names them. GMime writes the mailbox: the name as it is, quoted when it holds
// specials, as encoded words of UTF-8 when it is not ASCII. A name with "=" goes as our own Q words:
// GMime leaves "=" bare in the Q words it makes of a long word, and its reader decodes encoded words
// inside quotes, so either would read back changed. A name that only repeats the address is left out,
// as a reader shows the address for it.
std::string Mailbox(std::u16string_view name, std::u16string_view address) {
  const std::string strAddress = text::ToUtf8(address);
  if (!IsPlainAddress(strAddress)) {
    throw CStoreError("\"" + strAddress + "\" is not an e-mail address, so no message can be addressed to it");
  }
  if (name.empty() || name == address) return strAddress;
  const std::string strName = text::ToUtf8(name);
  if (strName.find('=') != std::string::npos) return EncodedWords(strName) + " <" + strAddress + ">";
  const GRef<InternetAddress> spMailbox = Adopt(internet_address_mailbox_new(strName.c_str(), strAddress.c_str()));
  internet_address_set_charset(spMailbox.get(), "utf-8");
  return TakeGString(internet_address_to_string(spMailbox.get(), nullptr, TRUE));
}

}  // namespace

std::string EncodedWords(std::string_view utf8, std::size_t nFirstWord) {
  constexpr std::string_view kStart = "=?utf-8?q?";
  std::string strWords;
  std::string strWord;
  const auto endWord = [&] {
    if (!strWords.empty()) strWords += ' ';
    strWords.append(kStart).append(strWord).append("?=");
    strWord.clear();
  };
  std::string strChar;
  for (std::size_t n = 0; n < utf8.size();) {
    std::size_t nEnd = n + 1;
    while (nEnd < utf8.size() && (static_cast<unsigned char>(utf8[nEnd]) & 0xC0) == 0x80) ++nEnd;  // its tail
    strChar.clear();
    AppendQEncoded(strChar, utf8.substr(n, nEnd - n));
    n = nEnd;
    const std::size_t nMax = strWords.empty() ? nFirstWord : kMaxEncodedWord;
    if (!strWord.empty() && kStart.size() + strWord.size() + strChar.size() + 2 > nMax) endWord();
    strWord += strChar;
  }
  if (!strWord.empty()) endWord();
  return strWords;
}

void AppendSubjectField(std::string& strOut, std::u16string_view subject) {
  if (subject.empty()) return;
  const std::string strSubject = text::ToUtf8(subject);
  // Printable ASCII goes as it is, folded at its blanks; anything else (a line break among it, or a word
  // too long for its line) as encoded words, which are short. The first word shares its line with the
  // name, so it is held shorter.
  constexpr std::string_view kName = "Subject";
  const std::size_t nFirstLine = kFoldAt - kName.size() - 2;
  bool bRaw = IsPrintableAscii(strSubject) && strSubject.find("=?") == std::string::npos &&
              strSubject.substr(0, strSubject.find(' ')).size() <= nFirstLine;
  if (bRaw) ForEachPiece(strSubject, ' ', [&](std::string_view word) { bRaw = bRaw && word.size() < kFoldAt; });
  const std::string strWords = bRaw ? std::string() : EncodedWords(strSubject, nFirstLine);
  CFoldedField field(strOut, kName, " ");
  ForEachPiece(bRaw ? strSubject : strWords, ' ', [&](std::string_view word) { field.Add(word); });
}

void AppendAddressField(std::string& strOut, std::string_view name, std::int32_t nType,
                        const std::vector<sim::SRecipientInfo>& recipients) {
  std::vector<std::string> arrItems;
  for (const sim::SRecipientInfo& recipient : recipients) {
    if (recipient.Type != nType) continue;
    // A distribution list is a group; the members it held are not part of the item's recipients.
    arrItems.push_back(recipient.IsList ? Phrase(recipient.Name) + ":;" : Mailbox(recipient.Name, recipient.Address));
  }
  if (arrItems.empty()) return;
  AppendFolded(strOut, name, arrItems, ", ");
}

void AppendToField(std::string& strOut, std::u16string_view name, std::u16string_view address) {
  AppendFolded(strOut, "To", {Mailbox(name, address)}, ", ");
}

void AppendDateField(std::string& strOut, std::chrono::system_clock::time_point when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t nTime = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  ::localtime_r(&nTime, &local);
  const long nOffset = local.tm_gmtoff / 60;
  char sz[64];
  std::snprintf(sz, sizeof sz, "Date: %s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld\r\n", kDays[local.tm_wday],
                local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                nOffset < 0 ? '-' : '+', std::labs(nOffset) / 60, std::labs(nOffset) % 60);
  strOut += sz;
}

bool IsPlainAddress(std::string_view address) {
  const std::size_t nAt = address.rfind('@');
  const bool bSeparator = address.find_first_of(" \t\r\n,;:<>()[]\\") != std::string_view::npos;
  const bool bControl = std::any_of(address.begin(), address.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
  });
  return nAt != std::string_view::npos && nAt != 0 && nAt + 1 != address.size() && !bSeparator && !bControl;
}

}  // namespace solvane::cli
