#pragma once
// What quarvel-cli's commands write besides their results: each problem one line on the
// error stream, with its control characters shown (VisibleText), and the test that the
// results reached their stream whole.
#include <ostream>
#include <string_view>

namespace quarvel {

// "quarvel-cli COMMAND: TEXT" ("quarvel-cli: TEXT" for the program itself, an empty
// `command`), TEXT as VisibleText shows it.
void ReportProblem(std::ostream& err, std::string_view command, std::string_view text);

// Writes `text` to `out` and flushes it; true when it got there.
bool WriteWhole(std::ostream& out, std::string_view text);

// Flushes `out`; true when all that was written to it got there, else false after
// "writing WHAT failed" as COMMAND's problem on `err`.
bool OutputWritten(std::ostream& out, std::ostream& err, std::string_view command, std::string_view what);

}  // namespace quarvel
