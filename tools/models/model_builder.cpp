/*
 * Gathers coloured triangles and keyframed channels per node, then writes them out as one
 * self-contained glTF text. The solid shapes all come down to Triangle, which appends three
 * corners to a node's list, and Turn comes down to Channel, which files keys under an animation's
 * name. The index that Node returns is the handle for all of these calls and becomes the glTF node
 * index too, so a node must be made before anything is attached to it. Everything is held in the
 * engine's axes until ToGltf, which reads the stored lists without changing them and mirrors x as
 * it writes.
 */
#include "model_builder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include <nlohmann/json.hpp>

namespace tools {
namespace {

constexpr float kPi = 3.14159265f;

// Packs each three bytes into 24 bits and cuts those into four 6-bit digits. Bytes missing from
// the last group count as zero, and digits with no data behind them become '='. The single byte
// 0xFF gives the digits 63 and 48, so "/w==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each started group of three: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t n = (b0 << 16) | (b1 << 8) | b2;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Rounded to 1/10000: the files stay short and read the same on every machine.
double Round(float v) {
    return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}

// Appends the float's four bytes as they lie in memory; memcpy reads them without breaking the
// aliasing rules.
void PutFloat(std::vector<std::uint8_t>& out, float v) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// glTF's +x is the model's left: positions and directions mirror x, turns mirror with it.
Vector3 Mirror(const Vector3& v) {
    return {-v.x, v.y, v.z};
}
// A mirror in x keeps turns about x and reverses those about y and z, so only the y and z parts
// change sign: 30 degrees about y becomes -30.
Quaternion Mirror(const Quaternion& q) {
    return {q.w, q.x, -q.y, -q.z};
}

}  // namespace

// A parent of -1 makes a root; otherwise it is the index of an earlier call, and the position is
// relative to that parent. Callers get an index because it stays good when nodes_ grows, as a
// pointer would not.
int ModelBuilder::Node(const std::string& name, int parent, const Vector3& position,
                       const Quaternion& rotation) {
    nodes_.push_back({name, parent, position, rotation, {}});
    return static_cast<int>(nodes_.size()) - 1;
}

// The normal follows the winding: a, b, c must run anticlockwise as seen from outside. Corners are
// added in threes and nowhere else, which ToGltf relies on when it steps through the list.
void ModelBuilder::Triangle(int node, const Vector3& a, const Vector3& b, const Vector3& c,
                            const Vector3& colour) {
    const Vector3 n = glm::cross(b - a, c - a);
    // The cross product's length is twice the area. A collapsed triangle, such as one at a ring of
    // radius zero, has no direction to normalize and would put NaNs into the file.
    if (glm::length(n) < 1e-9f) return;
    const Vector3 normal = glm::normalize(n);
    auto& v = nodes_[static_cast<std::size_t>(node)].vertices;
    v.push_back({a, normal, colour});
    v.push_back({b, normal, colour});
    v.push_back({c, normal, colour});
}

// Lets the round shapes pass corners in either order: if the winding's normal points against
// outward, b and c change places. Only the sign of the dot product counts, so outward need not be
// of unit length.
void ModelBuilder::Facing(int node, const Vector3& a, const Vector3& b, const Vector3& c,
                          const Vector3& outward, const Vector3& colour) {
    if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
        Triangle(node, a, b, c, colour);
    } else {
        Triangle(node, a, c, b, colour);
    }
}

// The corners go round the edge in order and the split runs from a to c; crossing the order would
// fold the face over itself.
void ModelBuilder::Quad(int node, const Vector3& a, const Vector3& b, const Vector3& c,
                        const Vector3& d, const Vector3& colour) {
    Triangle(node, a, b, c, colour);
    Triangle(node, a, c, d, colour);
}

// Corners 0 to 3 go round the bottom from back left (back right, front right, front left), and 4
// to 7 stand above them in the same order. The windings below are fixed for that order and nothing
// checks them, so a single negative half size would turn every face inward.
void ModelBuilder::Hexahedron(int node, const std::array<Vector3, 8>& p, const Vector3& colour) {
    Quad(node, p[0], p[1], p[2], p[3], colour);  // bottom
    Quad(node, p[4], p[7], p[6], p[5], colour);  // top
    Quad(node, p[3], p[2], p[6], p[7], colour);  // front
    Quad(node, p[0], p[4], p[5], p[1], colour);  // back
    Quad(node, p[1], p[5], p[6], p[2], colour);  // right
    Quad(node, p[0], p[3], p[7], p[4], colour);  // left
}

// The half sizes reach both ways from the centre, so a half of 0.1 gives a side of 0.2.
void ModelBuilder::Box(int node, const Vector3& centre, const Vector3& half,
                       const Vector3& colour) {
    Tapered(node, centre, half, 1.0f, 1.0f, 0.0f, colour);
}

// The bottom keeps the full half sizes; only the top is scaled about the centre line and then
// moved along z by topShift, which makes the front and back slope differently.
void ModelBuilder::Tapered(int node, const Vector3& c, const Vector3& h, float topScaleX,
                           float topScaleZ, float topShift, const Vector3& colour) {
    // The bull's body, centre y -0.12 and half sizes 1.0, 0.32, 2.1 with scales 0.96 and 0.97,
    // runs from y -0.44 to 0.20. Its top has half sizes 0.96 and 2.037, and a shift of -0.05 puts
    // it from z -2.087 to 1.987.
    const float tx = h.x * topScaleX, tz = h.z * topScaleZ, top = c.y + h.y, bottom = c.y - h.y;
    Hexahedron(node,
               {{{c.x - h.x, bottom, c.z - h.z},
                 {c.x + h.x, bottom, c.z - h.z},
                 {c.x + h.x, bottom, c.z + h.z},
                 {c.x - h.x, bottom, c.z + h.z},
                 {c.x - tx, top, c.z - tz + topShift},
                 {c.x + tx, top, c.z - tz + topShift},
                 {c.x + tx, top, c.z + tz + topShift},
                 {c.x - tx, top, c.z + tz + topShift}}},
               colour);
}

// The axis lies along x, as a wheel's axle does. Each side is a flat strip of two triangles, and
// each cap is a fan round its centre, so every step of the loop adds four triangles: 40 for a tyre
// of 10 sides.
void ModelBuilder::Cylinder(int node, const Vector3& centre, float radius, float halfWidth,
                            int sides, const Vector3& colour, const Vector3& capColour) {
    const auto ring = [&](int i, float x) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        return centre + Vector3(x, radius * std::cos(a), radius * std::sin(a));
    };
    for (int i = 0; i < sides; ++i) {
        const Vector3 l0 = ring(i, -halfWidth), l1 = ring(i + 1, -halfWidth);
        const Vector3 r0 = ring(i, halfWidth), r1 = ring(i + 1, halfWidth);
        // From the centre to the middle of the strip. The two ends cancel in x, leaving a purely
        // radial direction for Facing.
        const Vector3 out = 0.25f * (l0 + l1 + r0 + r1) - centre;
        Facing(node, l0, l1, r1, out, colour);
        Facing(node, l0, r1, r0, out, colour);
        Facing(node, centre + Vector3(halfWidth, 0, 0), r1, r0, engine::kRight, capColour);
        Facing(node, centre - Vector3(halfWidth, 0, 0), l0, l1, -engine::kRight, capColour);
    }
}

// Like Cylinder, but between two free points and with a radius for each end. The points must
// differ, since the axis is their normalized difference.
void ModelBuilder::Tube(int node, const Vector3& from, const Vector3& to, float fromRadius,
                        float toRadius, int sides, const Vector3& colour,
                        const Vector3& capColour) {
    const Vector3 axis = glm::normalize(to - from);
    // The cross product needs a helper that is not parallel to the axis: up serves until the axis
    // is nearly vertical, then right takes over. Without the switch an upright tube would
    // normalize a zero vector.
    const Vector3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? engine::kUp : engine::kRight));
    const Vector3 other = glm::cross(axis, side);
    const auto ring = [&](const Vector3& centre, float radius, int i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        return centre + radius * (std::cos(a) * side + std::sin(a) * other);
    };
    const Vector3 mid = 0.5f * (from + to);
    for (int i = 0; i < sides; ++i) {
        const Vector3 a0 = ring(from, fromRadius, i), a1 = ring(from, fromRadius, i + 1);
        const Vector3 b0 = ring(to, toRadius, i), b1 = ring(to, toRadius, i + 1);
        // The ring centres average to mid and drop out, so what is left points straight away from
        // the axis, even when the two radii differ.
        const Vector3 out = 0.25f * (a0 + a1 + b0 + b1) - mid;
        Facing(node, a0, a1, b1, out, colour);
        Facing(node, a0, b1, b0, out, colour);
        Facing(node, from, a1, a0, -axis, capColour);
        Facing(node, to, b0, b1, axis, capColour);
    }
}

// Each side adds one sloping face up to the tip and one slice of the base disc, so the kitten's
// four-sided ear has 8 triangles. Base and tip must differ, as for Tube.
void ModelBuilder::Cone(int node, const Vector3& base, const Vector3& tip, float radius, int sides,
                        const Vector3& colour) {
    const Vector3 axis = glm::normalize(tip - base);
    const Vector3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? engine::kUp : engine::kRight));
    const Vector3 other = glm::cross(axis, side);
    const Vector3 mid = 0.5f * (base + tip);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0 = base + radius * (std::cos(a0) * side + std::sin(a0) * other);
        const Vector3 p1 = base + radius * (std::cos(a1) * side + std::sin(a1) * other);
        // Whichever way the ring turns, each face is wound to face away from the cone's middle.
        if (glm::dot(glm::cross(p1 - p0, tip - p0), (p0 + p1 + tip) / 3.0f - mid) > 0.0f) {
            Triangle(node, p0, p1, tip, colour);
            // The base slice runs round the ring the opposite way to the sloping face, so the one
            // test above settles both and the disc faces away from the tip.
            Triangle(node, base, p1, p0, colour);
        } else {
            Triangle(node, p1, p0, tip, colour);
            Triangle(node, base, p0, p1, colour);
        }
    }
}

// Times must not be empty and must ascend, with one value for each time. A rotation's value is
// packed w, x, y, z; a translation or scale uses x, y, z and its fourth number is ignored. An
// animation comes into being the first time its name is used, and keeps that place in the file.
void ModelBuilder::Channel(const std::string& animation, int node,
                           engine::AnimatedProperty property, const std::vector<float>& times,
                           const std::vector<engine::Vector4>& values) {
    AnimationDef* found = nullptr;
    for (AnimationDef& a : animations_) {
        if (a.name == animation) found = &a;
    }
    if (!found) {
        animations_.push_back({animation, {}});
        // The pointer is taken after push_back, because growth may move the whole list.
        found = &animations_.back();
    }
    found->channels.push_back({node, property, times, values});
}

// Degrees are turns away from the node's rest rotation. glTF allows one channel for each node and
// property in an animation, so a turn about two axes has to be composed first and given to
// Channel, as Walk does for the torso.
void ModelBuilder::Turn(const std::string& animation, int node, const Vector3& axis,
                        const std::vector<float>& times, const std::vector<float>& degrees) {
    std::vector<engine::Vector4> values;
    const Quaternion rest = nodes_[static_cast<std::size_t>(node)].rotation;
    for (float d : degrees) {
        // An animated rotation replaces the node's own, so the rest rotation has to be part of
        // every key. With the turn on the right, the axis is read in the node's own rested frame.
        const Quaternion q = rest * engine::AngleAxis(d, axis);
        values.emplace_back(q.w, q.x, q.y, q.z);
    }
    Channel(animation, node, engine::AnimatedProperty::Rotation, times, values);
}

// Works in three stages: nodes with their meshes, then animations, then the document round them.
// Data is appended to one buffer, while views and accessors note where each run lies and are
// referred to by index. The ordered JSON keeps keys as inserted, so equal input gives equal text,
// which the --check comparison needs.
std::string ModelBuilder::ToGltf() const {
    using nlohmann::ordered_json;
    std::vector<std::uint8_t> buffer;
    ordered_json views = ordered_json::array(), accessors = ordered_json::array();
    const auto addView = [&](std::size_t offset, std::size_t length, int target) {
        ordered_json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
        // Zero means no target: animation data goes without one, vertices and indices name theirs.
        if (target) view["target"] = target;
        views.push_back(view);
        return static_cast<int>(views.size()) - 1;
    };
    const auto addAccessor = [&](int view, std::size_t count, const char* type,
                                 ordered_json extra) {
        ordered_json accessor = {
            {"bufferView", view}, {"componentType", 5126}, {"count", count}, {"type", type}};
        // Extras are laid over the defaults, so they can replace as well as add: the index
        // accessor changes componentType to 5123 because its values are two-byte integers, not
        // floats.
        for (auto& [k, v] : extra.items())
            accessor[k] = v;
        accessors.push_back(accessor);
        return static_cast<int>(accessors.size()) - 1;
    };
    const auto vec3 = [](const Vector3& v) {
        return ordered_json::array({Round(v.x), Round(v.y), Round(v.z)});
    };

    ordered_json meshes = ordered_json::array(), nodes = ordered_json::array();
    // Nodes know their parent but glTF lists children, so the links are turned round first. Nodes
    // are written in their stored order, which keeps the channels' node indices valid.
    std::vector<std::vector<int>> children(nodes_.size());
    ordered_json roots = ordered_json::array();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].parent >= 0) {
            children[static_cast<std::size_t>(nodes_[i].parent)].push_back(static_cast<int>(i));
        } else {
            roots.push_back(i);
        }
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const NodeDef& def = nodes_[i];
        ordered_json node = {{"name", def.name}};
        // A zero translation or an identity rotation is what glTF assumes when the key is absent.
        if (def.position != Vector3(0.0f)) node["translation"] = vec3(Mirror(def.position));
        if (def.rotation != Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) {
            const Quaternion q = Mirror(def.rotation);
            // glTF puts w last, whereas the Quaternion constructor takes it first.
            node["rotation"] = {Round(q.x), Round(q.y), Round(q.z), Round(q.w)};
        }
        if (!children[i].empty()) node["children"] = children[i];
        if (!def.vertices.empty()) {
            // Corners shared by the faces that meet there with the same normal and colour are
            // one vertex (a box has 24, not 36), in the glTF axes; the triangles' corners in the
            // glTF order (mirrored faces wind the other way).
            std::vector<Vertex> unique;
            std::vector<std::uint16_t> indices;
            // Keyed on the rounded numbers, so corners that differ only by float noise merge. Zero
            // and minus zero compare equal, so mirroring an x of 0 does not split a corner.
            std::map<std::array<double, 9>, std::uint16_t> seen;
            for (std::size_t t = 0; t < def.vertices.size(); t += 3) {
                for (std::size_t k : {t, t + 2, t + 1}) {
                    const Vertex& v = def.vertices[k];
                    const Vector3 p = Mirror(v.position), n = Mirror(v.normal);
                    const std::array<double, 9> key = {
                        Round(p.x),        Round(p.y),        Round(p.z),
                        Round(n.x),        Round(n.y),        Round(n.z),
                        Round(v.colour.x), Round(v.colour.y), Round(v.colour.z)};
                    // Offers the next free index; if the corner is already known, emplace leaves
                    // the map alone and hands back the old one. Indices are 16 bits wide, so a
                    // node must stay below 65,536 distinct corners.
                    auto [at, fresh] = seen.emplace(key, static_cast<std::uint16_t>(unique.size()));
                    if (fresh) {
                        const auto f = [&](int i) {
                            return static_cast<float>(key[static_cast<std::size_t>(i)]);
                        };
                        // Built from the key, not from the corner, so the buffer holds the same
                        // rounded values that the merge and the bounds below go by.
                        unique.push_back({Vector3(f(0), f(1), f(2)), Vector3(f(3), f(4), f(5)),
                                          Vector3(f(6), f(7), f(8))});
                    }
                    indices.push_back(at->second);
                }
            }
            const std::size_t count = unique.size();
            // glTF requires bounds on positions. These start inside out, and the first corner
            // replaces both.
            Vector3 low(1e9f), high(-1e9f);
            const std::size_t start = buffer.size();
            for (const Vertex& v : unique) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
                for (float f : {v.position.x, v.position.y, v.position.z})
                    PutFloat(buffer, f);
            }
            // Three floats take 12 bytes, so a lone box with 24 corners fills 288 bytes here, and
            // again for its normals and its colours.
            const int positions = addAccessor(addView(start, count * 12, 34962), count, "VEC3",
                                              {{"min", vec3(low)}, {"max", vec3(high)}});
            const std::size_t normalStart = buffer.size();
            for (const Vertex& v : unique) {
                for (float f : {v.normal.x, v.normal.y, v.normal.z})
                    PutFloat(buffer, f);
            }
            const int normals =
                addAccessor(addView(normalStart, count * 12, 34962), count, "VEC3", {});
            const std::size_t colourStart = buffer.size();
            for (const Vertex& v : unique) {
                for (float f : {v.colour.x, v.colour.y, v.colour.z})
                    PutFloat(buffer, f);
            }
            const int colours =
                addAccessor(addView(colourStart, count * 12, 34962), count, "VEC3", {});
            const std::size_t indexStart = buffer.size();
            for (std::uint16_t i : indices) {
                // Low byte first, as glTF asks: 300 is written as 0x2C, 0x01.
                buffer.push_back(static_cast<std::uint8_t>(i & 0xff));
                buffer.push_back(static_cast<std::uint8_t>(i >> 8));
            }
            // Floats come next, for another mesh or an animation, and must start on a multiple of
            // four. One triangle's 6 bytes are padded to 8, while its view still counts 6.
            while (buffer.size() % 4)
                buffer.push_back(0);
            const int indexAccessor =
                addAccessor(addView(indexStart, indices.size() * 2, 34963), indices.size(),
                            "SCALAR", {{"componentType", 5123}});
            meshes.push_back(
                {{"name", def.name},
                 {"primitives",
                  {{{"attributes",
                     {{"POSITION", positions}, {"NORMAL", normals}, {"COLOR_0", colours}}},
                    {"indices", indexAccessor},
                    {"material", 0}}}}});
            node["mesh"] = meshes.size() - 1;
        }
        nodes.push_back(node);
    }

    ordered_json animations = ordered_json::array();
    for (const AnimationDef& animation : animations_) {
        ordered_json channels = ordered_json::array(), samplers = ordered_json::array();
        for (const ChannelDef& channel : animation.channels) {
            const std::size_t timeStart = buffer.size();
            float last = 0.0f;
            for (float t : channel.times) {
                // Times are rounded before they are stored, and last repeats the stored value. It
                // serves as the accessor's max, which holds only because the times ascend.
                PutFloat(buffer, static_cast<float>(Round(t)));
                last = static_cast<float>(Round(t));
            }
            const int input =
                addAccessor(addView(timeStart, channel.times.size() * 4, 0), channel.times.size(),
                            "SCALAR", {{"min", {Round(channel.times.front())}}, {"max", {last}}});
            const bool rotation = channel.property == engine::AnimatedProperty::Rotation;
            const std::size_t valueStart = buffer.size();
            for (const engine::Vector4& v : channel.values) {
                if (rotation) {
                    // The packed value has w in its x slot, so passing the four in order suits the
                    // w-first constructor. A turn of 90 degrees about y arrives as 0.7071, 0,
                    // 0.7071, 0 and is written as 0, -0.7071, 0, 0.7071.
                    const Quaternion q = Mirror(glm::normalize(Quaternion(v.x, v.y, v.z, v.w)));
                    for (float f : {q.x, q.y, q.z, q.w})
                        PutFloat(buffer, static_cast<float>(Round(f)));
                } else {
                    Vector3 p(v);
                    // Scale factors have no left or right, so only translations are mirrored.
                    if (channel.property == engine::AnimatedProperty::Translation) p = Mirror(p);
                    for (float f : {p.x, p.y, p.z})
                        PutFloat(buffer, static_cast<float>(Round(f)));
                }
            }
            const int output =
                addAccessor(addView(valueStart, channel.values.size() * (rotation ? 16 : 12), 0),
                            channel.values.size(), rotation ? "VEC4" : "VEC3", {});
            // Each channel gets a sampler of its own, pushed just before it, so the two lists run
            // in step.
            samplers.push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
            const char* path = rotation ? "rotation"
                               : channel.property == engine::AnimatedProperty::Scale
                                   ? "scale"
                                   : "translation";
            channels.push_back({{"sampler", samplers.size() - 1},
                                {"target", {{"node", channel.node}, {"path", path}}}});
        }
        animations.push_back(
            {{"name", animation.name}, {"channels", channels}, {"samplers", samplers}});
    }

    ordered_json gltf;
    gltf["asset"] = {{"version", "2.0"}, {"generator", "Horde Smash make_models"}};
    gltf["scene"] = 0;
    gltf["scenes"] = {{{"nodes", roots}}};
    gltf["nodes"] = nodes;
    gltf["meshes"] = meshes;
    // The one material, index 0, which every mesh names. Its white base colour multiplies the
    // vertex colours and so leaves them as they are.
    gltf["materials"] = {
        {{"name", "paint"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 1}}}}};
    // glTF does not allow an empty list here, so a still model leaves the key out.
    if (!animations.empty()) gltf["animations"] = animations;
    gltf["accessors"] = accessors;
    gltf["bufferViews"] = views;
    // The length counts the raw bytes, not the longer Base64 text. Holding the data in the URI
    // means that no second file has to travel with the model.
    gltf["buffers"] = {{{"byteLength", buffer.size()},
                        {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}};
    return gltf.dump(1) + "\n";
}

}  // namespace tools
