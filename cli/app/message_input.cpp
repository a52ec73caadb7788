/*
 * Reads a command's message and checks that its recipients have exactly one kind of source: its
 * own headers, or files named by flags. Read errors, parse errors and mismatches leave as
 * CBadInput, so callers handle one error type. The address, data and do-not-send files are only
 * looked up here, not read.
 */
#include "cli/app/message_input.h"

#include <system_error>

#include "cli/files/atomic_file.h"
#include "text/utf8.h"

namespace solvane::cli {

std::u16string PathText(const std::filesystem::path& path) { return text::FromUtf8(path.string()); }

SEmlMessage ReadMessageInput(const SMessageArguments& input) {
  const std::string strWhere = input.message.string() + ": ";
  SEmlMessage message;
  try {
    message = ReadEml(ReadWholeFile(input.message));
  } catch (const CStoreError& error) {
    // This text goes out without strWhere in front, unlike that of a parse error below.
    throw CBadInput(error.what());
  } catch (const CBadInput& error) {
    throw CBadInput(strWhere + error.what());
  }
  const bool bHasRecipients = !message.Mail.Recipients.empty();
  const char* pszSource = input.toFile ? "--to-file" : input.data ? "--data" : nullptr;
  if (bHasRecipients && pszSource) {
    throw CBadInput(strWhere + "the message has recipients; " + pszSource + " is for a message without any");
  }
  if (!bHasRecipients && !pszSource) {
    throw CBadInput(strWhere +
                    "the message has no recipients (To, Cc, Bcc); give an address file with --to-file or a data "
                    "file with --data");
  }
  std::error_code error;
  // With the error_code overload a failed lookup returns false and is refused like a missing file,
  // instead of throwing a filesystem_error that the callers' CBadInput handlers would miss. A
  // folder is refused too.
  if (input.toFile && !std::filesystem::is_regular_file(*input.toFile, error)) {
    throw CBadInput(input.toFile->string() + ": no such address file");
  }
  if (input.data && !std::filesystem::is_regular_file(input.data->file, error)) {
    throw CBadInput(input.data->file.string() + ": no such data file");
  }
  if (input.data && input.data->exclude && !std::filesystem::is_regular_file(*input.data->exclude, error)) {
    throw CBadInput(input.data->exclude->string() + ": no such do-not-send list");
  }
  return message;
}

}  // namespace solvane::cli
