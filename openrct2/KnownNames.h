#pragma once
// Names OpenRCT2 0.5.2 knows without any object: its ride types, shop items and station
// styles.
#include <string_view>

namespace quarvel {

// A ride type name of a ride object's properties.type ("merry_go_round", "wooden_rc", ...).
bool IsKnownRideType(std::string_view name);
// A shop item name of a stall's properties.sells ("burger", "drink", ...).
bool IsKnownShopItem(std::string_view name);
// A station style the engine has built in: a station object's id must be one.
bool IsBuiltInStationStyle(std::string_view id);

}  // namespace quarvel
