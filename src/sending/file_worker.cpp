#include "sending/file_worker.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

#include "os/os.h"
#include "sending/address_line_reader.h"
#include "sending/recipient_names.h"
#include "sending/recipient_records.h"
#include "sending/seen_address_set.h"
#include "text/search.h"
#include "text/whitespace.h"

namespace solvane {

std::u16string AddressFileBaseName(std::u16string_view path, char16_t separator) {
  if (path.size() < 4) return {};
  std::u16string_view base = path.substr(0, path.size() - 4);
  const std::size_t last = text::FindLast(base, separator);
  if (last != text::kNotFound) base = base.substr(last + 1);
  return std::u16string(base);
}

namespace {

constexpr std::uint32_t kFileBuckets = 2000;
constexpr std::size_t kReadSize = 64 * 1024;
constexpr std::u16string_view kCannotOpen = u"Failed to open the TXT file!";

// Turns the entries of the file's lines into records in the job.
class CAddressFileGathering {
 public:
  CAddressFileGathering(SGatherJob& job, CSeenAddressSet& seen, std::u16string baseName)
      : m_job(job), m_seen(seen), m_strBaseName(std::move(baseName)) {}

  void OnLine(std::u16string_view line) {
    if (m_job.Stopped()) return;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = line.find_first_of(u";,", start);
      OnEntry(text::TrimWhiteSpace(line.substr(start, end - start)));
      if (end == std::u16string_view::npos) return;
      start = end + 1;
    }
  }

 private:
  void OnEntry(std::u16string_view entry) {
    if (entry.empty() || text::FindFirst(entry, u'@') == text::kNotFound) return;
    try {
      const std::u16string address = NormaliseAddress(entry);
      if (m_seen.Offer(address) == SeenResult::Duplicate) return;
      if (auto pRecord = MakeTextEntryRecord(address, m_strBaseName)) m_job.m_records.AddFront(std::move(pRecord));
    } catch (const std::bad_alloc&) {
      // Short of memory for this one entry: it is skipped and the gathering goes on.
    }
  }

  SGatherJob& m_job;
  CSeenAddressSet& m_seen;
  std::u16string m_strBaseName;
};

// The progress bar takes 32-bit positions: larger files are counted in units of 2^shift bytes.
int ProgressShift(std::uint64_t length) {
  int shift = 0;
  while ((length >> shift) > static_cast<std::uint64_t>(INT_MAX)) ++shift;
  return shift;
}

// Empty when the work completed or was stopped; otherwise the message of the failure.
std::u16string_view GatherFile(std::u16string_view path, os::Os& os, SGatherJob& job) {
  if (path.empty()) return u"Please select a TXT file contains email addresses.";
  job.PostRange(0, 100);
  job.PostPosition(0);

  std::unique_ptr<os::File> file =
      os.OpenFile(path, os::FileAccess::kRead, os::FileShare::kNone, os::FileDisposition::kOpenExisting);
  if (!file) return kCannotOpen;
  std::uint64_t length = 0;
  if (!os::IsOk(file->Size(length))) return kCannotOpen;
  if (length == 0) return u"There is not any email addresses in the TXT file!";
  // The set's entries only grow until the set goes at once, so they are carved from large blocks.
  std::pmr::monotonic_buffer_resource seenMemory;
  std::unique_ptr<CSeenAddressSet> seen = CSeenAddressSet::Create(kFileBuckets, &seenMemory);
  if (!seen) return kNoMemoryMessage;

  const int shift = ProgressShift(length);
  job.PostRange(0, static_cast<int>(length >> shift));
  job.PostPosition(0);

  CAddressFileGathering gathering(job, *seen, AddressFileBaseName(path, os.Separator()));
  CAddressLineReader reader([&gathering](std::u16string_view line) { gathering.OnLine(line); });
  std::vector<std::byte> buffer(kReadSize);
  std::uint64_t position = 0;
  while (position < length) {
    if (job.Stopped()) return {};
    job.PostPosition(static_cast<int>(position >> shift));
    std::size_t read = 0;
    // A list cut short by a failing device would silently miss addresses: the file counts as unreadable.
    if (!os::IsOk(file->Read(buffer, read))) return kCannotOpen;
    if (read == 0) break;
    position += read;
    reader.Feed(std::span<const std::byte>(buffer.data(), read));
  }
  reader.Finish();
  file.reset();
  job.PostPosition(static_cast<int>(length >> shift));
  return {};
}

}  // namespace

void RunFileWorker(std::u16string_view path, os::Os& os, ui::Ui& ui, SGatherJob& job) {
  job.Run(ui, [&] { return GatherFile(path, os, job); });
}

std::function<void()> CAddressFileSource::MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) {
  return [spJob = std::move(spJob), path = m_strPath, &os = m_os, &ui] { RunFileWorker(path, os, ui, *spJob); };
}

}  // namespace solvane
