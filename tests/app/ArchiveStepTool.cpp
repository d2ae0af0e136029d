#include "ArchiveStepTool.h"

#include <cstdlib>
#include <string>

#include "app/ObjectCommands.h"
#include "app/UserPrompts.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"

using namespace quarvel;

namespace {

// Answers No to every question and shows nothing: the object is a custom one, which is
// archived without a question.
class SilentPrompts : public UserPrompts {
public:
  MessageAnswer ShowMessage(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
    return MessageAnswer::No;
  }
  void Beep() override {}
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

class IgnoredRows : public ObjectRowOwner {
public:
  void RemoveObjectRow(const ObjectEntry*) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return kArchiveStepToolUsage;
  const int dieAt = std::atoi(argv[3]);
  ObjectEntry entry{};
  if (VerifyObjectPath(argv[2], entry, VerifyOptions{}) != VerifyOutcome::Listed) return kArchiveStepToolUsage;
  SilentPrompts prompts;
  IgnoredRows rows;
  int step = 0;
  ArchiveObject(entry, argv[1], prompts, rows, [&](ArchiveStep, uint64_t) {
    if (step++ == dieAt) EndProcessAbruptly(kArchiveStepToolKilled);
    return true;
  });
  return kArchiveStepToolNotReached;
}
