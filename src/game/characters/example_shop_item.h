#pragma once
// One character for sale in the shop: whether the player owns it, what it costs, the store key
// that remembers its lock state and the name the shop shows. The shop's scene lists one record
// per carousel character, index for index (`m_ShopItems` of ExampleShopController):
//
//   {"lockState": 0, "costToUnlock": 480, "prefsName": "car_truck", "m_Name": "TRUCK"}
//
// A lock state of 1 or more is owned (a purchase writes 1), 0 or less is locked. Each item needs a
// key of its own; an item whose key is "one" or "PISTOL" is owned from the start, since every shop
// start stores 1 under both.

#include <cstdint>
#include <string>

namespace game {

struct ExampleShopItem {
    using IsFieldRecord = void;

    std::int32_t lockState = 0;
    std::int32_t costToUnlock = 10000;
    std::string prefsName;
    std::string m_Name;

    bool Owned() const { return lockState >= 1; }
};

}  // namespace game
