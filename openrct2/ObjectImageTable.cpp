/*
 * Builds a viewer's image table from an object file. The path version reads the bytes and finds
 * the format and folder, then hands them to the version over bytes, which reads the definition,
 * feeds its image lists to an ObjectImages in build mode and takes the finished table from it.
 * Each failure returns early with only the problem text set.
 */
#include "openrct2/ObjectImageTable.h"

#include "objfile/Verify.h"
#include "openrct2/DefinitionImages.h"
#include "openrct2/ObjectDefinition.h"
#include "openrct2/OpenRct2Object.h"
#include "platform/FolderSearch.h"

namespace quarvel {

ImageTableResult BuildOpenRct2ImageTable(std::span<const uint8_t> bytes, int32_t format, const std::string& folder,
                                         const std::vector<std::string>& datFolders) {
  ImageTableResult result;
  Findings findings;
  ObjectDefinition definition;
  std::string notAnObject;
  if (!ReadObjectDefinition(bytes, format, folder, definition, findings, notAnObject)) {
    result.problem = notAnObject.empty() ? findings.FaultText() : notAnObject;
    return result;
  }
  // ObjectImages keeps a reference to the definition's members, so the definition must outlive it.
  ObjectImages images(*definition.members, datFolders, true);
  AddDefinitionImages(definition.root, uint32_t(definition.type), images, findings, nullptr);
  if (findings.Stopped()) {
    result.problem = findings.FaultText();
    return result;
  }
  if (images.TableTooLarge()) {
    result.problem = "The object has too many images to show (" + std::to_string(images.Count()) +
                     "; at most 1,048,576 images and 128 MiB of image data are shown).";
    return result;
  }
  result.table = images.Table();
  // The cast loses nothing: in build mode a count above 1,048,576 has already returned as too
  // large.
  result.count = int32_t(images.Count());
  result.missingGameFiles = images.MissingGameFiles();
  return result;
}

ImageTableResult BuildOpenRct2ImageTable(const char* path, const std::vector<std::string>& datFolders) {
  const int32_t format = ObjectFormatOfName(FileNamePart(path));
  std::vector<uint8_t> bytes;
  if (!ReadObjectFileBytes(path, format, bytes)) {
    ImageTableResult result;
    result.problem = "Could not read the object file.";
    return result;
  }
  return BuildOpenRct2ImageTable(bytes, format, FolderOfPath(path), datFolders);
}

}  // namespace quarvel
