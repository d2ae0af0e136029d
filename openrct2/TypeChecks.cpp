#include "openrct2/TypeChecks.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "objfile/ObjectFile.h"
#include "openrct2/KnownNames.h"

namespace quarvel {

namespace {

using nlohmann::json;

enum OpenRct2Type : uint32_t {
  RideType = 0, SceneryGroupType = 7, StationType = 13, MusicType = 14, AudioType = 17,
  PeepNamesType = 18, PeepAnimationsType = 19, ClimateType = 20,
};

const json& Member(const json& object, const char* key) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A value the engine reads as it stands, without a look at its JSON type.
void Unchecked(Findings& findings, bool looseJson, const std::string& what) {
  findings.Stop(looseJson ? Fault::Crash : Fault::RefusedAtScan, what);
}

// The strings of a value that may be one string or an array of them (other entries as "").
std::vector<std::string> StringOrList(const json& value, size_t most) {
  std::vector<std::string> list;
  if (value.is_string()) list.push_back(value.get<std::string>());
  if (value.is_array())
    for (const auto& item : value) {
      if (list.size() == most) break;
      list.push_back(item.is_string() ? item.get<std::string>() : std::string());
    }
  return list;
}

// A JSON number as a whole number, as a C++ reader casts it (within int64_t's range).
int64_t WholeNumber(const json& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_unsigned()) return int64_t(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX));
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!(d == d)) return 0;
    return d >= 9.2e18 ? INT64_MAX : d <= -9.2e18 ? INT64_MIN : int64_t(d);
  }
  return 0;
}

bool IsPowerOfTwo(int64_t n) { return n >= 0 && (n & (n - 1)) == 0; }

void CheckRide(const json& properties, Findings& findings) {
  const auto types = StringOrList(Member(properties, "type"), 3);
  if (types.empty()) return findings.Stop(Fault::RefusedAtScan, "it names no ride type");
  for (const auto& type : types)
    if (!IsKnownRideType(type)) return findings.Stop(Fault::RefusedAtScan, "unknown ride type " + Quoted(type));
  for (const auto& item : StringOrList(Member(properties, "sells"), SIZE_MAX))
    if (!IsKnownShopItem(item)) findings.Warn("Unknown shop item " + Quoted(item) + " (not sold)");
  const json& cars = Member(properties, "cars");
  auto checkCar = [&](const json& car) {
    const json& groups = Member(car, "spriteGroups");
    if (!groups.is_object()) return true;
    for (auto group = groups.begin(); group != groups.end(); ++group)
      if (group->is_number() && !IsPowerOfTwo(WholeNumber(*group))) {
        findings.Stop(Fault::RefusedAtScan, "its car's sprite group " + Quoted(group.key()) +
                                                " is not a power of 2");
        return false;
      }
    return true;
  };
  if (cars.is_array()) {
    for (const auto& car : cars)
      if (!checkCar(car)) return;
  } else {
    checkCar(cars);
  }
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void CheckSceneryGroup(const json& properties, Findings& findings) {
  const json& entries = Member(properties, "entries");
  if (!entries.is_array()) return;
  for (const auto& entry : entries) {
    if (!entry.is_string()) continue;
    const std::string text = entry.get<std::string>();
    if (text.rfind("$DAT:", 0) != 0) continue;
    if (text.size() != 22) return findings.Stop(Fault::RefusedAtScan, "malformed DAT entry " + Quoted(text));
    for (size_t i = 5; i < 13; ++i)
      if (!IsHexDigit(text[i]))
        return findings.Stop(Fault::RefusedAtScan, "malformed flags in DAT entry " + Quoted(text));
  }
}

void CheckMusic(const json& properties, Findings& findings) {
  const json& tracks = Member(properties, "tracks");
  if (!tracks.is_array()) return;
  for (const auto& track : tracks) {
    if (!track.is_object()) continue;
    const json& source = Member(track, "source");
    if (!source.is_string() || source.get<std::string>().empty())
      return findings.Stop(Fault::RefusedAtScan, "a music track has no source file");
  }
}

void CheckAudio(const json& root, bool looseJson, Findings& findings) {
  const json& samples = Member(root, "samples");
  if (!samples.is_array()) return;
  for (const auto& sample : samples)
    if (sample.is_object() && !sample.contains("source"))
      return Unchecked(findings, looseJson, "a sound sample has no source");
}

// Names the engine reads one by one as strings: an array's entries, an object's values,
// or a single value itself (none for a missing list).
void CheckNameList(const json& list, const char* key, bool looseJson, Findings& findings) {
  auto check = [&](const json& name) {
    if (name.is_string()) return true;
    Unchecked(findings, looseJson, std::string("its ") + key + " list holds a value that is not text");
    return false;
  };
  if (list.is_null()) return;
  if (list.is_array() || list.is_object()) {
    for (const auto& name : list)
      if (!check(name)) return;
  } else {
    check(list);
  }
}

void CheckPeepAnimations(const json& root, bool looseJson, Findings& findings) {
  const json& groups = Member(root, "animationGroups");
  if (!groups.is_array()) return;
  for (const auto& group : groups) {
    const json& animations = Member(group, "animations");
    if (!animations.is_object()) continue;
    for (auto animation = animations.begin(); animation != animations.end(); ++animation)
      if (animation->is_object() && Member(*animation, "sequence").is_null())
        return Unchecked(findings, looseJson, "its animation " + Quoted(animation.key()) + " has no sequence");
  }
}

void CheckClimate(const json& root, Findings& findings) {
  static constexpr const char* kMonths[] = {"march", "april", "may", "june", "july", "august", "september", "october"};
  const json& weather = Member(root, "weather");
  for (const char* month : kMonths) {
    const json& distribution = Member(Member(weather, month), "distribution");
    int64_t total = 0;
    if (distribution.is_object())
      for (const auto& weight : distribution)
        if (weight.is_number()) total += std::clamp<int64_t>(WholeNumber(weight), 0, INT32_MAX);
    if (total <= 0)
      return findings.Stop(Fault::Crash, std::string("the climate has no weather for ") + month);
  }
}

}  // namespace

void CheckTypeProperties(const json& root, uint32_t type, std::string_view id, bool looseJson, Findings& findings) {
  const json& properties = Member(root, "properties");
  switch (type) {
    case RideType: return CheckRide(properties, findings);
    case SceneryGroupType: return CheckSceneryGroup(properties, findings);
    case StationType:
      if (!IsBuiltInStationStyle(id))
        findings.Stop(Fault::RefusedAtScan, "its id " + Quoted(id) +
                                                " is not one of OpenRCT2's station styles (new ones cannot be added)");
      return;
    case MusicType: return CheckMusic(properties, findings);
    case AudioType: return CheckAudio(root, looseJson, findings);
    case PeepNamesType:
      CheckNameList(Member(root, "given_names"), "given_names", looseJson, findings);
      if (!findings.Stopped()) CheckNameList(Member(root, "surnames"), "surnames", looseJson, findings);
      return;
    case PeepAnimationsType: return CheckPeepAnimations(root, looseJson, findings);
    case ClimateType: return CheckClimate(root, findings);
    default: return;
  }
}

}  // namespace quarvel
