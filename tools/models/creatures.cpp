// The three creatures: figures 1.8 m tall with their feet at the origin, facing +z, in ten parts
// that stand where the ragdoll's ten bodies stand (packages/creature_ai/ragdoll.cpp), each
// node at the joint it turns about: Torso (at the hips), Head (the neck), UpperArmL/R (the
// shoulders), ForearmL/R (the elbows), ThighL/R (the hips), ShinL/R (the knees). The arms hang
// in the rest pose, as the ragdoll's do; the animations raise them.
//
// Animations: "idle" and "walk" loop (a walk cycle is two steps), "attack" is one lunge.

#include <vector>

#include "models.h"
#include "palette.h"

namespace tools {
namespace {

using engine::kForward;
using engine::kRight;

struct Build {
    float torsoHalfWidth, torsoHalfDepth, shoulderOut, armHalf, legHalf, headHalf;
    Colour skin, shirt, legs, shoe;
    bool sleeves;  // the shirt covers the upper arms
};

struct Figure {
    int torso, head, upperArm[2], forearm[2], thigh[2], shin[2];
};

Figure Parts(ModelBuilder& m, const Build& b) {
    Figure f{};
    f.torso = m.Node("Torso", -1, {0, 0.89f, 0});
    // Belly and chest, a little wider at the shoulders, and the belt line.
    m.Tapered(f.torso, {0, 0.3f, 0}, {b.torsoHalfWidth * 0.9f, 0.3f, b.torsoHalfDepth}, 1.15f, 1.0f,
              0.0f, b.shirt);
    m.Box(f.torso, {0, 0.03f, 0}, {b.torsoHalfWidth * 0.92f, 0.04f, b.torsoHalfDepth * 1.04f},
          b.legs);
    // A torn patch of skin on the chest.
    m.Box(f.torso, {b.torsoHalfWidth * 0.3f, 0.38f, b.torsoHalfDepth + 0.005f},
          {0.06f, 0.07f, 0.01f}, b.skin);
    f.head = m.Node("Head", f.torso, {0, 0.615f, 0});
    m.Box(f.head, {0, 0.04f, 0}, {0.05f, 0.05f, 0.05f}, b.skin);  // the neck
    m.Box(f.head, {0, 0.15f, 0.01f}, {b.headHalf, b.headHalf * 1.1f, b.headHalf}, b.skin);
    m.Box(f.head, {0, 0.15f + b.headHalf * 1.05f, -0.01f},
          {b.headHalf * 1.02f, 0.025f, b.headHalf * 1.02f}, kHair);
    for (float side : {-1.0f, 1.0f}) {
        m.Box(f.head, {side * b.headHalf * 0.45f, 0.18f, b.headHalf + 0.01f},
              {0.025f, 0.02f, 0.01f}, kEye);
    }
    m.Box(f.head, {0, 0.08f, b.headHalf + 0.01f}, {b.headHalf * 0.5f, 0.018f, 0.01f}, kMouth);
    const char* upper[] = {"UpperArmL", "UpperArmR"};
    const char* fore[] = {"ForearmL", "ForearmR"};
    const char* thigh[] = {"ThighL", "ThighR"};
    const char* shin[] = {"ShinL", "ShinR"};
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        f.upperArm[s] = m.Node(upper[s], f.torso, {side * 0.26f, 0.55f, 0});
        m.Box(f.upperArm[s], {side * b.shoulderOut, -0.16f, 0}, {b.armHalf, 0.17f, b.armHalf},
              b.sleeves ? b.shirt : b.skin);
        f.forearm[s] = m.Node(fore[s], f.upperArm[s], {0, -0.33f, 0});
        m.Box(f.forearm[s], {side * b.shoulderOut, -0.12f, 0},
              {b.armHalf * 0.85f, 0.13f, b.armHalf * 0.85f}, b.skin);
        m.Box(f.forearm[s], {side * b.shoulderOut, -0.28f, 0.01f},
              {b.armHalf, 0.04f, b.armHalf * 1.1f}, b.skin);
        f.thigh[s] = m.Node(thigh[s], -1, {side * 0.1f, 0.89f, 0});
        m.Box(f.thigh[s], {0, -0.21f, 0}, {b.legHalf, 0.22f, b.legHalf * 1.05f}, b.legs);
        f.shin[s] = m.Node(shin[s], f.thigh[s], {0, -0.42f, 0});
        m.Box(f.shin[s], {0, -0.2f, 0}, {b.legHalf * 0.85f, 0.21f, b.legHalf * 0.9f}, b.legs);
        m.Box(f.shin[s], {0, -0.42f, 0.04f}, {b.legHalf * 0.95f, 0.03f, b.legHalf * 1.6f}, b.shoe);
    }
    return f;
}

// A walk (or run) cycle of `period` seconds: the legs swing `stride` degrees either way, the
// knees bend up to `knee`, the arms reach forward by `reach` and swing by `armSwing`, the body
// leans by `lean`, sways by `sway` and bobs by `bob` metres.
struct Gait {
    float period, stride, knee, reach, armSwing, lean, sway, bob;
};

void Walk(ModelBuilder& m, const Figure& f, const Gait& g) {
    const float p = g.period;
    const std::vector<float> t = {0, p / 4, p / 2, 3 * p / 4, p};
    for (int s = 0; s < 2; ++s) {
        const float w = s == 0 ? 1.0f : -1.0f;  // the two legs in opposition
        m.Turn("walk", f.thigh[s], kRight, t, {-g.stride * w, 0, g.stride * w, 0, -g.stride * w});
        const float lift = g.knee, rest = g.knee * 0.15f;
        m.Turn("walk", f.shin[s], kRight, t,
               s == 0 ? std::vector<float>{rest, rest, lift, rest * 2, rest}
                      : std::vector<float>{lift, rest * 2, rest, rest, lift});
        m.Turn("walk", f.upperArm[s], kRight, t,
               {-g.reach + g.armSwing * w, -g.reach, -g.reach - g.armSwing * w, -g.reach,
                -g.reach + g.armSwing * w});
        m.Turn("walk", f.forearm[s], kRight, t, {-10, -15, -10, -15, -10});
    }
    m.Channel("walk", f.torso, engine::AnimatedProperty::Translation, t,
              {{0, 0.89f, 0, 0},
               {0, 0.89f + g.bob, 0, 0},
               {0, 0.89f, 0, 0},
               {0, 0.89f + g.bob, 0, 0},
               {0, 0.89f, 0, 0}});
    std::vector<engine::Vector4> torso;
    for (float sway : {g.sway, 0.0f, -g.sway, 0.0f, g.sway}) {
        const engine::Quaternion q =
            engine::AngleAxis(g.lean, kRight) * engine::AngleAxis(sway, kForward);
        torso.emplace_back(q.w, q.x, q.y, q.z);
    }
    m.Channel("walk", f.torso, engine::AnimatedProperty::Rotation, t, torso);
    m.Turn("walk", f.head, kForward, t, {-g.sway, 0, g.sway, 0, -g.sway});
}

void Idle(ModelBuilder& m, const Figure& f, float reach) {
    const std::vector<float> t = {0, 0.8f, 1.6f, 2.4f};
    m.Turn("idle", f.torso, kForward, t, {-3, 3, -2, -3});
    m.Turn("idle", f.head, kForward, t, {6, -8, 4, 6});
    for (int s = 0; s < 2; ++s) {
        const float w = s == 0 ? 1.0f : -1.0f;
        m.Turn("idle", f.upperArm[s], kRight, t, {-reach, -reach - 6 * w, -reach + 4 * w, -reach});
        m.Turn("idle", f.forearm[s], kRight, t, {-12, -18, -10, -12});
    }
}

// One lunge: the body winds back and throws itself forward, the arms come down on the prey.
void Attack(ModelBuilder& m, const Figure& f, float reach, float lunge) {
    const std::vector<float> t = {0, 0.2f, 0.35f, 0.6f};
    m.Turn("attack", f.torso, kRight, t, {5, -12, 28, 5});
    m.Channel("attack", f.torso, engine::AnimatedProperty::Translation, t,
              {{0, 0.89f, 0, 0}, {0, 0.9f, -0.05f, 0}, {0, 0.84f, lunge, 0}, {0, 0.89f, 0, 0}});
    for (int s = 0; s < 2; ++s) {
        m.Turn("attack", f.upperArm[s], kRight, t, {-reach, -150, -35, -reach});
        m.Turn("attack", f.forearm[s], kRight, t, {-10, -40, 0, -10});
    }
    for (int s = 0; s < 2; ++s) {
        // One foot steps into the lunge.
        m.Turn("attack", f.thigh[s], kRight, t,
               s == 0 ? std::vector<float>{0, 5, -30, 0} : std::vector<float>{0, 0, 15, 0});
        m.Turn("attack", f.shin[s], kRight, t,
               s == 0 ? std::vector<float>{0, 10, 20, 0} : std::vector<float>{0, 0, 10, 0});
    }
}

}  // namespace

ModelBuilder Walker() {
    ModelBuilder m;
    const Figure f = Parts(m, {0.19f, 0.12f, 0.0f, 0.055f, 0.075f, 0.12f, kSkinGreen, kShirtBlue,
                               kTrousers, kShoe, true});
    Walk(m, f, {1.2f, 22, 35, 75, 8, 8, 5, 0.03f});
    Idle(m, f, 70);
    Attack(m, f, 75, 0.18f);
    return m;
}

ModelBuilder Runner() {
    ModelBuilder m;
    const Figure f = Parts(
        m, {0.16f, 0.1f, 0.0f, 0.045f, 0.062f, 0.11f, kSkinGrey, kShirtRed, kJeans, kShoe, false});
    Walk(m, f, {0.7f, 38, 75, 45, 30, 18, 3, 0.05f});
    Idle(m, f, 40);
    Attack(m, f, 45, 0.25f);
    return m;
}

ModelBuilder Brute() {
    ModelBuilder m;
    const Figure f = Parts(
        m, {0.28f, 0.17f, 0.05f, 0.085f, 0.1f, 0.13f, kSkinDark, kVest, kShorts, kShoe, false});
    Walk(m, f, {1.5f, 18, 25, 25, 14, 6, 8, 0.02f});
    Idle(m, f, 15);
    Attack(m, f, 25, 0.12f);
    return m;
}

}  // namespace tools
