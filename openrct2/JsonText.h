#pragma once
// The JSON text of an object definition, parsed as OpenRCT2 parses it: a UTF-8
// byte-order mark and // and /* */ comments allowed, trailing commas not.
#include <cstdint>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace quarvel {

// Parses `text` into `value`. False on bad JSON, with the parser's message in `error`.
bool ParseJsonText(std::span<const uint8_t> text, nlohmann::json& value, std::string& error);

}  // namespace quarvel
