/*
 * Answers whether the engine has a name built in, by exact comparison with fixed tables. Ride
 * types and shop items must be listed in full, while a station style may also pass by its prefix.
 * The functions keep no state, and the tables are views of string literals, so nothing needs
 * setting up first.
 */
#include "openrct2/KnownNames.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace quarvel {

namespace {

// Lookups give only a yes or no, so the position of an entry has no effect and a new name can go
// anywhere. Keep the comma after each one: two literals without a comma between them join into a
// single string, and both names would become unknown.
constexpr std::string_view kRideTypes[] = {
    "spiral_rc", "stand_up_rc", "suspended_swinging_rc", "inverted_rc", "junior_rc", "miniature_railway",
    "monorail", "mini_suspended_rc", "boat_hire", "wooden_wild_mouse", "steeplechase", "car_ride",
    "launched_freefall", "bobsleigh_rc", "observation_tower", "looping_rc", "dinghy_slide", "mine_train_rc",
    "chairlift", "corkscrew_rc", "maze", "spiral_slide", "go_karts", "log_flume", "river_rapids", "dodgems",
    "swinging_ship", "swinging_inverter_ship", "food_stall", "drink_stall", "shop", "merry_go_round",
    "information_kiosk", "toilets", "ferris_wheel", "motion_simulator", "3d_cinema", "top_spin",
    "space_rings", "reverse_freefall_rc", "lift", "vertical_drop_rc", "cash_machine", "twist",
    "haunted_house", "first_aid", "circus", "ghost_train", "twister_rc", "wooden_rc", "side_friction_rc",
    "steel_wild_mouse", "multi_dimension_rc", "flying_rc", "virginia_reel", "splash_boats",
    "mini_helicopters", "lay_down_rc", "suspended_monorail", "reverser_rc", "heartline_twister_rc",
    "mini_golf", "giga_rc", "roto_drop", "flying_saucers", "crooked_house", "monorail_cycles",
    "compact_inverted_rc", "water_coaster", "air_powered_vertical_rc", "inverted_hairpin_rc",
    "magic_carpet", "submarine_ride", "river_rafts", "enterprise", "inverted_impulse_rc", "mini_rc",
    "mine_ride", "lim_launched_rc", "hypercoaster", "hyper_twister", "monster_trucks",
    "spinning_wild_mouse", "classic_mini_rc", "hybrid_rc", "single_rail_rc", "alpine_rc",
    "classic_wooden_rc", "classic_stand_up_rc", "lsm_launched_rc", "classic_wooden_twister_rc",
};

// Numbered variants are entries of their own: "photo" and "photo2" are both listed, but "photo5"
// is unknown, since no part of a name is matched alone.
constexpr std::string_view kShopItems[] = {
    "balloon", "toy", "map", "photo", "umbrella", "drink", "burger", "chips", "ice_cream", "candyfloss",
    "empty_can", "rubbish", "empty_burger_box", "pizza", "voucher", "popcorn", "hot_dog", "tentacle",
    "hat", "toffee_apple", "tshirt", "doughnut", "coffee", "empty_cup", "chicken", "lemonade",
    "empty_box", "empty_bottle", "photo2", "photo3", "photo4", "pretzel", "chocolate", "iced_tea",
    "funnel_cake", "sunglasses", "beef_noodles", "fried_rice_noodles", "wonton_soup", "meatball_soup",
    "fruit_juice", "soybean_milk", "sujeonggwa", "sub_sandwich", "cookie", "empty_bowl_red",
    "empty_drink_carton", "empty_juice_cup", "roast_sausage", "empty_bowl_blue",
};

// These are full object ids: "rct2.station.plain" is found, "plain" is not.
constexpr std::string_view kStationStyles[] = {
    "openrct2.station.noentrance", "openrct2.station.noplatformnoentrance", "rct2.station.abstract",
    "rct2.station.canvas_tent",    "rct2.station.castle_brown",            "rct2.station.castle_grey",
    "rct2.station.classical",      "rct2.station.jungle",                  "rct2.station.log",
    "rct2.station.pagoda",         "rct2.station.plain",                   "rct2.station.snow",
    "rct2.station.space",          "rct2.station.wooden",
};

// The styles of one author that the engine also has built in.
constexpr std::string_view kStationStylePrefix = "tygrysek90.station.";

// The span lets one function serve tables of different lengths. An empty name is not found, as no
// table has an empty entry.
bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool IsKnownRideType(std::string_view name) { return Contains(kRideTypes, name); }
bool IsKnownShopItem(std::string_view name) { return Contains(kShopItems, name); }
bool IsBuiltInStationStyle(std::string_view id) {
  // The length test is strict, so the bare prefix of 19 characters is refused. An id of 20 or more
  // that starts with it is accepted whatever follows.
  return Contains(kStationStyles, id) ||
         (id.size() > kStationStylePrefix.size() && id.substr(0, kStationStylePrefix.size()) == kStationStylePrefix);
}

}  // namespace quarvel
