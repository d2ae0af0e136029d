#include "ArchiveStepTool.h"

#include <cstdlib>
#include <string>

#include "kit/TestSystem.h"
#include "objfile/Verify.h"
#include "ops/Archive.h"

namespace {

// Answers No to every question and shows nothing: the object is a custom one, which is
// archived without a question.
class SilentPrompts : public OpsPrompts {
public:
  bool AskYesNo(const char*, const char*) override { return false; }
  void ShowMessage(const char*, const char*, PromptIcon) override {}
};

class IgnoredRows : public OpsObjectRows {
public:
  void RemoveObjectRow(const ObjectEntry*) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return kArchiveStepToolUsage;
  const int dieAt = std::atoi(argv[3]);
  ObjectEntry entry{};
  if (!VerifyObjectPath(argv[2], entry, VerifyOptions{})) return kArchiveStepToolUsage;
  SilentPrompts prompts;
  IgnoredRows rows;
  int step = 0;
  ArchiveObject(entry, argv[1], prompts, rows, [&](ArchiveStep, uint64_t) {
    if (step++ == dieAt) EndProcessAbruptly(kArchiveStepToolKilled);
    return true;
  });
  return kArchiveStepToolNotReached;
}
