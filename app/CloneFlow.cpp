#include "app/CloneFlow.h"

#include "app/ObjectCommands.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "ops/CloneObject.h"
#include "platform/Utf8Text.h"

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

std::string CloneDialogFlow::InitialName() const {
  std::string name;
  for (char c : FieldView(entry_.name).substr(0, kObjectNameLength)) AppendUtf8(name, uint8_t(c));
  return name;
}

bool CloneDialogFlow::NameChanged(std::string_view text) {
  newName_ = std::string(TrimTrailingSpace(Latin1Of(text, kNameReadLimit)));
  return IsValidObjectName(newName_.c_str());
}

bool CloneDialogFlow::Accept(bool markCustom) {
  if (!IsValidObjectName(newName_.c_str())) return false;
  return CloneObjectFile(entry_, newName_.c_str(), markCustom ? kCloneMarkCustom : 0, prompts_);
}

}  // namespace quarvel
