#include "kit/SampleFolder.h"

#include <stdexcept>

// Stand-in until the sample objects land: every call reports that there is no folder yet.
std::vector<SampleItem> BuildSampleFolder() {
  throw std::runtime_error("the sample folder is not built yet");
}
std::vector<SampleExpectation> WriteSampleFolder(const std::filesystem::path&) {
  throw std::runtime_error("the sample folder is not built yet");
}
std::string SampleManifest(const std::vector<SampleExpectation>&) { return {}; }
