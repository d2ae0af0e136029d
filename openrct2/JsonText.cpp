#include "openrct2/JsonText.h"

namespace quarvel {

bool ParseJsonText(std::span<const uint8_t> text, nlohmann::json& value, std::string& error) {
  try {
    // nlohmann's reader skips a byte-order mark at the start by itself.
    value = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    value = nullptr;
    return false;
  }
}

}  // namespace quarvel
