#pragma once

namespace solvane::cli {

// One-to-one sending in the embedded simulation: a compose message with macros goes to a distribution
// list and single addresses, one of them twice; the scripted user confirms the options and saves the
// report. Prints what each recipient received and the saved report. Returns the process's exit status.
int RunDemo();

}  // namespace solvane::cli
