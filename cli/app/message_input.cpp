#include "cli/app/message_input.h"

#include <system_error>

#include "cli/store/atomic_file.h"
#include "text/utf8.h"

namespace solvane::cli {

std::u16string PathText(const std::filesystem::path& path) { return text::FromUtf8(path.string()); }

SEmlMessage ReadMessageInput(const SMessageArguments& input) {
  const std::string strWhere = input.message.string() + ": ";
  SEmlMessage message;
  try {
    message = ReadEml(ReadWholeFile(input.message));
  } catch (const CStoreError& error) {
    throw CBadInput(error.what());
  } catch (const CBadInput& error) {
    throw CBadInput(strWhere + error.what());
  }
  const bool bHasRecipients = !message.Mail.Recipients.empty();
  if (bHasRecipients && input.toFile) {
    throw CBadInput(strWhere + "the message has recipients; --to-file is for a message without any");
  }
  if (!bHasRecipients && !input.toFile) {
    throw CBadInput(strWhere + "the message has no recipients (To, Cc, Bcc); give an address file with --to-file");
  }
  if (input.toFile) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(*input.toFile, error)) {
      throw CBadInput(input.toFile->string() + ": no such address file");
    }
  }
  return message;
}

}  // namespace solvane::cli
