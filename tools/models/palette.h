#pragma once
// The models' one palette: muted, warm colours of a sunny arcade game, each used by more than one
// model so that they read as one set.

#include "engine/core/math.h"

namespace tools {

using Colour = engine::Vector3;

inline constexpr Colour kBullRed{0.82f, 0.16f, 0.1f}, kBullRedDark{0.55f, 0.09f, 0.07f};
inline constexpr Colour kTruckBlue{0.16f, 0.36f, 0.78f}, kTruckBlueDark{0.1f, 0.2f, 0.45f};
inline constexpr Colour kBuggyYellow{0.96f, 0.76f, 0.12f};
inline constexpr Colour kGlass{0.45f, 0.68f, 0.82f};
inline constexpr Colour kSteel{0.62f, 0.64f, 0.66f}, kSteelDark{0.24f, 0.25f, 0.27f};
inline constexpr Colour kChrome{0.85f, 0.86f, 0.88f};
inline constexpr Colour kTyre{0.11f, 0.11f, 0.12f}, kTyreSide{0.17f, 0.17f, 0.18f};
inline constexpr Colour kHub{0.5f, 0.5f, 0.52f};
inline constexpr Colour kHeadlight{1.0f, 0.96f, 0.75f}, kTailLight{0.9f, 0.1f, 0.08f};
inline constexpr Colour kAmber{1.0f, 0.62f, 0.1f};
inline constexpr Colour kHorn{0.93f, 0.88f, 0.74f}, kHornTip{0.35f, 0.3f, 0.25f};
inline constexpr Colour kWood{0.55f, 0.38f, 0.22f};
inline constexpr Colour kSeat{0.2f, 0.16f, 0.14f};

// The kitten's fur.
inline constexpr Colour kGinger{0.93f, 0.56f, 0.2f}, kGingerDark{0.72f, 0.38f, 0.12f};
inline constexpr Colour kCream{0.98f, 0.9f, 0.76f}, kNose{0.85f, 0.45f, 0.5f};
inline constexpr Colour kCatEye{0.35f, 0.7f, 0.25f};

// The creatures' skins and clothes.
inline constexpr Colour kSkinGreen{0.45f, 0.62f, 0.36f}, kSkinGrey{0.58f, 0.62f, 0.55f};
inline constexpr Colour kSkinDark{0.33f, 0.45f, 0.28f};
inline constexpr Colour kShirtBlue{0.3f, 0.38f, 0.55f}, kShirtRed{0.62f, 0.2f, 0.16f};
inline constexpr Colour kVest{0.35f, 0.26f, 0.18f};
inline constexpr Colour kTrousers{0.36f, 0.3f, 0.22f}, kJeans{0.22f, 0.28f, 0.42f};
inline constexpr Colour kShorts{0.3f, 0.33f, 0.2f};
inline constexpr Colour kShoe{0.16f, 0.13f, 0.11f};
inline constexpr Colour kEye{0.95f, 0.9f, 0.3f}, kMouth{0.25f, 0.08f, 0.06f};
inline constexpr Colour kHair{0.2f, 0.16f, 0.12f};

// The maps' scenery: sun-baked stone, dead wood and rust on the dry map; bark, needles and snow
// on the snowy one; the obstacles' crates and concrete on both.
inline constexpr Colour kSandstone{0.78f, 0.58f, 0.38f}, kSandstoneDark{0.62f, 0.44f, 0.28f};
inline constexpr Colour kSandstoneLight{0.88f, 0.72f, 0.52f};
inline constexpr Colour kStone{0.55f, 0.54f, 0.52f}, kStoneDark{0.4f, 0.4f, 0.4f};
inline constexpr Colour kDeadWood{0.52f, 0.44f, 0.36f}, kDeadWoodDark{0.36f, 0.3f, 0.24f};
inline constexpr Colour kRust{0.6f, 0.3f, 0.16f}, kRustDark{0.4f, 0.2f, 0.12f};
inline constexpr Colour kDrumRed{0.7f, 0.2f, 0.14f}, kDrumBlue{0.2f, 0.34f, 0.55f};
inline constexpr Colour kGlassDirty{0.28f, 0.34f, 0.36f};
inline constexpr Colour kBark{0.36f, 0.25f, 0.17f}, kLogEnd{0.78f, 0.62f, 0.42f};
inline constexpr Colour kNeedles{0.17f, 0.38f, 0.26f}, kNeedlesDark{0.12f, 0.28f, 0.2f};
inline constexpr Colour kSnow{0.95f, 0.97f, 1.0f}, kSnowShade{0.8f, 0.86f, 0.94f};
inline constexpr Colour kWeatheredWood{0.5f, 0.42f, 0.34f};
inline constexpr Colour kCrate{0.7f, 0.52f, 0.3f}, kCrateLight{0.78f, 0.6f, 0.36f};
inline constexpr Colour kCrateFrame{0.46f, 0.32f, 0.18f};
inline constexpr Colour kConcrete{0.7f, 0.69f, 0.66f}, kConcreteDark{0.56f, 0.55f, 0.53f};
inline constexpr Colour kHazardYellow{0.95f, 0.75f, 0.12f};

}  // namespace tools
