#include "app/CloneFlow.h"

#include "app/ObjectCommands.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "ops/CloneObject.h"
#include "platform/FolderSearch.h"
#include "text/FormatText.h"
#include "platform/Utf8Text.h"
#include "text/ObjectText.h"

namespace quarvel {

namespace {

// The box reads at most this many characters of the new name.
constexpr size_t kNameReadLimit = 259;

// The first `limit` characters of a UTF-8 text, each as one byte of Latin-1; characters
// beyond it become '?'.
std::string Latin1Of(std::string_view text, size_t limit) {
  std::string out;
  for (size_t at = 0; at < text.size() && out.size() < limit;) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length && at + i < text.size(); ++i) code = (code << 6) | (uint8_t(text[at + i]) & 0x3F);
    out += code < 0x100 ? char(code) : '?';
    at += length;
  }
  return out;
}

}  // namespace

std::string ObjectNameHint(std::string_view name) {
  if (name.empty()) return "Type the new name: 1 to 8 characters.";
  if (name.size() > kObjectNameLength)
    return FormatText("An object's name has at most 8 characters; this one has %zu.", name.size());
  if (static_cast<unsigned char>(name[0]) <= 0x20) return "An object's name cannot begin with a blank.";
  for (const char c : name) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code < 0x20) return "An object's name cannot hold a control character.";
    if (code >= 0x80)
      return FormatText("\"%s\" is not allowed in an object's name: only the letters, digits and signs of ASCII are.",
                        ObjectTextToUtf8(std::string_view(&c, 1)).c_str());
    if (std::string_view("\\/:*?\"<>").find(c) != std::string_view::npos)
      return FormatText("\"%c\" is not allowed in an object's name (nor any of \\ / : * ? \" < > |).", c);
  }
  return IsValidObjectName(std::string(name).c_str()) ? std::string() : std::string("The new name is not valid.");
}

std::string CloneDialogFlow::InitialName() const {
  return ObjectTextToUtf8(FieldView(entry_.name).substr(0, kObjectNameLength));
}

bool CloneDialogFlow::NameChanged(std::string_view text) {
  newName_ = std::string(TrimTrailingSpace(Latin1Of(text, kNameReadLimit)));
  hint_ = ObjectNameHint(newName_);
  if (hint_.empty()) hint_ = CloneFileNameText(newName_);
  return hint_.empty();
}

bool CloneDialogFlow::Accept(bool markCustom) {
  if (!IsValidObjectName(newName_.c_str()) || !CloneFileNameText(newName_).empty()) return false;
  if (!CloneObjectFile(entry_, newName_.c_str(), markCustom ? kCloneMarkCustom : 0, prompts_)) return false;
  writtenPath_ = ClonePath(FieldView(entry_.path), newName_);
  return true;
}

}  // namespace quarvel
