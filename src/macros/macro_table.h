#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "state/recipient_list.h"

namespace solvane {

// The personalisation macros, in the order they are applied: a value inserted for an earlier macro is
// still searched by the later ones, so the order is part of the behaviour.
enum class MacroId { FullName, FirstName, LastName, DistListName, EmailAddress };

// One personalisation macro: the recipient field that replaces it and the three texts it is found as.
struct SMacro {
  std::u16string SRecipientItem::*Value;
  std::u16string_view Plain;    // what the user types and sees
  std::u16string_view Escaped;  // the plain form written into HTML: angle brackets as character references
  std::u16string_view Split;    // the escaped form once the HTML editor has wrapped its last word in a
                                // grammar-mark span; only these exact spans are recognised
};

inline constexpr std::array<SMacro, 5> kMacros{{
    {&SRecipientItem::FullName, u"<%RECIPIENT_FULL_NAME%>", u"&lt;%RECIPIENT_FULL_NAME%&gt;",
     u"&lt;%RECIPIENT_FULL_<span class=GramE>NAME%</span>&gt;"},
    {&SRecipientItem::FirstName, u"<%RECIPIENT_FIRST_NAME%>", u"&lt;%RECIPIENT_FIRST_NAME%&gt;",
     u"&lt;%RECIPIENT_FIRST_<span class=GramE>NAME%</span>&gt;"},
    {&SRecipientItem::LastName, u"<%RECIPIENT_LAST_NAME%>", u"&lt;%RECIPIENT_LAST_NAME%&gt;",
     u"&lt;%RECIPIENT_LAST_<span class=GramE>NAME%</span>&gt;"},
    {&SRecipientItem::DistListName, u"<%DISTRIBUTION_LIST_NAME%>", u"&lt;%DISTRIBUTION_LIST_NAME%&gt;",
     u"&lt;%DISTRIBUTION_LIST_<span class=GramE>NAME%</span>&gt;"},
    {&SRecipientItem::EmailAddress, u"<%RECIPIENT_EMAIL_ADDRESS%>", u"&lt;%RECIPIENT_EMAIL_ADDRESS%&gt;",
     u"&lt;%RECIPIENT_EMAIL_<span class=GramE>ADDRESS%</span>&gt;"},
}};

constexpr const SMacro& GetMacro(MacroId id) { return kMacros[static_cast<std::size_t>(id)]; }

// One text searched for and the recipient field that replaces it.
struct SMacroForm {
  std::u16string_view Token;
  std::u16string SRecipientItem::*Value;  // null: the record's Columns[Column]
  bool Html;  // the token sits in HTML, so the inserted value is escaped to stay text, not markup
  std::size_t Column = 0;
  bool OneLine = false;  // the token sits in a one-line text (a subject): a line break goes in as a space
};

// The forms searched in a subject and in a plain-text body: the five plain forms.
inline constexpr std::array<SMacroForm, 5> kPlainForms = [] {
  std::array<SMacroForm, 5> forms{};
  for (std::size_t i = 0; i < kMacros.size(); ++i) forms[i] = {kMacros[i].Plain, kMacros[i].Value, false};
  return forms;
}();

// The forms searched in an HTML body: the five escaped forms, then the five split forms.
inline constexpr std::array<SMacroForm, 10> kHtmlForms = [] {
  std::array<SMacroForm, 10> forms{};
  for (std::size_t i = 0; i < kMacros.size(); ++i) {
    forms[i] = {kMacros[i].Escaped, kMacros[i].Value, true};
    forms[kMacros.size() + i] = {kMacros[i].Split, kMacros[i].Value, true};
  }
  return forms;
}();

}  // namespace solvane
