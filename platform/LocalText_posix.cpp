#include "platform/LocalText.h"

std::string Utf8FromLocalText(std::string_view text) { return std::string(text); }

std::string LocalTextFromUtf8(std::string_view text) { return std::string(text); }
