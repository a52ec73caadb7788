#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "os/os.h"

namespace solvane::conformance {

// What an adapter of the os port is known to do otherwise than Windows; the suite expects each of these
// by name from the adapters that declare it, and Windows' behaviour from every other.
struct SOsDivergences {
  // Every open is granted as if it shared everything, so share modes never refuse an open, a copy, a
  // removal or a replacement.
  bool bNoShareModes = false;
  // Names that differ only in A-Z case are different files.
  bool bCaseSensitiveNames = false;
  // A folder missing on the way to a file or folder is kNotFound, not kPathNotFound.
  bool bMissingFolderIsNotFound = false;
  // A folder opens for reading like a file.
  bool bFoldersOpenForReading = false;
  // A copy reads its source beside a handle that writes it and shares only reading.
  bool bCopyReadsBesideAWriter = false;
};

// One test's adapter and an empty folder of its own, both gone when this object goes.
class IOsWorld {
 public:
  virtual ~IOsWorld() = default;
  virtual os::Os& Os() = 0;
  // The folder's text, ending with the adapter's separator.
  virtual std::u16string Folder() const = 0;
};

// An adapter under test: its name (the instantiation's), a factory of fresh worlds, and its divergences.
struct SOsAdapter {
  const char* name;
  std::unique_ptr<IOsWorld> (*make)();
  SOsDivergences divergences;
};

// The os port's files and folders, as every adapter must provide them. Instantiate it once per adapter:
//   INSTANTIATE_TEST_SUITE_P(Name, OsFilesConformanceTest, ::testing::Values(SOsAdapter{...}), AdapterName);
class OsFilesConformanceTest : public ::testing::TestWithParam<SOsAdapter> {
 protected:
  OsFilesConformanceTest();

  const SOsDivergences& Divergences() const { return GetParam().divergences; }
  os::Os& Os() { return m_spWorld->Os(); }
  // A path in the test's folder; each further part is one folder level down.
  std::u16string Path(std::u16string_view name) const;
  std::u16string Path(std::u16string_view folder, std::u16string_view name) const;
  std::u16string Folder() const { return m_spWorld->Folder(); }

  std::unique_ptr<os::File> Open(std::u16string_view name, os::FileAccess access, os::FileShareMode share,
                                 os::FileDisposition disposition, os::Status* status = nullptr);
  // Creates or replaces the file with this content.
  void Put(std::u16string_view name, const std::string& content);
  // The file's whole content, or "<missing>" when it cannot be opened for reading.
  std::string Content(std::u16string_view name);

  // The status Windows gives, or kOk from an adapter without share modes.
  os::Status Shared(os::Status windowsStatus) const;
  // kPathNotFound, or kNotFound from an adapter that does not tell a missing folder from a missing file.
  os::Status MissingFolder() const;

 private:
  std::unique_ptr<IOsWorld> m_spWorld;
};

std::string AdapterName(const ::testing::TestParamInfo<SOsAdapter>& info);
// Names the adapter in a failure's message.
void PrintTo(const SOsAdapter& adapter, std::ostream* out);

}  // namespace solvane::conformance
