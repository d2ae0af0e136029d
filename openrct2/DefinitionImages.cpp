/*
 * Appends to one image table in a fixed order: the "images" list, then an empty entry for each
 * palette a water object has. A fault raised by the list ends the work there, before the palettes
 * and the fallback list are looked at.
 */
#include "openrct2/DefinitionImages.h"

namespace quarvel {

namespace {

constexpr uint32_t kFootpathLegacy = 5, kWater = 9;

const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
  // Static, so the returned reference stays valid and lookups can be nested: without "properties",
  // the search for "palettes" runs on this null and yields null again.
  static const nlohmann::json kNull;
  if (!object.is_object()) return kNull;
  auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

}  // namespace

void AddDefinitionImages(const nlohmann::json& root, uint32_t type, ObjectImages& images, Findings& findings,
                         const ObjectMembers* fallbackMembers) {
  if (type == kFootpathLegacy) return;  // its reader reads nothing
  images.Add(ReadImageList(Member(root, "images")), findings);
  if (findings.Stopped()) return;
  if (type == kWater) {
    const nlohmann::json& palettes = Member(Member(root, "properties"), "palettes");
    int64_t present = 0;
    for (const char* name : {"general", "waves-0", "waves-1", "waves-2", "sparkles-0", "sparkles-1", "sparkles-2"})
      present += Member(palettes, name).is_object() ? 1 : 0;
    images.AddEmpty(present);
  }
  if (fallbackMembers != nullptr && root.contains("noCsgImages")) {
    ObjectImages fallback(*fallbackMembers, {}, false);
    fallback.Add(ReadImageList(root["noCsgImages"]), findings);
    fallback.Report(findings);
  }
}

}  // namespace quarvel
