#pragma once
// Object texts (names, string tables) as Qt text. They are 8-bit texts in the system code
// page: the ANSI code page on Windows; elsewhere Windows-1252, the code page the game's
// objects are written in (the system's own 8-bit encoding, UTF-8 say, would garble them).
#include <cstdint>
#include <string_view>

#include <QString>

#include "platform/Windows1252.h"

inline QString ObjectTextToQString(std::string_view text) {
#ifdef _WIN32
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
#else
  QString out;
  out.reserve(qsizetype(text.size()));
  for (char c : text) out.append(QChar(Windows1252CodePoint(uint8_t(c))));
  return out;
#endif
}
