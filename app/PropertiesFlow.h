#pragma once
// The Properties dialog's texts as the window shows them, and the rectangle it remembers.
#include <string>

#include "app/AppSettings.h"

namespace quarvel {

struct ObjectEntry;

// Every value of the dialog in UTF-8: the path, size and compression, file times (from
// the file itself; empty when it cannot be read), checksum, image count, and the
// object's text with its lines separated by "\n".
struct PropertiesView {
  std::string path, fileSize, created, modified, checksum, imageCount, stringText;
};
PropertiesView MakePropertiesView(const ObjectEntry& entry);

// Where the dialog opens, and where it was when it closed with OK or Cancel.
inline const SettingsRect& PropertiesStoredRect() { return AppSettings.ObjInfoPos; }
inline void ClosePropertiesAt(const SettingsRect& rect) { AppSettings.ObjInfoPos = rect; }

}  // namespace quarvel
