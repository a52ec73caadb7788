#include "settings/options_store.h"

#include <cstddef>
#include <span>

#include "settings/data_files.h"
#include "settings/options_format.h"

namespace solvane {
namespace {

constexpr int kOk = 0;
constexpr int kFileFailed = -1;
constexpr int kWrongSignature = -2;

// Creates (or empties) the file and writes all of `bytes`; the file is closed on return.
bool WriteNewFile(os::Os& os, const std::u16string& path, std::span<const std::uint8_t> bytes) {
  const std::unique_ptr<os::File> pFile = os.OpenFile(
      path, os::FileAccess::kWrite, os::FileShare::kNone, os::FileDisposition::kCreateAlways);
  if (!pFile) return false;
  std::size_t nWritten = 0;
  return os::IsOk(pFile->Write(std::as_bytes(bytes), nWritten)) && nWritten == bytes.size();
}

}  // namespace

int LoadOptions(SOptions& options, const std::u16string& dataFolder, os::Os& os) {
  const std::unique_ptr<os::File> pFile =
      os.OpenFile(dataFolder + std::u16string(kOptionsFileName), os::FileAccess::kRead,
                  os::FileShare::kRead | os::FileShare::kWrite, os::FileDisposition::kOpenExisting);
  if (!pFile) return kFileFailed;

  // One read takes the whole file: the port returns fewer bytes only at the end of the file.
  OptionsBytes bytes{};
  std::size_t nRead = 0;
  if (!os::IsOk(pFile->Read(std::as_writable_bytes(std::span(bytes)), nRead))) return kFileFailed;
  return DecodeOptions(std::span(bytes).first(nRead), options) ? kOk : kWrongSignature;
}

int SaveOptions(const SOptions& options, const std::u16string& dataFolder, os::Os& os) {
  const std::u16string strTarget = dataFolder + std::u16string(kOptionsFileName);
  const std::u16string strTemp = dataFolder + std::u16string(kOptionsTempFileName);
  if (!WriteNewFile(os, strTemp, EncodeOptions(options))) {
    os.RemoveFile(strTemp);
    return kFileFailed;
  }
  if (!os::IsOk(os.ReplaceFile(strTemp, strTarget))) {
    os.RemoveFile(strTemp);
    return kFileFailed;
  }
  return kOk;
}

}  // namespace solvane
