/*
 * Builds a recipient's record from either source, a message or a text file, with texts derived by
 * the name rules. Both builders pass a filling lambda to one helper, which takes an empty record
 * from the allocator and turns a lack of memory into null. The caller therefore owns a completely
 * filled record or gets none.
 */
#include "sending/recipient_records.h"

#include <new>
#include <string>
#include <utility>

#include "sending/recipient_names.h"

namespace solvane {
namespace {

// Runs fill on a freshly allocated record; null when the record or any of its texts cannot be allocated.
template <typename Fill>
std::unique_ptr<SRecipientItem> BuildRecord(const RecipientAllocator& allocate, Fill&& fill) noexcept {
  // Only bad_alloc is handled; as the function is noexcept, another exception, such as that of
  // calling an empty allocator, ends the program.
  try {
    std::unique_ptr<SRecipientItem> pRecord = allocate();
    if (pRecord != nullptr) {
      std::forward<Fill>(fill)(*pRecord);
    }
    return pRecord;
  } catch (const std::bad_alloc&) {
    // The half-filled record was already freed when the exception left the try block.
    return nullptr;
  }
}

}  // namespace

std::unique_ptr<SRecipientItem> NewRecipientItem() noexcept {
  return std::unique_ptr<SRecipientItem>(new (std::nothrow) SRecipientItem());
}

std::unique_ptr<SRecipientItem> MakeMessageRecord(std::u16string_view emailAddress,
                                                  std::u16string_view rawDisplayName,
                                                  std::u16string_view distListName,
                                                  const RecipientAllocator& allocate) {
  return BuildRecord(allocate, [&](SRecipientItem& record) {
    record.EmailAddress = emailAddress;
    record.FullName = DisplayFullName(rawDisplayName, emailAddress);
    record.DistListName = distListName;
  });
}

std::unique_ptr<SRecipientItem> MakeTextEntryRecord(std::u16string_view emailAddress,
                                                    std::u16string_view distListName,
                                                    const RecipientAllocator& allocate) {
  return BuildRecord(allocate, [&](SRecipientItem& record) {
    // The names are owned strings made for this record alone, so they can be moved instead of
    // copied.
    STextEntryNames names = TextEntryNames(emailAddress);
    record.FullName = std::move(names.FullName);
    record.FirstName = std::move(names.FirstName);
    record.LastName = std::move(names.LastName);
    record.EmailAddress = emailAddress;
    record.DistListName = distListName;
  });
}

}  // namespace solvane
