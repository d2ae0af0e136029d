#include "platform/LocalText.h"

namespace quarvel {

std::string Utf8FromLocalText(std::string_view text) { return std::string(text); }

std::string LocalTextFromUtf8(std::string_view text) { return std::string(text); }

}  // namespace quarvel
