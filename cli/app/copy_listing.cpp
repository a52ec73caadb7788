#include "cli/app/copy_listing.h"

#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {

std::string CopyListing(const SCopyView& view) {
  std::string strOut = "Subject: " + text::ToUtf8(view.strSubject) + "\n\n";
  strOut += text::ToUtf8(text::TrimWhiteSpaceEnd(view.strText)) + "\n\n";
  for (const SCopyAttachment& attachment : view.arrAttachments) {
    strOut += "Attachment: " + text::ToUtf8(attachment.strName) + " (" + std::to_string(attachment.nSize) + " bytes)\n";
  }
  if (!view.arrAttachments.empty()) strOut += "\n";
  return strOut;
}

}  // namespace solvane::cli
