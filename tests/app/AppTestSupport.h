#pragma once
// Shared by the application layer's tests.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/AppSettings.h"
#include "kit/SettingsRects.h"

using namespace quarvel;


// The whole file, or "" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& content);
