#pragma once
// Builds low-poly models from code and writes them as glTF 2.0 text files: the tool that makes
// the game's models (make_models.cpp) describes each one with this.
//
//   tools::ModelBuilder car;
//   int body = car.Node("Body");
//   car.Box(body, {0, 0, 0}, {1.0f, 0.3f, 2.1f}, kRed);         // centre, half extents, colour
//   int wheel = car.Node("WheelFL", -1, {-0.8f, -0.35f, 1.3f});
//   car.Cylinder(wheel, {0, 0, 0}, 0.4f, 0.15f, 10, kTyre);      // along x
//   car.Channel("spin", wheel, engine::AnimatedProperty::Rotation, {0, 1}, {...});
//   std::string text = car.ToGltf();
//
// Everything is given in the engine's axes (x right, y up, z forward, faces wound as
// primitive_mesh.h says); the writer mirrors x into glTF's axes, as the loader mirrors it back.
// Faces are flat: each has its own vertices with the face's normal and colour. The output
// depends on nothing but the calls, so the committed files can be compared with a fresh run.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/model.h"

namespace tools {

using engine::Quaternion;
using engine::Vector3;

class ModelBuilder {
public:
    // A node under `parent` (-1: a root) at `position` turned by `rotation`; its index.
    int Node(const std::string& name, int parent = -1, const Vector3& position = Vector3(0.0f),
             const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

    // Shapes, in the node's frame.
    // A box of half extents `half` about `centre`.
    void Box(int node, const Vector3& centre, const Vector3& half, const Vector3& colour);
    // A box whose top face is `topScale` of its bottom in x and z (a cabin, a hood) and whose
    // top is moved by `topShift` along z.
    void Tapered(int node, const Vector3& centre, const Vector3& half, float topScaleX,
                 float topScaleZ, float topShift, const Vector3& colour);
    // Eight corners: bottom (y low) -x-z, +x-z, +x+z, -x+z, then the top ones in the same order.
    void Hexahedron(int node, const std::array<Vector3, 8>& corners, const Vector3& colour);
    // A cylinder along x of `radius`, `halfWidth` either side of `centre`, with `sides` flat
    // sides; the caps in `capColour`.
    void Cylinder(int node, const Vector3& centre, float radius, float halfWidth, int sides,
                  const Vector3& colour, const Vector3& capColour);
    // A tube from a ring of `fromRadius` round `from` to one of `toRadius` round `to`, with
    // `sides` flat sides and caps in `capColour`: posts, logs, barrels, trunks and branches.
    void Tube(int node, const Vector3& from, const Vector3& to, float fromRadius, float toRadius,
              int sides, const Vector3& colour, const Vector3& capColour);
    // A cone from a round base at `base` to a point `tip`.
    void Cone(int node, const Vector3& base, const Vector3& tip, float radius, int sides,
              const Vector3& colour);
    void Triangle(int node, const Vector3& a, const Vector3& b, const Vector3& c,
                  const Vector3& colour);

    // A keyframed channel of animation `animation` (made on first use): `values` hold x, y, z
    // (translation, scale) or the quaternion's w, x, y, z as glm keeps it (rotation), one per time.
    void Channel(const std::string& animation, int node, engine::AnimatedProperty property,
                 const std::vector<float>& times, const std::vector<engine::Vector4>& values);
    // A rotation channel from angles about one axis, in degrees.
    void Turn(const std::string& animation, int node, const Vector3& axis,
              const std::vector<float>& times, const std::vector<float>& degrees);

    std::string ToGltf() const;

private:
    struct Vertex {
        Vector3 position, normal, colour;
    };
    struct NodeDef {
        std::string name;
        int parent;
        Vector3 position;
        Quaternion rotation;
        std::vector<Vertex> vertices;  // three per triangle
    };
    struct ChannelDef {
        int node;
        engine::AnimatedProperty property;
        std::vector<float> times;
        std::vector<engine::Vector4> values;
    };
    struct AnimationDef {
        std::string name;
        std::vector<ChannelDef> channels;
    };
    // The triangle wound so that it faces `outward`.
    void Facing(int node, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& outward, const Vector3& colour);
    void Quad(int node, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector3& colour);

    std::vector<NodeDef> nodes_;
    std::vector<AnimationDef> animations_;
};

}  // namespace tools
