#include "InspectTestSupport.h"

#include <gtest/gtest.h>

#include "kit/ObjectFileBuilder.h"

using namespace quarvel;

namespace fs = std::filesystem;

MessageAnswer RecordedPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons) {
  messages.push_back({QString::fromUtf8(text.data(), qsizetype(text.size())),
                      QString::fromUtf8(caption.data(), qsizetype(caption.size())), icon});
  return MessageAnswer::Ok;
}
