#include "app/AboutTexts.h"

#include "app/ProgramVersion.h"

namespace quarvel {

namespace {

// The host of the programmers' web site whose published code portions of the program
// build on: none does, so the line stays empty.
constexpr char kCreditsSite[] = "";

}  // namespace

std::string AboutVersionText(const char* version, const char* time, const char* date) {
  return std::string(version) + " as of\n" + time + " " + date;
}

std::string AboutVersion() { return std::string("v") + ProgramVersion(); }

std::string AboutVersionText() { return AboutVersionText(AboutVersion().c_str(), __TIME__, __DATE__); }

std::string AboutCreditsText() {
  return std::string("Portions based on source code published at\n") + kCreditsSite +
         "\n\nMD5 Message-Digest Algorithm\nCopyright (C) 1990 RSA Data Security, Inc.";
}

std::string AboutDisclaimerText() {
  return "\"ROLLERCOASTER TYCOON 2\" is a commercial game owned by Chris Sawyer and "
         "distributed by Infogrames Interactive and Atari. This program is in no way "
         "affiliated with or recognized by Chris Sawyer, Infogrames Interactive or Atari.";
}

void AdvanceRedLevel(int32_t& level, int32_t& step) {
  if (level < 30)
    step = 10;
  else if (level > 245)
    step = -10;
  level += step;
}

}  // namespace quarvel
