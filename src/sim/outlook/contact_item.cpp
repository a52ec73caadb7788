/*
 * Splits a full name into a first and a last name and stores the result on a contact record.
 * put_FullName runs SplitFullName before it takes the store's lock, then sets the full name and
 * both parts together. The name getters only read what the last put left there, so the split is
 * not redone on reading.
 */
#include "sim/outlook/contact_item.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "host/object_base.h"
#include "sim/outlook/object_base.h"
#include "text/fold.h"
#include "text/whitespace.h"

namespace solvane::sim {

namespace {

using host::Ref;
using host::Status;

// The words are views into the caller's text, so that text must outlive them.
std::vector<std::u16string_view> Words(std::u16string_view text) {
  std::vector<std::u16string_view> arrWords;
  std::size_t nStart = 0;
  // The loop runs one step past the end so that the last word is closed too: in "Ann Lee" (7
  // units) i = 3 closes "Ann" and i = 7 closes "Lee". Repeated white space gives no empty word,
  // because i then equals nStart.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text::IsWhiteSpace(text[i])) {
      if (i > nStart) arrWords.push_back(text.substr(nStart, i - nStart));
      nStart = i + 1;
    }
  }
  return arrWords;
}

// Whether the word, without a final full stop and compared without case, is one of the list.
template <std::size_t N>
bool IsOneOf(std::u16string_view word, const std::array<std::u16string_view, N>& list) {
  if (word.ends_with(u'.')) word.remove_suffix(1);
  const std::u16string folded = text::FoldLowerAZ(word);
  return std::find(list.begin(), list.end(), folded) != list.end();
}

// Entries must be in lower case and without a full stop, since IsOneOf brings the word into that
// form before it compares.
constexpr std::array<std::u16string_view, 6> kTitles{u"mr", u"mrs", u"ms", u"miss", u"dr", u"prof"};
constexpr std::array<std::u16string_view, 5> kSuffixes{u"jr", u"sr", u"ii", u"iii", u"iv"};

class CSimContactItem : public CSimObject<SContact, host::IContactItem> {
 public:
  CSimContactItem(std::shared_ptr<SStore> spStore, std::shared_ptr<SContact> spContact)
      : CSimObject(std::move(spStore), kContactItemKind, std::move(spContact)) {}

  Status put_FullName(const std::u16string& value) override {
    return Run("put_FullName", [&] {
      SNameSplit split = SplitFullName(value);
      std::lock_guard lock(Store().Mutex);
      Record().FullName = value;
      Record().FirstName = std::move(split.FirstName);
      Record().LastName = std::move(split.LastName);
      return host::status::Ok;
    });
  }
  Status get_FirstName(std::u16string& out) override { return ReadField("get_FirstName", &SContact::FirstName, out); }
  Status get_LastName(std::u16string& out) override { return ReadField("get_LastName", &SContact::LastName, out); }
};

}  // namespace

SNameSplit SplitFullName(std::u16string_view fullName) {
  // Titles and suffixes are not looked for in this form: "Dr. Smith, John Paul" gives "John" and
  // "Dr. Smith".
  if (const std::size_t nComma = fullName.find(u','); nComma != std::u16string_view::npos) {
    const auto arrGiven = Words(fullName.substr(nComma + 1));
    return {arrGiven.empty() ? std::u16string() : std::u16string(arrGiven.front()),
            std::u16string(text::TrimWhiteSpace(fullName.substr(0, nComma)))};
  }
  auto arrWords = Words(fullName);
  // The size is tested afresh before each removal, so a name is never emptied: "Dr. Jr" loses its
  // title, and "Jr" then stays as the first name.
  if (arrWords.size() > 1 && IsOneOf(arrWords.front(), kTitles)) arrWords.erase(arrWords.begin());
  if (arrWords.size() > 1 && IsOneOf(arrWords.back(), kSuffixes)) arrWords.pop_back();
  if (arrWords.empty()) return {};
  if (arrWords.size() == 1) return {std::u16string(arrWords.front()), {}};
  return {std::u16string(arrWords.front()), std::u16string(arrWords.back())};
}

Ref<host::IContactItem> MakeContactItem(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SContact> spContact) {
  return host::Make<CSimContactItem>(spStore, std::move(spContact));
}

}  // namespace solvane::sim
