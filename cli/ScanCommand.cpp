#include "cli/ScanCommand.h"

#include <iostream>

#include "cli/ProgressLine.h"
#include "cli/ScanArguments.h"
#include "cli/ScanChecks.h"
#include "cli/ScanFiles.h"
#include "cli/ScanOutput.h"

namespace quarvel {

int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ScanOptions options;
  std::string error;
  if (!ParseScanArguments(args, options, error)) {
    err << "quarvel-cli scan: " << error << "\n(quarvel-cli scan --help shows the usage)\n";
    return 2;
  }
  if (options.help) {
    out << ScanUsage();
    out.flush();
    return out ? 0 : 2;
  }

  std::vector<std::string> files;
  std::vector<std::string> errors;
  if (!CollectScanFiles(options.paths, files, errors)) {
    for (const std::string& line : errors) err << "quarvel-cli scan: " << line << '\n';
    return 2;
  }

  std::vector<CheckedFile> results;
  {
    ProgressLine progress(&err == &std::cerr);
    results = CheckScanFiles(
        files, options.verify, [&](size_t checked, size_t total) { progress.Update(checked, total); }, options.jobs);
  }

  const ScanSummary summary = SummarizeScan(results);
  switch (options.format) {
    case ScanFormat::Table: WriteScanTable(out, results, options.all); break;
    case ScanFormat::Tsv:
      WriteScanTsv(out, results, options.all);
      err << ScanSummaryText(summary) << '\n';
      break;
    case ScanFormat::Json: WriteScanJson(out, results, options.all); break;
  }
  out.flush();
  if (!out) {
    err << "quarvel-cli scan: writing the result failed\n";
    return 2;
  }
  return summary.ProblemsFound() ? 1 : 0;
}

}  // namespace quarvel
