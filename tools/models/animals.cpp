// The kitten that sits in the dry map: a small ginger cat, its feet at the origin, facing +z,
// 0.5 m from nose to rump. Nodes: Body, Head, Tail (which sways in its "idle" animation) and the
// four legs LegFL, LegFR, LegRL, LegRR.

#include "models.h"
#include "palette.h"

namespace tools {

ModelBuilder Kitten() {
    ModelBuilder m;
    const int body = m.Node("Body", -1, {0, 0.17f, 0});
    m.Tapered(body, {0, 0, 0}, {0.09f, 0.07f, 0.2f}, 0.85f, 0.95f, 0.0f, kGinger);
    m.Box(body, {0, -0.05f, 0.02f}, {0.07f, 0.025f, 0.15f}, kCream);  // the belly
    for (float z : {-0.08f, 0.06f})
        m.Box(body, {0, 0.07f, z}, {0.092f, 0.005f, 0.025f}, kGingerDark);  // stripes
    const int head = m.Node("Head", body, {0, 0.08f, 0.2f});
    m.Box(head, {0, 0.02f, 0.03f}, {0.08f, 0.07f, 0.07f}, kGinger);
    m.Box(head, {0, -0.01f, 0.1f}, {0.035f, 0.025f, 0.02f}, kCream);  // the muzzle
    m.Box(head, {0, 0.005f, 0.121f}, {0.012f, 0.008f, 0.004f}, kNose);
    for (float side : {-1.0f, 1.0f}) {
        m.Cone(head, {side * 0.05f, 0.08f, 0.03f}, {side * 0.06f, 0.14f, 0.02f}, 0.03f, 4, kGinger);
        m.Box(head, {side * 0.035f, 0.04f, 0.101f}, {0.014f, 0.014f, 0.004f}, kCatEye);
    }
    const int tail = m.Node("Tail", body, {0, 0.04f, -0.19f});
    m.Tapered(tail, {0, 0.1f, -0.03f}, {0.02f, 0.1f, 0.02f}, 0.7f, 0.7f, -0.04f, kGingerDark);
    const char* legs[] = {"LegFL", "LegFR", "LegRL", "LegRR"};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 0.055f;
        const float z = i < 2 ? 0.13f : -0.13f;
        const int leg = m.Node(legs[i], body, {x, -0.04f, z});
        m.Box(leg, {0, -0.06f, 0}, {0.025f, 0.07f, 0.025f}, kGinger);
        m.Box(leg, {0, -0.12f, 0.01f}, {0.028f, 0.012f, 0.035f}, kCream);  // the paw
    }
    m.Turn("idle", tail, engine::kForward, {0, 0.75f, 1.5f}, {-20, 20, -20});
    m.Turn("idle", head, engine::kRight, {0, 1.0f, 2.0f, 3.0f}, {0, 8, -4, 0});
    return m;
}

}  // namespace tools
