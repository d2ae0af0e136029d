#include "app/PropertiesFlow.h"

#include "inspect/Properties.h"
#include "platform/FileTimes.h"
#include "platform/LocalText.h"
#include "text/ObjectText.h"

namespace quarvel {

PropertiesView MakePropertiesView(const ObjectEntry& entry) {
  const PropertiesTexts texts = MakePropertiesTexts(entry, ReadFileTimes(entry.path));
  PropertiesView view;
  view.path = Utf8FromLocalText(texts.path);
  // The numbers are plain ASCII; the file times are UTF-8 already.
  view.fileSize = texts.fileSize;
  view.created = texts.created;
  view.modified = texts.modified;
  view.checksum = texts.checksum;
  view.imageCount = texts.imageCount;
  std::string text = texts.stringTextUtf8 ? texts.stringText : ObjectTextToUtf8(texts.stringText);
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  view.stringText = std::move(text);
  return view;
}

}  // namespace quarvel
