#pragma once

// The header fields a copy writes anew: Subject, To, Cc and Bcc, Date and Message-ID, each folded to
// lines of at most 78 characters where it can be, and text outside printable ASCII as RFC 2047 Q words
// of UTF-8 of at most 75 characters.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "sim/outlook/snapshots.h"

namespace solvane::cli {

inline constexpr std::size_t kMaxEncodedWord = 75;

// The text as Q-encoded words of UTF-8, each at most kMaxEncodedWord characters long (the first at most
// `nFirstWord`, for a line that holds more) and holding whole characters only, one blank between words.
// Q rather than base64: GMime joins neighbouring base64 words before decoding them, and a padded one
// ends the text.
std::string EncodedWords(std::string_view utf8, std::size_t nFirstWord = kMaxEncodedWord);

// "Subject: ..." with its CR LF; nothing for an empty subject.
void AppendSubjectField(std::string& strOut, std::u16string_view subject);

// "To: ...", "Cc: ..." or "Bcc: ..." (`name`) with the recipients of that type: people as mailboxes,
// distribution lists as groups. Nothing when there are none. Throws CStoreError for an address that is
// not one plain address, which written into a header could name other people.
void AppendAddressField(std::string& strOut, std::string_view name, std::int32_t nType,
                        const std::vector<sim::SRecipientInfo>& recipients);

// "To: ..." naming one person: "Ann Lee <ann.lee@example.com>", the name quoted when it holds specials
// and as encoded words when it is not ASCII, as GMime writes a mailbox; the address alone when the name
// is empty or only repeats it. Throws CStoreError for an address that is not one plain address.
void AppendToField(std::string& strOut, std::u16string_view name, std::u16string_view address);

// "Date: ..." in the local time zone.
void AppendDateField(std::string& strOut, std::chrono::system_clock::time_point when);

// Whether the text is one RFC 5322 address: text on both sides of an "@", and none of the blanks,
// controls or separators that a header uses between addresses.
bool IsPlainAddress(std::string_view address);

}  // namespace solvane::cli
