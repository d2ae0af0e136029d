#pragma once
// What the About box says, and the pulse of its disclaimer.
#include <cstdint>
#include <string>

namespace quarvel {

constexpr int kAboutPulseMilliseconds = 60;
constexpr int32_t kAboutFirstRedLevel = 255;
constexpr int32_t kAboutFirstRedStep = -10;

// The maker's addresses. Placeholders on a reserved domain until the real ones are
// known; the labels are what the box shows.
constexpr const char* kAboutMailTarget = "mailto:brindlecote@example.org";
constexpr const char* kAboutMailLabel = "Brindlecote";
constexpr const char* kAboutWebTarget = "https://brindlecote.example.org/";
constexpr const char* kAboutWebLabel = "brindlecote.example.org";

// The version line: "<version> as of\n<time> <date>", the time and date in the form the
// compiler's __TIME__ ("09:07:03") and __DATE__ ("Mar  5 2024") give them.
std::string AboutVersionText(const char* version, const char* time, const char* date);
// The version the box names: "v" and the program's version ("v1.10").
std::string AboutVersion();
// The version line of this build.
std::string AboutVersionText();

// The credits: what the program builds on, one item per line.
std::string AboutCreditsText();
// The disclaimer about the game.
std::string AboutDisclaimerText();

// One step of the pulse, taken on every paint of the disclaimer: the step turns to +10
// below 30 and to -10 above 245, then is added. From 255 and -10 the level runs 245,
// 235, ... 25, 35, ... 255, 245, ...: a cycle of 46 paints.
void AdvanceRedLevel(int32_t& level, int32_t& step);

}  // namespace quarvel
