// The maps' props, each model a set of single-mesh nodes that a scene shows with a MeshRenderer
// of "props/MODEL#NODE", so that every copy of one prop draws in the same instanced batch. Each
// stands on the ground at its origin (y = 0), a few metres across at most:
//   props/rocks      Boulder, Slab, Spire (sandstone), SnowyBoulder (grey stone under snow)
//   props/trees      DeadTree (bare, 3.5 m), Pine (5 m) and SmallPine (3 m), snow on their tiers
//   props/barrels    Barrel, BlueBarrel (standing oil drums), TippedBarrel (on its side, along x)
//   props/wreck      Wreck: a rusted car shell on flat tyres, 4 m long along z
//   props/snow_bank  Bank: a low drift, 3.2 m along x
//   props/fence      Fence: a 4 m section of rail fence along x with snow on its top rail

#include <cmath>

#include "models.h"
#include "palette.h"
#include "scenery_shapes.h"

namespace tools {
namespace {

void DryStone(ModelBuilder& m, int node, const Vector3& centre, const Vector3& half,
              std::uint32_t seed) {
    Lump(m, node, centre, half, 0.7f, 0.25f, seed, kSandstone);
}

void Pine(ModelBuilder& m, int node, float s) {
    m.Tube(node, {0, 0, 0}, {0, 1.0f * s, 0}, 0.2f * s, 0.15f * s, 6, kBark, kBark);
    struct Tier {
        float base, radius, tip;
    };
    const Tier tiers[] = {{0.8f, 1.6f, 2.9f}, {1.9f, 1.25f, 3.9f}, {2.9f, 0.85f, 4.9f}};
    for (int i = 0; i < 3; ++i) {
        const Tier& t = tiers[i];
        m.Cone(node, {0, t.base * s, 0}, {0, t.tip * s, 0}, t.radius * s, 7,
               i % 2 == 0 ? kNeedles : kNeedlesDark);
        // Snow lies on the upper half of each tier, a little proud of the needles.
        const float snowBase = t.base + 0.55f * (t.tip - t.base);
        m.Cone(node, {0, snowBase * s, 0}, {0, (t.tip + 0.03f) * s, 0}, t.radius * 0.5f * s, 7,
               kSnow);
    }
}

void Drum(ModelBuilder& m, int node, const Vector3& from, const Vector3& to, const Colour& paint) {
    m.Tube(node, from, to, 0.32f, 0.32f, 10, paint, kRustDark);
    for (float at : {0.3f, 0.66f}) {
        const Vector3 ring = from + at * (to - from), along = 0.03f * glm::normalize(to - from);
        m.Tube(node, ring - along, ring + along, 0.335f, 0.335f, 10, kRustDark, kRustDark);
    }
}

}  // namespace

ModelBuilder Rocks() {
    ModelBuilder m;
    const int boulder = m.Node("Boulder");
    DryStone(m, boulder, {0, 0.55f, 0}, {1.0f, 0.55f, 0.85f}, 1);
    Lump(m, boulder, {0.6f, 0.35f, 0.45f}, {0.5f, 0.35f, 0.45f}, 0.6f, 0.3f, 2, kSandstoneDark);
    Lump(m, boulder, {-0.1f, 1.2f, -0.05f}, {0.6f, 0.2f, 0.5f}, 0.6f, 0.3f, 3, kSandstoneLight);
    const int slab = m.Node("Slab");
    Lump(m, slab, {0, 0.3f, 0}, {1.4f, 0.3f, 0.9f}, 0.85f, 0.2f, 4, kSandstoneDark);
    DryStone(m, slab, {0.3f, 0.72f, 0.1f}, {0.8f, 0.15f, 0.55f}, 5);
    const int spire = m.Node("Spire");
    DryStone(m, spire, {0, 1.0f, 0}, {1.1f, 1.0f, 1.0f}, 6);
    Lump(m, spire, {0.15f, 2.5f, -0.05f}, {0.8f, 0.6f, 0.75f}, 0.75f, 0.2f, 7, kSandstoneDark);
    Lump(m, spire, {0.05f, 3.5f, 0.1f}, {0.55f, 0.45f, 0.5f}, 0.6f, 0.25f, 8, kSandstoneLight);
    const int snowy = m.Node("SnowyBoulder");
    Lump(m, snowy, {0, 0.5f, 0}, {0.95f, 0.5f, 0.8f}, 0.7f, 0.25f, 9, kStone);
    Lump(m, snowy, {0.55f, 0.3f, -0.4f}, {0.45f, 0.3f, 0.4f}, 0.6f, 0.3f, 10, kStoneDark);
    Lump(m, snowy, {0, 1.02f, 0}, {0.72f, 0.1f, 0.6f}, 0.7f, 0.2f, 11, kSnow);
    return m;
}

ModelBuilder Trees() {
    ModelBuilder m;
    const int dead = m.Node("DeadTree");
    m.Tube(dead, {0, 0, 0}, {0.1f, 2.8f, 0}, 0.24f, 0.1f, 6, kDeadWood, kDeadWoodDark);
    struct Branch {
        Vector3 from, to;
        float radius;
    };
    const Branch branches[] = {
        {{0.03f, 1.4f, 0}, {0.95f, 2.4f, 0.25f}, 0.1f},
        {{0.6f, 2.05f, 0.15f}, {0.85f, 2.9f, -0.1f}, 0.05f},
        {{0.06f, 1.9f, 0}, {-0.75f, 2.9f, -0.35f}, 0.09f},
        {{-0.45f, 2.5f, -0.2f}, {-0.95f, 2.75f, 0.1f}, 0.04f},
        {{0.1f, 2.6f, 0}, {0.3f, 3.5f, 0.3f}, 0.06f},
        {{0.05f, 2.2f, 0}, {-0.1f, 2.9f, 0.7f}, 0.05f},
    };
    for (const Branch& b : branches)
        m.Tube(dead, b.from, b.to, b.radius, b.radius * 0.4f, 5, kDeadWood, kDeadWoodDark);
    // Roots splayed at the foot.
    for (int i = 0; i < 4; ++i) {
        const float a = 1.57f * static_cast<float>(i) + 0.4f;
        m.Tube(dead, {0, 0.25f, 0}, {0.6f * std::cos(a), 0.0f, 0.6f * std::sin(a)}, 0.12f, 0.04f, 5,
               kDeadWoodDark, kDeadWoodDark);
    }
    Pine(m, m.Node("Pine"), 1.0f);
    Pine(m, m.Node("SmallPine"), 0.6f);
    return m;
}

ModelBuilder Barrels() {
    ModelBuilder m;
    Drum(m, m.Node("Barrel"), {0, 0, 0}, {0, 1.0f, 0}, kDrumRed);
    Drum(m, m.Node("BlueBarrel"), {0, 0, 0}, {0, 1.0f, 0}, kDrumBlue);
    Drum(m, m.Node("TippedBarrel"), {-0.5f, 0.32f, 0}, {0.5f, 0.32f, 0}, kDrumRed);
    return m;
}

ModelBuilder Wreck() {
    ModelBuilder m;
    const int wreck = m.Node("Wreck");
    // The shell sits low: its wheels are gone but for flat tyres half sunk in the sand.
    m.Tapered(wreck, {0, 0.6f, 0}, {0.9f, 0.3f, 2.0f}, 0.96f, 0.97f, 0.0f, kRust);
    m.Tapered(wreck, {0, 0.95f, 1.3f}, {0.82f, 0.05f, 0.65f}, 0.9f, 0.9f, -0.05f, kRustDark);
    m.Tapered(wreck, {0, 1.15f, -0.35f}, {0.78f, 0.26f, 0.9f}, 0.8f, 0.62f, -0.1f, kGlassDirty);
    m.Box(wreck, {0, 1.42f, -0.45f}, {0.64f, 0.03f, 0.55f}, kRust);
    m.Box(wreck, {0, 0.42f, 2.04f}, {0.92f, 0.1f, 0.08f}, kSteelDark);
    m.Box(wreck, {0, 0.42f, -2.03f}, {0.88f, 0.09f, 0.07f}, kSteelDark);
    for (float side : {-1.0f, 1.0f}) {
        m.Box(wreck, {side * 0.905f, 0.65f, 0.6f}, {0.01f, 0.14f, 0.45f}, kRustDark);
        m.Box(wreck, {side * 0.905f, 0.55f, -1.2f}, {0.01f, 0.1f, 0.3f}, kRustDark);
        for (float end : {-1.0f, 1.0f})
            m.Cylinder(wreck, {side * 0.82f, 0.26f, end * 1.3f}, 0.3f, 0.12f, 8, kTyre, kTyreSide);
    }
    return m;
}

ModelBuilder SnowBank() {
    ModelBuilder m;
    const int bank = m.Node("Bank");
    Lump(m, bank, {0, 0.35f, 0}, {1.6f, 0.35f, 0.75f}, 0.6f, 0.2f, 21, kSnow);
    Lump(m, bank, {0.9f, 0.25f, 0.3f}, {0.9f, 0.25f, 0.55f}, 0.55f, 0.25f, 22, kSnowShade);
    Lump(m, bank, {-1.0f, 0.2f, -0.2f}, {0.7f, 0.2f, 0.5f}, 0.5f, 0.25f, 23, kSnow);
    return m;
}

ModelBuilder Fence() {
    ModelBuilder m;
    const int fence = m.Node("Fence");
    for (float x : {-1.9f, 0.0f, 1.9f}) {
        m.Box(fence, {x, 0.6f, 0}, {0.07f, 0.6f, 0.07f}, kWeatheredWood);
        m.Box(fence, {x, 1.24f, 0}, {0.09f, 0.04f, 0.09f}, kSnow);
    }
    for (float y : {0.45f, 0.95f})
        m.Box(fence, {0, y, 0.1f}, {2.0f, 0.06f, 0.025f}, kWood);
    m.Box(fence, {0, 1.03f, 0.1f}, {2.0f, 0.025f, 0.04f}, kSnow);
    return m;
}

}  // namespace tools
