#pragma once
// The gameplay map that sent the player to the shop, for the shop's start button to go back to.
// A level's Menu button records its own scene's name just before it loads the shop; the shop's
// start button (ShopLevelLoader) loads that map, or the dry map when the player came to the shop
// some other way (the main menu, a test's first scene). It is per world and lasts the run.
//
//   GetWorld().GetServices().FindOrEmplace<game::ShopReturnMap>().sceneName = "Level Snow";

#include <string>

namespace game {

struct ShopReturnMap {
    std::string sceneName;  // empty: no map has sent the player yet
};

}  // namespace game
