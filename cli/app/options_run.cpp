/*
 * Carries out the options command: loads the saved options, lays the flags' choices over them,
 * saves if there was a change, and prints the result. Loading has to come before the choices, or
 * options that no flag names would fall back to their defaults. Printing comes after saving, so a
 * failed save never shows values that were not stored.
 */
#include "cli/app/options_run.h"

#include <cstdio>
#include <string>

#include "cli/app/data_folder.h"
#include "cli/errors/errors.h"
#include "cli/posix/posix_os.h"
#include "settings/options.h"
#include "settings/options_store.h"

namespace solvane::cli {
namespace {

std::string YesNo(bool b) { return b ? "yes" : "no"; }

// The five options, one a line, each with the flags that set it.
std::string OptionsText(const SOptions& options) {
  // Only a sourceAction of 1 prints "yes"; other values print "no".
  return "delete the sent copies from Sent Items: " + YesNo(options.DeletesSentCopies()) +
         "  (--delete-sent-copies, --keep-sent-copies)\n"
         "save the source message to Drafts: " + YesNo(options.sourceAction == 1) +
         "  (--save-source-to-drafts, --no-source-action)\n"
         "delay between two recipients: " +
         (options.DelaysSending() ? std::to_string(options.delaySeconds) + " s" : std::string("none")) +
         "  (--delay N)\n"
         "refuse a blank subject or content: " + YesNo(options.WarnsOnBlankContent()) +
         "  (--blank-warning, --no-blank-warning)\n"
         "ask on the mail program's own Send to several people: " + YesNo(options.PromptsOnSend()) +
         "  (--send-prompt, --no-send-prompt)\n";
}

}  // namespace

int RunOptions(const SOptionsArguments& args, CConsole& console) {
  try {
    CPosixOs os;
    const std::u16string strDataFolder = MakeDataFolder(DataFolderPath(args.dataFolder));
    SOptions options;
    LoadOptions(options, strDataFolder, os);
    const SOptionChoices& choices = args.choices;
    const bool bChange = choices.deleteSentCopies || choices.saveSourceToDrafts || choices.delaySeconds ||
                         choices.warnBlankContent || choices.promptOnSendButton;
    ApplyOptionChoices(options, choices);
    // SaveOptions runs only when bChange is true, so a call without flags just prints and leaves
    // the stored options alone. A result other than 0 means the save failed.
    if (bChange && SaveOptions(options, strDataFolder, os) != 0) {
      console.Line("solvane: error: cannot save the options in the data folder");
      return kExitBadInput;
    }
    const std::string strText = OptionsText(options);
    std::fwrite(strText.data(), 1, strText.size(), stdout);
    // Nothing is sent here; kExitAllSent serves as the plain success status.
    return kExitAllSent;
  } catch (const CBadInput& error) {
    console.Line(std::string("solvane: error: ") + error.what());
  }
  return kExitBadInput;
}

}  // namespace solvane::cli
