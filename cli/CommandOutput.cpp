#include "cli/CommandOutput.h"

#include <string>

#include "cli/OutputText.h"

namespace quarvel {

void ReportProblem(std::ostream& err, std::string_view command, std::string_view text) {
  err << "quarvel-cli" << (command.empty() ? "" : " ") << command << ": " << VisibleText(text) << '\n';
}

bool WriteWhole(std::ostream& out, std::string_view text) {
  out << text;
  out.flush();
  return bool(out);
}

bool OutputWritten(std::ostream& out, std::ostream& err, std::string_view command, std::string_view what) {
  out.flush();
  if (out) return true;
  ReportProblem(err, command, "writing " + std::string(what) + " failed");
  return false;
}

}  // namespace quarvel
