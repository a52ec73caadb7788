#pragma once

#include <cstddef>

#include "cli/app/arguments.h"
#include "cli/app/run_input.h"
#include "cli/terminal/run_plan.h"

namespace solvane::cli {

// The plan of a send run whose records are the ones it sends to, nPeople of them before an earlier
// run's were left out.
SRunPlan SendPlan(const SSendArguments& args, const SRunInput& run, std::size_t nPeople);

}  // namespace solvane::cli
