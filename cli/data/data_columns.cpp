/*
 * Turns the header row of a data file into an SDataColumns: the macro token of each column, and
 * the columns that supply the address, the attachments, the list and the names. ReadDataColumns
 * drives it in one pass over the header, making a token and a comparison key per column and
 * refusing clashes, then looks the special columns up among the keys. Macro names and keys are
 * separate forms of a name: the first is what a message spells out, the second serves matching
 * alone. A column that is not found is kNone, which is an error for the address and for a column
 * the user named.
 */
#include "cli/data/data_columns.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "cli/data/csv_reader.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

// What a column gives the run, when a header names it so.
enum class EKnown { kAddress, kFullName, kFirstName, kLastName };
// The number of EKnown's enumerators: FirstKnown indexes an array of this size by the enumerator's
// value, so a new kind must raise it.
constexpr std::size_t kKnownKinds = 4;

// The names contact exports give these columns, compared by ColumnKey: Outlook's and Excel's in English,
// German, French, Spanish, Italian, Dutch and Portuguese, Google's, and the usual names of a sheet typed
// by hand. "Nom" is a last name in French where "Nome" and "Nombre" are first names.
constexpr std::pair<EKnown, std::string_view> kKnownNames[] = {
    {EKnown::kAddress, "Email"},
    {EKnown::kAddress, "E-mail Address"},
    {EKnown::kAddress, "Mail"},
    {EKnown::kAddress, "E-mail 1 - Value"},
    {EKnown::kAddress, "E-Mail-Adresse"},
    {EKnown::kAddress, "E-Mail 1 - Wert"},
    {EKnown::kAddress, "Adresse de messagerie"},
    {EKnown::kAddress, "Adresse e-mail"},
    {EKnown::kAddress, "Adresse \u00E9lectronique"},
    {EKnown::kAddress, "Courriel"},
    {EKnown::kAddress, "E-mail 1 - Valeur"},
    {EKnown::kAddress, "Direcci\u00F3n de correo electr\u00F3nico"},
    {EKnown::kAddress, "Correo electr\u00F3nico"},
    {EKnown::kAddress, "Correo electr\u00F3nico 1 - Valor"},
    {EKnown::kAddress, "Indirizzo posta elettronica"},
    {EKnown::kAddress, "Indirizzo e-mail"},
    {EKnown::kAddress, "E-mail 1 - Valore"},
    {EKnown::kAddress, "E-mailadres"},
    {EKnown::kAddress, "E-mail 1 - Waarde"},
    {EKnown::kAddress, "Endere\u00E7o de email"},
    {EKnown::kAddress, "Endere\u00E7o de correio eletr\u00F3nico"},
    {EKnown::kAddress, "Endere\u00E7o de correio eletr\u00F4nico"},
    {EKnown::kAddress, "E-mail 1 - Valor"},
    {EKnown::kFullName, "Name"},
    {EKnown::kFullName, "Full Name"},
    {EKnown::kFullName, "Display Name"},
    {EKnown::kFullName, "Vollst\u00E4ndiger Name"},
    {EKnown::kFullName, "Anzeigename"},
    {EKnown::kFullName, "Nom complet"},
    {EKnown::kFullName, "Nombre completo"},
    {EKnown::kFullName, "Nome completo"},
    {EKnown::kFullName, "Naam"},
    {EKnown::kFullName, "Volledige naam"},
    {EKnown::kFullName, "Weergavenaam"},
    {EKnown::kFirstName, "First Name"},
    {EKnown::kFirstName, "Given Name"},
    {EKnown::kFirstName, "Vorname"},
    {EKnown::kFirstName, "Pr\u00E9nom"},
    {EKnown::kFirstName, "Nombre"},
    {EKnown::kFirstName, "Nome"},
    {EKnown::kFirstName, "Voornaam"},
    {EKnown::kFirstName, "Nome pr\u00F3prio"},
    {EKnown::kLastName, "Last Name"},
    {EKnown::kLastName, "Family Name"},
    {EKnown::kLastName, "Surname"},
    {EKnown::kLastName, "Nachname"},
    {EKnown::kLastName, "Nom"},
    {EKnown::kLastName, "Nom de famille"},
    {EKnown::kLastName, "Apellidos"},
    {EKnown::kLastName, "Apellido"},
    {EKnown::kLastName, "Cognome"},
    {EKnown::kLastName, "Achternaam"},
    {EKnown::kLastName, "Apelido"},
    {EKnown::kLastName, "Sobrenome"},
};
// Both are written as ColumnKey returns them, in small letters without blanks, "-" or "_", since
// they are compared with finished keys.
constexpr std::string_view kListKey = "list";
constexpr std::string_view kAttachmentsKey = "attachments";

// The result is a view into the text given and lasts no longer than it does. For " Email " the
// first kept character is at 1 and the last at 5, so 5 - 1 + 1 = 5 characters remain; a text of
// blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t nBegin = text.find_first_not_of(" \t");
  if (nBegin == std::string_view::npos) return {};
  return text.substr(nBegin, text.find_last_not_of(" \t") - nBegin + 1);
}

// The first column whose key is one of the known names of that kind, for each kind: one look-up a column.
std::array<std::size_t, kKnownKinds> FirstKnown(const std::vector<std::string>& arrKeys) {
  // Built at the first call and kept. The names go through ColumnKey just as the headers do, so
  // both sides of the look-up are folded alike.
  static const std::unordered_map<std::string, EKnown> mapKnownKeys = [] {
    std::unordered_map<std::string, EKnown> mapKeys;
    for (const auto& [known, name] : kKnownNames) mapKeys.emplace(ColumnKey(name), known);
    return mapKeys;
  }();
  std::array<std::size_t, kKnownKinds> arrFirst;
  // 0 is a real column, so "not found" needs a value of its own.
  arrFirst.fill(SDataColumns::kNone);
  for (std::size_t n = 0; n < arrKeys.size(); ++n) {
    const auto it = mapKnownKeys.find(arrKeys[n]);
    if (it == mapKnownKeys.end()) continue;
    std::size_t& nFirst = arrFirst[static_cast<std::size_t>(it->second)];
    // A later column of the same kind is passed over: with "Email" at 0 and "Mail" at 1, the
    // address comes from column 0.
    if (nFirst == SDataColumns::kNone) nFirst = n;
  }
  return arrFirst;
}

std::size_t FirstWithKey(const std::vector<std::string>& arrKeys, std::string_view key) {
  const auto it = std::find(arrKeys.begin(), arrKeys.end(), key);
  return it == arrKeys.end() ? SDataColumns::kNone : static_cast<std::size_t>(it - arrKeys.begin());
}

// The column the user named: by its name with case ignored, else by its key.
std::size_t NamedColumn(std::span<const std::string> header, const std::vector<std::string>& arrKeys,
                        const std::string& name, std::string_view what) {
  // All headers are tried by name before any key, so that the nearer match wins: with the headers
  // "Email" and "E-mail", the name "e-mail" gives column 1, while both share the key "email" and a
  // look-up by key would give column 0. Case is ignored for ASCII letters here; the key folds the
  // others.
  for (std::size_t n = 0; n < header.size(); ++n) {
    if (g_ascii_strcasecmp(std::string(Trimmed(header[n])).c_str(), std::string(Trimmed(name)).c_str()) == 0) return n;
  }
  const auto it = std::find(arrKeys.begin(), arrKeys.end(), ColumnKey(name));
  // A name such as "-" has an empty key, and so has a column without a header. The check keeps the
  // one from selecting the other.
  if (it != arrKeys.end() && !it->empty()) return static_cast<std::size_t>(it - arrKeys.begin());
  throw CDataError(1, "no column named \"" + name + "\" (" + std::string(what) + ")");
}

}  // namespace

// Walks the name character by character, so it must be valid UTF-8. "E-mail 1 - Value" gives
// E_MAIL_1_VALUE: the three characters " - " form one run and add one "_". Blanks at the ends are
// trimmed first and leave no "_", but other characters there do: "(Town)" gives _TOWN_.
std::string ColumnMacroName(std::string_view columnName) {
  const std::string_view name = Trimmed(columnName);
  std::string strMacro;
  bool bRun = false;
  for (const char* p = name.data(); p < name.data() + name.size(); p = g_utf8_next_char(p)) {
    const gunichar ch = g_utf8_get_char(p);
    if (g_unichar_isalnum(ch) || g_unichar_ismark(ch)) {
      // g_unichar_to_utf8 writes at most six bytes and no terminator, so the length appended is
      // the one it returns.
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
  std::string strKept;
  for (const char ch : columnName) {
    // Going byte by byte cannot split a character: these four are ASCII, and no byte of a longer
    // UTF-8 sequence is.
    if (ch != ' ' && ch != '\t' && ch != '-' && ch != '_') strKept += ch;
  }
  // Composed and folded, so that "PR\u00C9NOM" and "Pre\u0301nom" as a Mac writes it are "pr\u00E9nom".
  gchar* pszComposed = g_utf8_normalize(strKept.data(), static_cast<gssize>(strKept.size()), G_NORMALIZE_NFC);
  if (!pszComposed) return strKept;  // not UTF-8: nothing to fold
  gchar* pszFolded = g_utf8_casefold(pszComposed, -1);
  std::string strKey(pszFolded);
  g_free(pszFolded);
  g_free(pszComposed);
  return strKey;
}

// kNone tells the caller that no column supplies the macro; test for it before using the result as
// an index into a row's values.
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

// arrNames, arrTokens and the local keys grow together, one entry a column, so that an index found
// in one holds for the others and for the values of a row.
SDataColumns ReadDataColumns(std::span<const std::string> header, const std::optional<std::string>& addressColumn,
                             const std::optional<std::string>& attachColumn) {
  SDataColumns columns;
  std::vector<std::string> arrKeys;
  // Each token to the first column giving it, so that a wide header is read in one pass.
  std::unordered_map<std::u16string, std::size_t> mapTokenColumn;
  mapTokenColumn.reserve(header.size());
  for (std::size_t n = 0; n < header.size(); ++n) {
    columns.arrNames.push_back(header[n]);
    arrKeys.push_back(ColumnKey(header[n]));
    const std::string strMacro = ColumnMacroName(header[n]);
    // A column without a name gets an empty token and skips both checks below, so a header may
    // have several of them. "First name" gives "<%FIRST_NAME%>".
    const std::u16string strToken = strMacro.empty() ? u"" : u"<%" + text::FromUtf8(strMacro) + u"%>";
    if (!strToken.empty()) {
      // try_emplace leaves an existing entry alone, so itSame is the earlier column when the token
      // is taken: "First name" and "first-name" both give FIRST_NAME, and the second is refused.
      const auto [itSame, bNew] = mapTokenColumn.try_emplace(strToken, n);
      if (!bNew) {
        // Columns are counted from 1 in messages and from 0 here, hence n + 1.
        throw CDataError(1, n + 1, Trimmed(header[n]), "the columns \"" + header[itSame->second] + "\" and \"" +
                                                     header[n] + "\" both give <%" + strMacro + "%>");
      }
      if (std::any_of(kMacros.begin(), kMacros.end(), [&](const SMacro& macro) { return macro.Plain == strToken; })) {
        throw CDataError(1, n + 1, Trimmed(header[n]),
                         "the column \"" + header[n] + "\" gives <%" + strMacro + "%>, which is a built-in macro");
      }
    }
    // Empty tokens are added too; leaving one out would shift the index of the columns after it.
    columns.arrTokens.push_back(strToken);
  }
  const std::array<std::size_t, kKnownKinds> arrKnown = FirstKnown(arrKeys);
  const auto known = [&](EKnown kind) { return arrKnown[static_cast<std::size_t>(kind)]; };
  // A column the user names replaces the recognised one, and NamedColumn throws when it is missing
  // instead of falling back to a known name.
  columns.nAddress = addressColumn ? NamedColumn(header, arrKeys, *addressColumn, "--email-column")
                                   : known(EKnown::kAddress);
  if (columns.nAddress == SDataColumns::kNone) {
    throw CDataError(1, "no address column (one named \"Email\", \"E-mail Address\" or \"Mail\", or as Outlook "
                        "names it in another language; --email-column names another)");
  }
  // Unlike the address, attachments may stay kNone when the user names no column and none has that
  // key.
  columns.nAttachments = attachColumn ? NamedColumn(header, arrKeys, *attachColumn, "--attach-column")
                                      : FirstWithKey(arrKeys, kAttachmentsKey);
  columns.nFullName = known(EKnown::kFullName);
  columns.nFirstName = known(EKnown::kFirstName);
  columns.nLastName = known(EKnown::kLastName);
  columns.nList = FirstWithKey(arrKeys, kListKey);
  return columns;
}

}  // namespace solvane::cli
