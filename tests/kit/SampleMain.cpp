// quarvel-sample: writes the test kit's sample ObjData folder.
//   quarvel-sample DIR              write the folder into DIR (created when missing)
//   quarvel-sample --manifest [DIR] print what the check must report for each entry as
//                                   tab-separated text; also write the folder when DIR is given
#include <cstdio>
#include <exception>
#include <string>

#include "kit/SampleFolder.h"
#include "platform/Terminal.h"

namespace {

int Usage() {
  std::fputs("usage: quarvel-sample DIR\n       quarvel-sample --manifest [DIR]\n", stderr);
  return 2;
}

}  // namespace

using namespace quarvel;

int main(int argc, char** argv) {
  WriteStandardStreamsUnchanged();  // the manifest's lines end in "\n" on every system
  bool manifest = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--manifest") {
      manifest = true;
    } else if (arg.starts_with("-") || !folder.empty()) {
      return Usage();
    } else {
      folder = arg;
    }
  }
  if (folder.empty() && !manifest) return Usage();
  try {
    std::vector<SampleExpectation> expected;
    if (folder.empty()) {
      for (const SampleItem& item : BuildSampleFolder()) expected.push_back(item.expected);
    } else {
      expected = WriteSampleFolder(folder);
    }
    if (manifest) std::fputs(SampleManifest(expected).c_str(), stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarvel-sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
