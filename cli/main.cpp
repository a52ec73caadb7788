// The solvane terminal front end. For now it has one command, "demo": a one-to-one send in the
// embedded simulation.

#include <cstdio>
#include <string_view>

#include "cli/demo.h"

int main(int argc, char** argv) {
  if (argc == 1 || (argc == 2 && std::string_view(argv[1]) == "demo")) {
    return solvane::cli::RunDemo();
  }
  std::fputs("usage: solvane [demo]\n", stderr);
  return 2;
}
