#pragma once

namespace orvendal {

// orvendal-cli: parses the settings and the subcommand and runs it; gives the exit status.
int ejecutarCli(int argc, char** argv);

}  // namespace orvendal
