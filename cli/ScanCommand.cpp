#include "cli/ScanCommand.h"

#include <iostream>
#include <sstream>
#include <string>

#include "cli/CommandOutput.h"
#include "cli/ProgressLine.h"
#include "cli/ScanArguments.h"
#include "cli/ScanChecks.h"
#include "cli/ScanClashes.h"
#include "cli/ScanFiles.h"
#include "cli/ScanOutput.h"

namespace quarvel {

int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ScanOptions options;
  if (const std::optional<int> status = ReadScanArguments(args, options, out, err)) return *status;

  std::vector<std::string> files;
  std::vector<std::string> errors;
  ScanFolders folders;
  folders.subfolders = options.verify.subfolders;
  if (!CollectScanFiles(options.paths, files, errors, &folders)) {
    for (const std::string& line : errors) ReportProblem(err, "scan", line);
    return 2;
  }
  for (const std::string& folder : folders.onlyBelow)
    ReportProblem(err, "scan",
                  "\"" + folder + "\" holds no object file, but its subfolders do: add --recursive to check them too");

  std::vector<CheckedFile> results;
  {
    ProgressLine progress(&err == &std::cerr);
    results = CheckScanFiles(
        files, options.verify, [&](size_t checked, size_t total) { progress.Update(checked, total); }, options.jobs);
  }
  WarnOfNameClashes(results, folders.trees);

  const ScanSummary summary = SummarizeScan(results);
  // The result is put together first and written in one piece: a stream over the
  // Windows C library writes each small piece by itself, a system call each.
  std::ostringstream text;
  switch (options.format) {
    case ScanFormat::Table: WriteScanTable(text, results, options.all, folders.trees); break;
    case ScanFormat::Tsv: WriteScanTsv(text, results, options.all); break;
    case ScanFormat::Json: WriteScanJson(text, results, options.all); break;
  }
  results = {};  // the rows' memory goes back before the text is written
  out.write(text.view().data(), std::streamsize(text.view().size()));
  if (options.format == ScanFormat::Tsv) err << ScanSummaryText(summary) << '\n';
  if (!OutputWritten(out, err, "scan", "the result")) return 2;
  return summary.ProblemsFound() ? 1 : 0;
}

}  // namespace quarvel
