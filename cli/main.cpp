// The solvane terminal front end. For now it has one command, "demo", which gathers a built-in set of
// recipients through the recipient list's rules and prints the records in the order they would be sent.

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "sending/recipient_list.h"
#include "sending/recipient_names.h"
#include "sending/recipient_records.h"
#include "sending/seen_address_set.h"
#include "text/search.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace {

using namespace solvane;

// One address of a message as the object model gives it, distribution lists already expanded.
struct SMessageEntry {
  std::u16string_view address;
  std::u16string_view displayName;
  std::u16string_view distListName;
};

constexpr SMessageEntry kMessage[] = {
    {u"John.Smith@Example.com", u"John Smith (john.smith@example.com)", u""},
    {u"mary.lee@example.com", u"Mary Lee (Sales)", u""},
    {u"ann.baker@example.com", u"Ann Baker", u"Sales Team"},
    {u"JOHN.SMITH@example.com", u"John Smith", u"Sales Team"},
    {u"p.novak@example.org", u"p.novak@example.org", u""},
    {u"Chen.Wei@Example.net", u"", u""},
    {u"zoe@example.com", u"  Zo\u00EB M\u00FCller\u00A0(zoe@example.com) ", u""},
};

constexpr std::u16string_view kFileBaseName = u"recipients";
constexpr std::u16string_view kFileLines[] = {
    u"  Mary.Smith@Example.com  ", u"mary ann lee@example.com", u"no address on this line",
    u"@example.org",               u"MARY.SMITH@example.com",   u"Tom Jones <tom@example.com>",
};

// The product asks the host to split a full name; the demo has no host and cuts at spaces instead.
void SplitNames(SRecipientItem& record) {
  const SNameSplit split = SplitAtSpaces(record.FullName);
  record.FirstName = split.FirstName;
  record.LastName = split.LastName;
}

// The message's entries are offered last to first, so that front insertion leaves them in message order
// and a repeated address keeps its last occurrence.
CRecipientList GatherMessage(CSeenAddressSet& seen) {
  CRecipientList list;
  for (auto it = std::rbegin(kMessage); it != std::rend(kMessage); ++it) {
    const std::u16string strAddress = NormaliseAddress(it->address);
    if (seen.Offer(strAddress) == SeenResult::New) {
      if (auto pRecord = MakeMessageRecord(strAddress, it->displayName, it->distListName)) {
        SplitNames(*pRecord);
        list.AddFront(std::move(pRecord));
      }
    }
  }
  return list;
}

// File lines are offered in file order; the list therefore runs from the last line to the first.
CRecipientList GatherFile(CSeenAddressSet& seen) {
  CRecipientList list;
  for (std::u16string_view line : kFileLines) {
    line = text::TrimWhiteSpace(line);
    if (text::FindFirst(line, u'@') == text::kNotFound) {
      continue;
    }
    const std::u16string strAddress = NormaliseAddress(line);
    if (seen.Offer(strAddress) == SeenResult::New) {
      if (auto pRecord = MakeTextEntryRecord(strAddress, kFileBaseName)) {
        list.AddFront(std::move(pRecord));
      }
    }
  }
  return list;
}

void PrintLine(std::u16string_view line) {
  const std::string strBytes = text::ToUtf8(line);
  std::fwrite(strBytes.data(), 1, strBytes.size(), stdout);
  std::fputc('\n', stdout);
}

void PrintInSendOrder(std::u16string_view title, CRecipientList list) {
  PrintLine(title);
  PrintLine(u"FullName\tFirstName\tLastName\tEmailAddress\tDistListName");
  while (auto pRecord = list.TakeFront()) {
    PrintLine(pRecord->FullName + u'\t' + pRecord->FirstName + u'\t' + pRecord->LastName + u'\t' +
              pRecord->EmailAddress + u'\t' + pRecord->DistListName);
  }
}

int RunDemo() {
  // Each gathering has its own set, sized as the product sizes it.
  auto pMessageSeen = CSeenAddressSet::Create(static_cast<std::uint32_t>(std::size(kMessage)));
  auto pFileSeen = CSeenAddressSet::Create(2000);
  if (pMessageSeen == nullptr || pFileSeen == nullptr) {
    PrintLine(u"Failed to alloc memory! There is not enough memory.");
    return 1;
  }
  PrintInSendOrder(u"Recipients of the message:", GatherMessage(*pMessageSeen));
  PrintLine(u"");
  PrintInSendOrder(u"Lines of recipients.txt:", GatherFile(*pFileSeen));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1 || (argc == 2 && std::string_view(argv[1]) == "demo")) {
    return RunDemo();
  }
  std::fputs("usage: solvane [demo]\n", stderr);
  return 2;
}
