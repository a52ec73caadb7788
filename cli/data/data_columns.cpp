#include "cli/data/data_columns.h"

#include <glib.h>

#include <algorithm>
#include <array>

#include "cli/data/csv_reader.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

constexpr std::array<std::string_view, 4> kAddressKeys{"email", "emailaddress", "mail", "email1value"};
constexpr std::array<std::string_view, 3> kFullNameKeys{"name", "fullname", "displayname"};
constexpr std::array<std::string_view, 2> kFirstNameKeys{"firstname", "givenname"};
constexpr std::array<std::string_view, 3> kLastNameKeys{"lastname", "familyname", "surname"};
constexpr std::array<std::string_view, 1> kListKeys{"list"};
constexpr std::string_view kAttachmentsKey = "attachments";

std::string_view Trimmed(std::string_view text) {
  const std::size_t nBegin = text.find_first_not_of(" \t");
  if (nBegin == std::string_view::npos) return {};
  return text.substr(nBegin, text.find_last_not_of(" \t") - nBegin + 1);
}

template <std::size_t N>
std::size_t FirstWithKey(const std::vector<std::string>& arrKeys, const std::array<std::string_view, N>& known) {
  const auto it = std::find_if(arrKeys.begin(), arrKeys.end(), [&](const std::string& key) {
    return std::find(known.begin(), known.end(), key) != known.end();
  });
  return it == arrKeys.end() ? SDataColumns::kNone : static_cast<std::size_t>(it - arrKeys.begin());
}

// The column the user named: by its name with case ignored, else by its key.
std::size_t NamedColumn(std::span<const std::string> header, const std::vector<std::string>& arrKeys,
                        const std::string& name, std::string_view what) {
  for (std::size_t n = 0; n < header.size(); ++n) {
    if (g_ascii_strcasecmp(std::string(Trimmed(header[n])).c_str(), std::string(Trimmed(name)).c_str()) == 0) return n;
  }
  const auto it = std::find(arrKeys.begin(), arrKeys.end(), ColumnKey(name));
  if (it != arrKeys.end() && !it->empty()) return static_cast<std::size_t>(it - arrKeys.begin());
  throw CDataError(1, "no column named \"" + name + "\" (" + std::string(what) + ")");
}

}  // namespace

std::string ColumnMacroName(std::string_view columnName) {
  const std::string_view name = Trimmed(columnName);
  std::string strMacro;
  bool bRun = false;
  for (const char* p = name.data(); p < name.data() + name.size(); p = g_utf8_next_char(p)) {
    const gunichar ch = g_utf8_get_char(p);
    if (g_unichar_isalnum(ch) || g_unichar_ismark(ch)) {
      char sz[8];
      strMacro.append(sz, static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_toupper(ch), sz)));
      bRun = false;
    } else if (!bRun) {
      strMacro += '_';
      bRun = true;
    }
  }
  return strMacro;
}

std::string ColumnKey(std::string_view columnName) {
  std::string strKey;
  for (const char ch : columnName) {
    if (ch == ' ' || ch == '\t' || ch == '-' || ch == '_') continue;
    strKey += g_ascii_tolower(ch);
  }
  return strKey;
}

std::size_t SDataColumns::BuiltIn(MacroId id) const {
  switch (id) {
    case MacroId::FullName: return nFullName;
    case MacroId::FirstName: return nFirstName;
    case MacroId::LastName: return nLastName;
    case MacroId::DistListName: return nList;
    case MacroId::EmailAddress: return nAddress;
  }
  return kNone;
}

SDataColumns ReadDataColumns(std::span<const std::string> header, const std::optional<std::string>& addressColumn,
                             const std::optional<std::string>& attachColumn) {
  SDataColumns columns;
  std::vector<std::string> arrKeys;
  for (std::size_t n = 0; n < header.size(); ++n) {
    columns.arrNames.push_back(header[n]);
    arrKeys.push_back(ColumnKey(header[n]));
    const std::string strMacro = ColumnMacroName(header[n]);
    const std::u16string strToken = strMacro.empty() ? u"" : u"<%" + text::FromUtf8(strMacro) + u"%>";
    if (!strToken.empty()) {
      const auto itSame = std::find(columns.arrTokens.begin(), columns.arrTokens.end(), strToken);
      if (itSame != columns.arrTokens.end()) {
        throw CDataError(1, n + 1, Trimmed(header[n]), "the columns \"" + header[itSame - columns.arrTokens.begin()] +
                                                     "\" and \"" + header[n] + "\" both give <%" + strMacro + "%>");
      }
      if (std::any_of(kMacros.begin(), kMacros.end(), [&](const SMacro& macro) { return macro.Plain == strToken; })) {
        throw CDataError(1, n + 1, Trimmed(header[n]),
                         "the column \"" + header[n] + "\" gives <%" + strMacro + "%>, which is a built-in macro");
      }
    }
    columns.arrTokens.push_back(strToken);
  }
  columns.nAddress = addressColumn ? NamedColumn(header, arrKeys, *addressColumn, "--email-column")
                                   : FirstWithKey(arrKeys, kAddressKeys);
  if (columns.nAddress == SDataColumns::kNone) {
    throw CDataError(1, "no address column (one named \"Email\", \"E-mail Address\" or \"Mail\"; "
                             "--email-column names another)");
  }
  columns.nAttachments = attachColumn ? NamedColumn(header, arrKeys, *attachColumn, "--attach-column")
                                      : FirstWithKey(arrKeys, std::array<std::string_view, 1>{kAttachmentsKey});
  columns.nFullName = FirstWithKey(arrKeys, kFullNameKeys);
  columns.nFirstName = FirstWithKey(arrKeys, kFirstNameKeys);
  columns.nLastName = FirstWithKey(arrKeys, kLastNameKeys);
  columns.nList = FirstWithKey(arrKeys, kListKeys);
  return columns;
}

}  // namespace solvane::cli
