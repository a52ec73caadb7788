/*
 * Refuses a send run whose outputs would fall on its inputs or on each other. Each path is paired
 * with an identity taken from the file system, and CheckOutputs compares every output with all
 * inputs and with the other outputs before it looks inside an existing report file. The run's
 * records must already be made, since the attachments are read from them. Nothing is written here;
 * a conflict ends in CBadInput.
 */
#include "cli/app/output_check.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "cli/app/failed_rows.h"
#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

// A file as the file system knows it: its device and inode when it exists, else where it would be.
struct SFileId {
  // Hard links and different spellings of one file share this pair, which a comparison of paths
  // would miss.
  std::optional<std::pair<dev_t, ino_t>> node;
  fs::path where;

  bool operator==(const SFileId& other) const {
    // If either file exists, only the nodes count: an existing and a missing file differ because
    // one side is empty. Paths decide only when neither has a node.
    return node || other.node ? node == other.node : where == other.where;
  }
};

SFileId IdOf(const fs::path& path) {
  struct stat status {};
  // stat follows symbolic links, so a link and its target get the same identity. When stat fails
  // for whatever reason, the path is used instead.
  if (::stat(path.c_str(), &status) == 0) return {std::pair(status.st_dev, status.st_ino), {}};
  std::error_code error;
  // Made absolute first, because weakly_canonical can leave a path relative when no leading part
  // of it exists. In /home/a, "store" and "/home/a/store" then compare equal.
  fs::path where = fs::weakly_canonical(fs::absolute(path), error).lexically_normal();
  if (!where.has_filename()) where = where.parent_path();  // "store/" and "store" are one folder
  return {std::nullopt, std::move(where)};
}

// A file the run reads or writes, with what it is to the run.
struct SRunFile {
  std::string strWhat;  // "the data file", "an attachment of line 3 of people.csv"
  fs::path path;
  SFileId id;
};

std::vector<SRunFile> Inputs(const SSendArguments& args, const SRunInput& run) {
  std::vector<SRunFile> arrInputs;
  const auto add = [&](std::string strWhat, const fs::path& path) {
    arrInputs.push_back({std::move(strWhat), path, IdOf(path)});
  };
  const SMessageArguments& input = args.input;
  add("the message", input.message);
  if (input.toFile) add("the address file (--to-file)", *input.toFile);
  if (input.data) add("the data file (--data)", input.data->file);
  if (input.data && input.data->exclude) add("the do-not-send list (--exclude)", *input.data->exclude);
  if (args.onlyFailed) add("the report of --only-failed", *args.onlyFailed);
  if (args.resume) add("the journal of --resume", *args.resume);
  if (args.smtp && !args.smtp->CaFile.empty()) add("the certificates of --smtp-ca", args.smtp->CaFile);
  // People often share a file (the terms of business): each is looked at once.
  std::unordered_set<std::u16string> setSeen;
  const std::string strData = input.data ? input.data->file.string() : std::string();
  for (const auto& pRecord : run.arrRecords) {
    for (const std::u16string& strFile : pRecord->Attachments) {
      // Seen files are keyed by their text, so the label names the first line that lists the file.
      // Two spellings of one file are merely looked at twice.
      if (!setSeen.insert(strFile).second) continue;
      add("an attachment of line " + std::to_string(pRecord->Line) + " of " + strData, fs::path(strFile));
    }
  }
  return arrInputs;
}

void Refuse(const SRunFile& output, const SRunFile& other, std::string_view need) {
  // The other path is named only when it is spelled differently: "--report a.txt is the message;
  // ..." but "--report ./a.txt is the message a.txt; ...".
  const std::string strOther = other.path == output.path ? "" : " " + other.path.string();
  throw CBadInput(output.strWhat + " " + output.path.string() + " is " + other.strWhat + strOther + "; " +
                  std::string(need));
}

// An existing report file holds what an earlier run saved and nothing else.
void CheckReplaceable(const SRunFile& report) {
  if (!report.id.node) return;
  std::error_code error;
  if (fs::is_directory(report.path, error)) {
    throw CBadInput("--report " + report.path.string() + " is a folder; the report needs a file of its own");
  }
  std::string strBytes;
  try {
    strBytes = ReadWholeFile(report.path);
  } catch (const CStoreError& readError) {
    throw CBadInput(readError.what());
  }
  if (!IsSendReport(strBytes)) {
    throw CBadInput("--report " + report.path.string() +
                    " exists and is not a report solvane saved; it is left as it is (give another file, or "
                    "remove it)");
  }
}

}  // namespace

void CheckOutputs(const SSendArguments& args, const SRunInput& run, const fs::path& dataFolder) {
  std::vector<SRunFile> arrOutputs;
  // The report must go in first when there is one, as the last check takes it with front().
  if (args.report) arrOutputs.push_back({"--report", *args.report, IdOf(*args.report)});
  arrOutputs.push_back({"--store", args.store, IdOf(args.store)});
  arrOutputs.push_back({args.dataFolder ? "--data-dir" : "the data folder", dataFolder, IdOf(dataFolder)});
  const std::vector<SRunFile> arrInputs = Inputs(args, run);
  for (auto itOutput = arrOutputs.begin(); itOutput != arrOutputs.end(); ++itOutput) {
    for (const SRunFile& input : arrInputs) {
      if (itOutput->id == input.id) Refuse(*itOutput, input, "a run never writes over what it reads");
    }
    // Starting at the next output compares each pair once: report with store, report with data
    // folder, store with data folder.
    for (auto itOther = itOutput + 1; itOther != arrOutputs.end(); ++itOther) {
      // The id stays empty because Refuse uses only the label and the path. Equal spellings give
      // "--report out is the same as --store; each needs its own".
      if (itOutput->id == itOther->id) Refuse(*itOutput, {"the same as " + itOther->strWhat, itOther->path, {}}, "each needs its own");
    }
  }
  // This check alone would not do: the file of --only-failed can itself be a saved report and
  // would pass as replaceable, so the comparison with the inputs has to stop it first.
  if (args.report) CheckReplaceable(arrOutputs.front());
}

}  // namespace solvane::cli
