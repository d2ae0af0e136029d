/*
 * Reads an object file again and turns it into readable text of labelled lines. The bytes go
 * through the definition reader and then the field reader, and the text grows line by line from
 * what they fill in. The image count, file size and MD5 come from the entry as given, so they tell
 * of the file when that entry was filled, not of the bytes read here. A read that fails ends the
 * text early with one line of explanation after the format.
 */
#include "openrct2/ObjectDescription.h"

#include <algorithm>

#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "openrct2/ImageList.h"
#include "openrct2/ObjectDefinition.h"
#include "openrct2/ObjectFields.h"
#include "openrct2/ObjectKinds.h"

namespace quarvel {

namespace {

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The RCT2 object files whose images the lists name, each once.
std::vector<std::string> GameFiles(const nlohmann::json& root) {
  // Keeps the order of first mention: a name is added only when the linear search has not found
  // it, so A, B, A gives A, B. Names are compared exactly, so two spellings in different case are
  // both listed.
  std::vector<std::string> files;
  for (const char* key : {"images", "noCsgImages"}) {
    auto list = root.find(key);
    if (list == root.end()) continue;
    for (const auto& ref : ReadImageList(*list).refs)
      if (ref.kind == ImageKind::Rct2Object && std::find(files.begin(), files.end(), ref.file) == files.end())
        files.push_back(ref.file);
  }
  return files;
}

}  // namespace

std::string DescribeOpenRct2Object(const ObjectEntry& entry) {
  std::string text = std::string("Format: ") + (entry.format == ParkObjFormat ? ".parkobj (zip)" : "JSON") + "\n";
  std::vector<uint8_t> bytes;
  Findings findings;
  ObjectDefinition definition;
  std::string notAnObject;
  const std::string path(FieldView(entry.path));
  if (!ReadObjectFileBytes(path.c_str(), entry.format, bytes))
    return text + "The file can no longer be read.\n";
  // A failed read gives its reason in one of two places: notAnObject when that is filled, else the
  // fault text in findings.
  if (!ReadObjectDefinition(bytes, entry.format, FolderOfPath(path), definition, findings, notAnObject))
    return text + (notAnObject.empty() ? findings.FaultText() : notAnObject) + "\n";
  ObjectFields fields;
  // The findings are not looked at afterwards. When the field reader stops at a fault, the fields
  // it had not reached keep their defaults and are still printed, for example an empty author
  // list.
  ReadObjectFields(definition.root, uint32_t(definition.type), entry.format == JsonFormat, fields, findings);
  text += "Identifier: " + fields.id + "\n";
  text += "Version: " + fields.version.Text();
  if (fields.versionText != fields.version.Text()) text += " (written \"" + fields.versionText + "\")";
  text += "\nType: " + std::string(ObjectTypeName(uint32_t(definition.type))) + " (" +
          ObjectTypeText(uint32_t(definition.type)) + ")\n";
  text += "Source games: " + (fields.sourceGames.empty() ? std::string("(none: custom)") : Joined(fields.sourceGames)) + "\n";
  text += "Authors: " + Joined(fields.authors) + "\n";
  if (!fields.originalIdText.empty())
    text += "originalId: " + fields.originalIdText + (fields.originalIdUsed ? " (stands for that RCT2 object)" : " (ignored)") + "\n";
  if (fields.compatibility) text += "Compatibility object: yes (hidden from selection)\n";
  text += "Images: " + std::to_string(entry.imageCount) + "\n";
  const auto gameFiles = GameFiles(definition.root);
  if (!gameFiles.empty())
    text += "Images taken from the RCT2 object files: " + Joined(gameFiles) +
            " (the player's RCT2 install)\n";
  text += "File size: " + std::to_string(entry.fileSize) + " bytes\n";
  text += "MD5: " + std::string(Md5Text(entry.md5).data()) + "\n";
  text += "Strings:";
  if (fields.strings.empty()) text += " none";
  text += "\n";
  for (const auto& s : fields.strings)
    text += "  " + s.key + " [" + s.locale + (IsKnownLocale(s.locale) ? "" : ", ignored by OpenRCT2") + "]: " + s.text + "\n";
  return text;
}

}  // namespace quarvel
