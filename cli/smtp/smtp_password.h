#pragma once

#include <string>

#include "cli/smtp/smtp_transport.h"

namespace solvane::cli {

// The settings with their password, for a login (--smtp-user): the output of the password command when
// there is one, else SOLVANE_SMTP_PASSWORD, else what the person types at the terminal, without echo.
// Throws CBadInput, in one line that never holds the password, when there is none of these, when the
// command fails or prints nothing, and when the password is empty: an empty password is never sent.
SSmtpSettings WithPassword(SSmtpSettings settings);

}  // namespace solvane::cli
