#pragma once

// Runs the solvane program in a folder of its own, with a store and a data folder there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli/mime/eml_message.h"
#include "cli/mime/gobject_ref.h"
#include "temp_folder.h"

namespace solvane::cli::testing {

struct SRunResult {
  int nStatus;
  std::string strOut;
  std::string strErr;
};

class SolvaneRunTest : public ::testing::Test {
 protected:
  std::filesystem::path Store() const { return m_folder / "store"; }
  std::filesystem::path Data() const { return m_folder / "data"; }

  // The arguments after "send" or "preview"; send runs get the store and data folder.
  std::vector<std::string> SendArguments(const std::vector<std::string>& arguments) const {
    std::vector<std::string> arrAll{SOLVANE_EXE, "send"};
    arrAll.insert(arrAll.end(), arguments.begin(), arguments.end());
    for (const std::string& extra : {std::string("--store"), Store().string(), std::string("--data-dir"), Data().string()}) {
      arrAll.push_back(extra);
    }
    return arrAll;
  }

  std::unique_ptr<CChildProcess> Start(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment = {}) const {
    return std::make_unique<CChildProcess>(arguments, m_folder.Path(), environment, m_folder.Path());
  }

  SRunResult Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const {
    auto spChild = Start(arguments, environment);
    const int nStatus = spChild->Wait();
    return {nStatus, spChild->Stdout(), spChild->Stderr()};
  }

  SRunResult Send(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const {
    return Run(SendArguments(arguments), environment);
  }

  std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
    WriteFile(m_folder / name, bytes);
    return m_folder / name;
  }

  std::vector<std::string> StoreFiles(std::string_view folder) const { return FileNames(Store() / folder); }

  SEmlMessage ReadStored(std::string_view folder, std::size_t n) const {
    return ReadEml(ReadFile(Store() / folder / StoreFiles(folder).at(n)));
  }

  // The journals of the runs in the data folder, by name (the oldest first).
  std::vector<std::filesystem::path> Journals() const {
    std::vector<std::filesystem::path> arrJournals;
    for (const std::string& name : FileNames(Data())) {
      if (name.ends_with(".journal")) arrJournals.push_back(Data() / name);
    }
    return arrJournals;
  }

  void SetUp() override { StartGMime(); }
  CTempFolder m_folder;
};

// Lines of text, for tests that count them.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> arrLines;
  std::size_t nStart = 0;
  for (std::size_t nEnd; (nEnd = text.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1) {
    arrLines.push_back(text.substr(nStart, nEnd - nStart));
  }
  if (nStart < text.size()) arrLines.push_back(text.substr(nStart));
  return arrLines;
}

// ASCII text as a saved report holds it: UTF-16 little-endian.
inline std::string Utf16Le(std::string_view ascii) {
  std::string strBytes;
  for (char c : ascii) {
    strBytes += c;
    strBytes += '\0';
  }
  return strBytes;
}

inline bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace solvane::cli::testing
