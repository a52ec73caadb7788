#include "cli/data/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "cli/files/atomic_file.h"

namespace solvane::cli {
namespace {

constexpr std::size_t kReadSize = 1 << 20;

// Decoding gave up where the guess of UTF-8 was wrong: the file is read again as Windows-1252.
struct SNotUtf8 {};

// .xlsx and .ods are zip files; .xls is an OLE2 compound file.
bool IsWorkbook(std::string_view start) {
  return start.starts_with("PK\x03\x04") || start.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

// Closes the descriptor however ReadOnce ends, also when the sink throws.
struct SFileCloser {
  int fd;
  ~SFileCloser() { ::close(fd); }
};

SDataFileRead ReadOnce(const std::filesystem::path& file, EDataEncoding encoding, const CCsvReader::RowSink& sink,
                       std::string* pText) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CBadInput(SystemErrorText("cannot read the data file", file, errno));
  const SFileCloser closer{fd};
  CTextDecoder decoder(encoding);
  CCsvReader reader(sink);
  std::vector<std::byte> buffer(kReadSize);
  std::string strText;
  if (pText) {
    // Room for the text at once: decoded UTF-8 is mostly as long as the file, and growing a buffer of
    // the whole file would hold it twice for a moment.
    struct stat status {};
    pText->clear();
    if (::fstat(fd, &status) == 0) pText->reserve(static_cast<std::size_t>(status.st_size));
  }
  const auto feed = [&] {
    if (pText) pText->append(strText);
    reader.Feed(strText);
  };
  const auto stopped = [&] {
    feed();
    if (decoder.Stop() == CTextDecoder::EStop::kNul) throw CDataError(reader.Place(), "not a text file (it holds a NUL byte)");
    if (encoding == EDataEncoding::kAuto && !decoder.HadMark()) throw SNotUtf8{};
    throw CDataError(reader.Place(), "not valid " + std::string(DataEncodingName(decoder.Encoding())) + " text");
  };
  bool bFirst = true;
  for (;;) {
    const ssize_t nRead = ::read(fd, buffer.data(), buffer.size());
    if (nRead < 0 && errno == EINTR) continue;
    if (nRead < 0) throw CBadInput(SystemErrorText("cannot read the data file", file, errno));
    if (bFirst && IsWorkbook(std::string_view(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(nRead)))) {
      throw CWorkbookFile(file.string() + ": a spreadsheet workbook: save it as CSV (UTF-8)");
    }
    bFirst = false;
    strText.clear();
    if (nRead == 0) {
      if (!decoder.Finish(strText)) stopped();
      feed();
      reader.Finish();
      return {decoder.Encoding(), reader.Separator(), false};
    }
    if (!decoder.Feed(std::span<const std::byte>(buffer.data(), static_cast<std::size_t>(nRead)), strText)) stopped();
    feed();
  }
}

}  // namespace

std::string DataErrorText(const std::filesystem::path& file, const CDataError& error) {
  return file.string() + ", " + error.Where() + ": " + error.what();
}

SDataFileRead ReadDataFile(const std::filesystem::path& file, EDataEncoding encoding, const CCsvReader::RowSink& sink,
                           const std::function<void()>& restart, std::string* pText) {
  try {
    try {
      return ReadOnce(file, encoding, sink, pText);
    } catch (const SNotUtf8&) {
      restart();
      SDataFileRead read = ReadOnce(file, EDataEncoding::kWindows1252, sink, pText);
      read.bNotUtf8 = true;
      return read;
    }
  } catch (const CDataError& error) {
    throw CBadInput(DataErrorText(file, error));
  }
}

}  // namespace solvane::cli
