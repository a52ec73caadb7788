#include "cli/app/journal_choice.h"

#include <unistd.h>

#include <iostream>
#include <string>

#include "cli/app/run_journal.h"
#include "cli/files/atomic_file.h"
#include "cli/errors/errors.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

SJournal ReadJournal(const fs::path& path) {
  try {
    return ParseJournal(ReadWholeFile(path));
  } catch (const CBadInput& error) {
    throw CBadInput(path.string() + ": " + error.what());
  } catch (const CStoreError& error) {
    throw CBadInput(error.what());
  }
}

// A name in the data folder no other journal has: two runs can start within one second.
fs::path NewJournalPath(const fs::path& dataFolder, const fs::path& message,
                        std::chrono::system_clock::time_point started) {
  const std::string strName = JournalFileName(message, started);
  fs::path path = dataFolder / strName;
  const std::string strStem = strName.substr(0, strName.size() - std::string_view(".journal").size());
  for (int n = 2; fs::exists(path); ++n) path = dataFolder / (strStem + "-" + std::to_string(n) + ".journal");
  return path;
}

bool AskToResume(const fs::path& path, const SJournal& journal, CConsole& console) {
  if (::isatty(STDIN_FILENO) != 1) {
    throw CBadInput(path.string() + " is the journal of an unfinished run of this message; give --resume " +
                    path.string() + " to send only to the people it has not reached, or remove it to send to everyone");
  }
  console.Line("solvane: " + path.string() + " is the journal of an unfinished run of this message (" +
               std::to_string(journal.setSucceeded.size()) + " succeeded, " +
               std::to_string(journal.setUncertain.size()) + " uncertain).");
  console.Line("Resume it, sending only to the people it has not reached? [Y/n] ");
  std::string strAnswer;
  if (!std::getline(std::cin, strAnswer)) return true;
  return strAnswer != "n" && strAnswer != "N" && strAnswer != "no";
}

}  // namespace

SJournalChoice ChooseJournal(const std::optional<fs::path>& resume, const fs::path& dataFolder, const fs::path& message,
                             std::chrono::system_clock::time_point started, CConsole& console) {
  if (resume) {
    SJournal journal = ReadJournal(*resume);
    if (journal.message.filename() != message.filename()) {
      throw CBadInput(resume->string() + " is the journal of " + journal.message.string() + ", not of this message");
    }
    return {*resume, std::move(journal)};
  }
  const fs::path newPath = NewJournalPath(dataFolder, message, started);
  if (const std::optional<fs::path> unfinished = FindUnfinishedJournal(dataFolder, message)) {
    SJournal journal = ReadJournal(*unfinished);
    if (AskToResume(*unfinished, journal, console)) return {*unfinished, std::move(journal)};
    std::string strError;
    CRunJournal(*unfinished, "", [&](const std::string& text) { strError = text; })
        .Finish(u"not resumed: a new run began in " + newPath.filename().u16string());
    if (!strError.empty()) throw CBadInput(strError);
  }
  return {newPath, std::nullopt};
}

}  // namespace solvane::cli
