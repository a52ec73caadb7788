#include "cli/app/journal_choice.h"

#include <unistd.h>

#include <iostream>
#include <string>

#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"
#include "cli/store/outbox_copies.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

SJournal ReadJournal(const fs::path& path) {
  try {
    return ParseJournal(ReadWholeFile(path));
  } catch (const CBadInput& error) {
    // ParseJournal sees only bytes and cannot name the file, so the path is added here.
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
  // Numbering starts at 2 and goes before the extension, as in
  // "offer.eml.20261224T223000Z-2.journal". FindUnfinishedJournal looks only at names ending in
  // ".journal", so that must stay last.
  for (int n = 2; fs::exists(path); ++n) path = dataFolder / (strStem + "-" + std::to_string(n) + ".journal");
  return path;
}

// 1161 as "1,161".
std::string Grouped(std::size_t n) {
  std::string strDigits = std::to_string(n);
  for (std::size_t nAt = strDigits.size(); nAt > 3; nAt -= 3) strDigits.insert(nAt - 3, ",");
  return strDigits;
}

// "2026-12-30" of a journal's start time "20261230T101500Z".
std::string Day(const std::string& strStarted) {
  if (strStarted.size() < 8) return strStarted;
  return strStarted.substr(0, 4) + "-" + strStarted.substr(4, 2) + "-" + strStarted.substr(6, 2);
}

// Settles the uncertain people of one journal by the Outbox the copies went into.
void Settle(const fs::path& path, SJournal& journal, const COutboxCopies& outbox,
            std::unordered_set<std::u16string>& setFound) {
  for (const std::u16string& address : journal.setUncertain) {
    if (!outbox.Holds(path, address)) continue;
    journal.setSucceeded.insert(address);
    setFound.insert(address);
  }
  journal.setUncertain.clear();
}

// What every earlier journal says, as one: a person reached by any of them is reached.
SJournal Merged(const std::vector<SEarlierJournal>& arrEarlier) {
  SJournal merged = arrEarlier.front().journal;
  for (std::size_t n = 1; n < arrEarlier.size(); ++n) {
    merged.setSucceeded.insert(arrEarlier[n].journal.setSucceeded.begin(), arrEarlier[n].journal.setSucceeded.end());
    merged.setUncertain.insert(arrEarlier[n].journal.setUncertain.begin(), arrEarlier[n].journal.setUncertain.end());
  }
  for (const std::u16string& address : merged.setSucceeded) merged.setUncertain.erase(address);
  return merged;
}

}  // namespace

SJournalChoice ChooseJournal(const SJournalRequest& request, std::span<const std::unique_ptr<SRecipientItem>> people,
                             CConsole& console) {
  std::unordered_set<std::u16string> setFound;
  const std::optional<COutboxCopies> outbox =
      request.outbox ? std::optional<COutboxCopies>(*request.outbox) : std::nullopt;
  if (request.resume) {
    SJournal journal = ReadJournal(*request.resume);
    if (journal.message.filename() != request.message.filename()) {
      throw CBadInput(request.resume->string() + " is the journal of " + journal.message.string() +
                      ", not of this message");
    }
    if (outbox) Settle(*request.resume, journal, *outbox, setFound);
    return {*request.resume, true, std::move(journal), std::move(setFound)};
  }
  const fs::path newPath = NewJournalPath(request.dataFolder, request.message, request.started);
  if (request.bSendAgain) return {newPath};
  std::vector<SEarlierJournal> arrEarlier = FindEarlierJournals(request.dataFolder, request.message, request.strDigest);
  if (arrEarlier.empty()) return {newPath};
  if (outbox) {
    for (SEarlierJournal& earlier : arrEarlier) Settle(earlier.path, earlier.journal, *outbox, setFound);
  }
  SJournal merged = Merged(arrEarlier);
  if (request.bOnlyFailed) return {newPath, false, std::move(merged), std::move(setFound)};

  std::size_t nReached = 0;
  std::size_t nOthers = 0;
  std::size_t nUncertain = 0;
  for (const std::unique_ptr<SRecipientItem>& pPerson : people) {
    if (merged.setSucceeded.contains(pPerson->EmailAddress)) {
      ++nReached;
    } else if (merged.setUncertain.contains(pPerson->EmailAddress)) {
      ++nUncertain;
    } else {
      ++nOthers;
    }
  }
  const fs::path& newest = arrEarlier.front().path;
  const std::string strWhen = " on " + Day(arrEarlier.front().journal.strStarted) + " (" + newest.string() + ")";
  const std::string strEarlier =
      nReached == 0 ? "an earlier run of this message to these people did not finish" + strWhen
                    : (nReached == 1 ? "1 person already got" : Grouped(nReached) + " people already got") +
                          " this message" + strWhen;
  // Everyone has their copy: there is nothing to ask.
  if (nOthers == 0 && nUncertain == 0) {
    throw CBadInput(strEarlier + ", and nobody is left to send to; --send-again sends to everyone once more");
  }
  if (::isatty(STDIN_FILENO) != 1) {
    throw CBadInput(strEarlier + "; give --resume " + newest.string() + " to send only to the other " +
                    Grouped(nOthers) + ", or --send-again to send to everyone once more");
  }
  console.Line("solvane: " + strEarlier + ". Send only to the other " + Grouped(nOthers) + "? [Y/n] ");
  std::string strAnswer;
  if (std::getline(std::cin, strAnswer) && (strAnswer == "n" || strAnswer == "N" || strAnswer == "no")) {
    throw CBadInput("nothing sent; give --send-again to send to everyone once more");
  }
  return {newest, true, std::move(merged), std::move(setFound)};
}

}  // namespace solvane::cli
