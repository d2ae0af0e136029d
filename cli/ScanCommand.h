#pragma once
// quarvel-cli scan: a scan first checks every file and only then writes anything, in path
// order.
#include <ostream>
#include <string>
#include <vector>

namespace quarvel {

// Runs "scan" with the arguments that follow it: writes the result to `out`, problems to
// `err` (and, when `err` is the process's stderr and a terminal, a progress line). Exit
// status 0 when every file was listed and none has the status Error; 1 when problems were
// found (a listed file with the status Error, or a file not listed for any reason but
// --custom); 2 on a usage error, a PATH that cannot be read, or a result that cannot be
// written.
int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarvel
