/*
 * Turns a glTF document, from a file or from JSON text in memory, into the engine's Model. Both
 * entry points let tinygltf parse it and pass the result to Convert, which runs a Reader over it.
 * The Reader walks the node tree from the scene's roots, reads a mesh when the first node using it
 * turns up, and reads the animations last, because their channels are matched to nodes through the
 * table the walk fills. Positions, normals, turns and triangle winding are mirrored in x on the
 * way. The first error stops the reading, with a message naming the file and the place.
 */
#include "engine/render/gltf_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {
namespace {

// glTF's +x is the model's left, the engine's is its right: mirror x.
Vector3 Mirror(const Vector3& v) {
    // Used for normals as well as positions: a mirror keeps lengths, so a unit normal stays one.
    return {-v.x, v.y, v.z};
}
// The same mirror for a turn: the part about x stays, the parts about y and z change sign. A
// quarter turn about y that took +z to +x becomes (0.707, 0, -0.707, 0) in w, x, y, z order and
// takes +z to -x.
Quaternion Mirror(const Quaternion& q) {
    return {q.w, q.x, -q.y, -q.z};
}

// Three-part vectors are checked with this too, padded with a 0 that cannot fail the test.
bool Finite(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// One pass over one parsed document. Its methods return false as soon as something is wrong, with
// error_ already set by Fail, so callers just pass the false on. What has been added to the Model
// by then stays there; Convert does the clearing.
class Reader {
public:
    // Keeps references to the document and the error string and a view of the file name, so all
    // three have to outlive the Reader.
    Reader(const tinygltf::Model& gltf, std::string_view file, std::string& error)
        : gltf_(gltf), file_(file), error_(error) {}

    bool Read(Model& out);

private:
    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        error_ = fmt::format("{}: {}: {}", file_, where, what);
        return false;
    }

    // Reads accessor `index` as `components` floats per element (integers normalised when the
    // accessor says so, as colours are); false, with the error set, when it cannot be.
    bool Floats(int index, int components, std::vector<float>& out, const std::string& where);
    bool Indices(int index, std::vector<std::uint32_t>& out, const std::string& where);
    // The bytes of element `i` of an accessor, checked to lie inside its buffer.
    const unsigned char* Element(const tinygltf::Accessor& accessor, std::size_t i,
                                 std::size_t elementSize) const;

    bool ReadNode(int index, int parent, Model& out, int depth);
    bool ReadMesh(int index, ModelMesh& out);
    bool ReadAnimation(const tinygltf::Animation& animation, std::size_t index, Model& out);

    const tinygltf::Model& gltf_;
    std::string_view file_;
    std::string& error_;
    std::vector<int> nodeIndex_;  // the glTF node's index in out.nodes, -1 until read
    std::vector<int> meshIndex_;  // the glTF mesh's index in out.meshes, -1 until read
};

// Follows accessor, buffer view and buffer, and returns null when a link is missing or the bytes
// run past the view or the buffer. The stride comes from the view when vertex data is interleaved:
// with a stride of 24 and an accessor offset of 12, element 2 starts at 12 + 48 = 60, and its 12
// bytes need a view of at least 72. The pointer goes into the buffer's own storage and may be
// unaligned.
const unsigned char* Reader::Element(const tinygltf::Accessor& accessor, std::size_t i,
                                     std::size_t elementSize) const {
    if (accessor.bufferView < 0 ||
        static_cast<std::size_t>(accessor.bufferView) >= gltf_.bufferViews.size())
        return nullptr;
    const tinygltf::BufferView& view =
        gltf_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size())
        return nullptr;
    const std::vector<unsigned char>& data =
        gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int stride = accessor.ByteStride(view);
    // ByteStride gives -1 for a stride that does not fit the component type.
    if (stride <= 0) return nullptr;
    const std::size_t inView = accessor.byteOffset + i * static_cast<std::size_t>(stride);
    if (inView + elementSize > view.byteLength) return nullptr;
    const std::size_t at = view.byteOffset + inView;
    // The second test catches a sum that wrapped round past the largest size_t.
    if (at + elementSize > data.size() || at + elementSize < at) return nullptr;
    return data.data() + at;
}

// On success `out` holds count * components finite floats, packed without the stride's gaps; an
// accessor with no elements gives an empty list and still succeeds. The component count must match
// exactly, so callers can index the result without checking it again.
bool Reader::Floats(int index, int components, std::vector<float>& out, const std::string& where) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size())
        return Fail(where, fmt::format("accessor {} does not exist", index));
    const tinygltf::Accessor& accessor = gltf_.accessors[static_cast<std::size_t>(index)];
    const std::string place = fmt::format("{}, accessor {}", where, index);
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (have != components)
        return Fail(place,
                    fmt::format("has {} components an element, {} are needed", have, components));
    const int size =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (size <= 0) return Fail(place, "has an unknown component type");
    // Unsigned bytes and shorts pass even without the normalised flag and are scaled to 0..1 below
    // like the flagged ones. Signed and 32-bit integers without the flag stop here.
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor.normalized &&
        accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        return Fail(place, "holds integers where numbers are needed");
    out.resize(accessor.count * static_cast<std::size_t>(components));
    const std::size_t elementSize = static_cast<std::size_t>(size * components);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* bytes = Element(accessor, i, elementSize);
        if (!bytes) return Fail(place, fmt::format("element {} lies outside its buffer", i));
        for (int c = 0; c < components; ++c) {
            const unsigned char* p = bytes + c * size;
            float value = 0.0f;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&value, p, sizeof value);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // The largest integer maps to 1: a byte of 51 becomes 51 / 255 = 0.2.
                    value = static_cast<float>(*p) / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v = 0;
                    // Copied rather than read through a cast pointer, since the bytes need not be
                    // aligned for the type.
                    std::memcpy(&v, p, sizeof v);
                    value = static_cast<float>(v) / 65535.0f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // Signed types have one more step below zero than above: -128 / 127 is about
                    // -1.008, so it is held at -1.
                    value =
                        std::max(static_cast<float>(static_cast<std::int8_t>(*p)) / 127.0f, -1.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t v = 0;
                    std::memcpy(&v, p, sizeof v);
                    value = std::max(static_cast<float>(v) / 32767.0f, -1.0f);
                    break;
                }
                default:
                    return Fail(place, "has a component type numbers cannot be read from");
            }
            // Refusing infinities and NaN here spares the users of positions, colours and key
            // times a check of their own.
            if (!std::isfinite(value))
                return Fail(place, fmt::format("element {} is not a number", i));
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = value;
        }
    }
    return true;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits without scaling them. Whether they name existing
// vertices is left to ReadMesh, which knows the vertex count.
bool Reader::Indices(int index, std::vector<std::uint32_t>& out, const std::string& where) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size())
        return Fail(where, fmt::format("accessor {} does not exist", index));
    const tinygltf::Accessor& accessor = gltf_.accessors[static_cast<std::size_t>(index)];
    const std::string place = fmt::format("{}, index accessor {}", where, index);
    if (accessor.type != TINYGLTF_TYPE_SCALAR)
        return Fail(place, "is not a list of single numbers");
    std::size_t size = 0;
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            size = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            size = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            size = 4;
            break;
        default:
            return Fail(place, "holds no unsigned integers");
    }
    out.resize(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = Element(accessor, i, size);
        if (!p) return Fail(place, fmt::format("element {} lies outside its buffer", i));
        std::uint32_t v = 0;
        if (size == 1) {
            v = *p;
        } else if (size == 2) {
            std::uint16_t s = 0;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        out[i] = v;
    }
    return true;
}

// Gathers the triangle primitives of one glTF mesh into a single vertex and index list, with
// material and vertex colours multiplied into each vertex. Primitives of other modes are skipped,
// so a mesh made only of those comes out empty. `index` must be valid; ReadNode checks it before
// the call.
bool Reader::ReadMesh(int index, ModelMesh& out) {
    const tinygltf::Mesh& mesh = gltf_.meshes[static_cast<std::size_t>(index)];
    out.name = mesh.name;
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
        const tinygltf::Primitive& primitive = mesh.primitives[p];
        const std::string where =
            fmt::format("mesh {} (\"{}\"), primitive {}", index, mesh.name, p);
        // Lines and points have no place in a lit, solid model.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return Fail(where, "has no POSITION");
        std::vector<float> positions, normals, colours;
        if (!Floats(position->second, 3, positions, where)) return false;
        // The other attributes are held to this count, because the vertex loop below reads all of
        // them with the same i.
        const std::size_t count = positions.size() / 3;
        if (const auto n = primitive.attributes.find("NORMAL"); n != primitive.attributes.end()) {
            if (!Floats(n->second, 3, normals, where)) return false;
            if (normals.size() != positions.size())
                return Fail(where, "has a NORMAL for some vertices only");
        }
        int colourComponents = 0;
        if (const auto c = primitive.attributes.find("COLOR_0"); c != primitive.attributes.end()) {
            const int index = c->second;
            // Colours come as RGB or RGBA, so the accessor's type decides the stride through the
            // list; the alpha is read but not used. An index out of range falls to 3 here and is
            // then reported by Floats.
            colourComponents =
                index >= 0 && static_cast<std::size_t>(index) < gltf_.accessors.size() &&
                        gltf_.accessors[static_cast<std::size_t>(index)].type == TINYGLTF_TYPE_VEC4
                    ? 4
                    : 3;
            if (!Floats(index, colourComponents, colours, where)) return false;
            if (colours.size() / static_cast<std::size_t>(colourComponents) != count)
                return Fail(where, "has a COLOR_0 for some vertices only");
        }
        // White leaves the vertex colours as they are when the primitive has no material.
        Vector3 base(1.0f);
        if (primitive.material >= 0) {
            if (static_cast<std::size_t>(primitive.material) >= gltf_.materials.size())
                return Fail(where, fmt::format("material {} does not exist", primitive.material));
            const std::vector<double>& factor =
                gltf_.materials[static_cast<std::size_t>(primitive.material)]
                    .pbrMetallicRoughness.baseColorFactor;
            if (factor.size() >= 3)
                base = Vector3(static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                               static_cast<float>(factor[2]));
        }
        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0) {
            if (!Indices(primitive.indices, indices, where)) return false;
        } else {
            // Without an index list the vertices are taken in order, three to a triangle; writing
            // out 0, 1, 2... lets the rest of the method treat both kinds alike.
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                indices[i] = static_cast<std::uint32_t>(i);
        }
        // The triangle loop reads three indices at a time and relies on this to stay inside the
        // list.
        if (indices.size() % 3 != 0)
            return Fail(where, "has a number of indices that is not a multiple of 3");

        // The mesh's primitives share one vertex list, so this one's indices are shifted by the
        // vertices already there: with first = 100, index 5 is stored as 105.
        const std::size_t first = out.data.vertices.size();
        // Indices are stored in 16 bits, and the limit is on the whole mesh: 40000 vertices from
        // one primitive and 30000 from the next are refused, though each would fit alone. It is
        // what keeps the casts below from cutting an index short.
        if (first + count > std::numeric_limits<std::uint16_t>::max())
            return Fail(where, "has more than 65535 vertices in its mesh");
        for (std::size_t i = 0; i < count; ++i) {
            MeshVertex v;
            v.position =
                Mirror(Vector3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]));
            if (!normals.empty())
                v.normal = Mirror(Vector3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]));
            v.color = base;
            if (colourComponents > 0) {
                const std::size_t at = i * static_cast<std::size_t>(colourComponents);
                v.color *= Vector3(colours[at], colours[at + 1], colours[at + 2]);
            }
            out.data.vertices.push_back(v);
        }
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            // All three corners are checked before any is used, as they index the vertex list both
            // here and in the normals' loop.
            for (int k = 0; k < 3; ++k) {
                if (indices[t + static_cast<std::size_t>(k)] >= count)
                    return Fail(where,
                                fmt::format("index {} names vertex {} of {}",
                                            t + static_cast<std::size_t>(k),
                                            indices[t + static_cast<std::size_t>(k)], count));
            }
            // Mirroring turns the winding; the second and third corners swap to keep the
            // faces outward.
            out.data.indices.push_back(static_cast<std::uint16_t>(first + indices[t]));
            out.data.indices.push_back(static_cast<std::uint16_t>(first + indices[t + 2]));
            out.data.indices.push_back(static_cast<std::uint16_t>(first + indices[t + 1]));
        }
        if (normals.empty()) {
            // Normals from the faces around each vertex, weighted by their area.
            for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
                // Corners are taken in the swapped order stored above, so the cross product points
                // outward. A glTF triangle (0,0,0), (1,0,0), (0,1,0) faces +z; mirrored and
                // swapped it is (0,0,0), (0,1,0), (-1,0,0), whose cross product is again (0,0,1).
                // Its length is twice the triangle's area, which is where the weighting comes
                // from.
                MeshVertex& a = out.data.vertices[first + indices[t]];
                MeshVertex& b = out.data.vertices[first + indices[t + 2]];
                MeshVertex& c = out.data.vertices[first + indices[t + 1]];
                const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
                a.normal += n;
                b.normal += n;
                c.normal += n;
            }
            for (std::size_t i = first; i < out.data.vertices.size(); ++i) {
                Vector3& n = out.data.vertices[i].normal;
                // A vertex that no triangle uses, or only triangles without area, has a sum near
                // zero; normalising that would give NaN, so it points up instead.
                n = glm::length(n) > 1e-12f ? glm::normalize(n) : kUp;
            }
        }
    }
    return true;
}

// Adds one node and then, recursively, its children. A node is pushed before its children, so in
// out.nodes a parent's index is lower than theirs and one forward pass can build on the parents'
// results. A root comes in with parent -1 and depth 0.
bool Reader::ReadNode(int index, int parent, Model& out, int depth) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.nodes.size())
        return Fail(fmt::format("node {}", index), "does not exist");
    const tinygltf::Node& node = gltf_.nodes[static_cast<std::size_t>(index)];
    const std::string where = fmt::format("node {} (\"{}\")", index, node.name);
    // The index is recorded before the children are visited, so a node that is its own ancestor is
    // caught here as well as one with two parents. The depth limit bounds the recursion: depth 64
    // is still read, 65 is refused.
    if (nodeIndex_[static_cast<std::size_t>(index)] >= 0 || depth > 64)
        return Fail(where, "appears twice in the tree (a node has one parent)");
    ModelNode made;
    made.name = node.name;
    made.parent = parent;
    // A node has either a matrix or separate parts. The matrix is split into parts because the
    // animation channels replace translation, rotation and scale one by one.
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        // glTF lists the matrix column by column and glm indexes the column first, so number 12
        // goes to m[3][0], the x of the translation.
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        Vector3 skew;
        Vector4 perspective;
        Quaternion rotation;
        if (!glm::decompose(m, made.scale, rotation, made.translation, skew, perspective))
            return Fail(where, "has a matrix that is no translation, rotation and scale");
        made.rotation = Mirror(glm::normalize(rotation));
        made.translation = Mirror(made.translation);
    } else {
        if (node.translation.size() == 3)
            made.translation = Mirror(Vector3(static_cast<float>(node.translation[0]),
                                              static_cast<float>(node.translation[1]),
                                              static_cast<float>(node.translation[2])));
        if (node.rotation.size() == 4) {
            const Vector4 q(
                static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]));
            // A quaternion near zero length has no direction to normalise; dividing by its length
            // would spread NaN or huge values.
            if (!Finite(q) || glm::length(q) < 1e-6f)
                return Fail(where, "has a rotation that is no turn");
            // glTF stores x, y, z, w, while the constructor takes w first.
            made.rotation = Mirror(glm::normalize(Quaternion(q.w, q.x, q.y, q.z)));
        }
        // The scale is not mirrored: flipping x and scaling along the axes give the same result in
        // either order.
        if (node.scale.size() == 3)
            made.scale =
                Vector3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                        static_cast<float>(node.scale[2]));
    }
    if (!Finite(Vector4(made.translation, 0.0f)) || !Finite(Vector4(made.scale, 0.0f)))
        return Fail(where, "has a position or a scale that is not a number");
    if (node.mesh >= 0) {
        if (static_cast<std::size_t>(node.mesh) >= gltf_.meshes.size())
            return Fail(where, fmt::format("mesh {} does not exist", node.mesh));
        // Nodes that share a mesh share its entry in out.meshes, and a mesh that no visited node
        // uses is not read at all. The reference stays valid through ReadMesh, which leaves
        // meshIndex_ alone.
        int& mesh = meshIndex_[static_cast<std::size_t>(node.mesh)];
        if (mesh < 0) {
            ModelMesh read;
            if (!ReadMesh(node.mesh, read)) return false;
            mesh = static_cast<int>(out.meshes.size());
            out.meshes.push_back(std::move(read));
        }
        made.mesh = mesh;
    }
    // Taken before the push, so it is the place the node is about to get; the children receive it
    // as their parent.
    const int self = static_cast<int>(out.nodes.size());
    nodeIndex_[static_cast<std::size_t>(index)] = self;
    out.nodes.push_back(std::move(made));
    for (int child : node.children) {
        if (!ReadNode(child, self, out, depth + 1)) return false;
    }
    return true;
}

// Converts one animation, channel by channel, into key times and mirrored values. Needs nodeIndex_
// filled by the node walk. Channels for other properties, or for nodes outside the scene, are
// dropped without an error; broken references and malformed keys fail the whole model.
bool Reader::ReadAnimation(const tinygltf::Animation& animation, std::size_t index, Model& out) {
    ModelAnimation made;
    made.name = animation.name.empty() ? fmt::format("animation {}", index) : animation.name;
    for (std::size_t c = 0; c < animation.channels.size(); ++c) {
        const tinygltf::AnimationChannel& channel = animation.channels[c];
        const std::string where =
            fmt::format("animation {} (\"{}\"), channel {}", index, animation.name, c);
        AnimationChannel read;
        if (channel.target_path == "translation") {
            read.property = AnimatedProperty::Translation;
        } else if (channel.target_path == "rotation") {
            read.property = AnimatedProperty::Rotation;
        } else if (channel.target_path == "scale") {
            read.property = AnimatedProperty::Scale;
        } else {
            continue;  // morph weights: not drawn here
        }
        if (channel.target_node < 0 ||
            static_cast<std::size_t>(channel.target_node) >= nodeIndex_.size())
            return Fail(where, fmt::format("node {} does not exist", channel.target_node));
        // From the glTF node number to the place in out.nodes, which differs as soon as the walk
        // does not follow the file's order.
        read.node = nodeIndex_[static_cast<std::size_t>(channel.target_node)];
        if (read.node < 0) continue;  // a node outside the scene
        if (channel.sampler < 0 ||
            static_cast<std::size_t>(channel.sampler) >= animation.samplers.size())
            return Fail(where, fmt::format("sampler {} does not exist", channel.sampler));
        const tinygltf::AnimationSampler& sampler =
            animation.samplers[static_cast<std::size_t>(channel.sampler)];
        // For cubic splines only the values are kept and the tangents are dropped.
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        read.step = sampler.interpolation == "STEP";
        if (!Floats(sampler.input, 1, read.times, where)) return false;
        const int components = read.property == AnimatedProperty::Rotation ? 4 : 3;
        std::vector<float> values;
        if (!Floats(sampler.output, components, values, where)) return false;
        const std::size_t keys = read.times.size();
        const std::size_t perKey = cubic ? 3 : 1;  // in-tangent, value, out-tangent
        // Ties the number of values to the number of keys: a cubic rotation with 2 keys needs 2 *
        // 3 * 4 = 24 numbers. Refusing an empty list also makes times.back() below valid.
        if (keys == 0 || values.size() != keys * perKey * static_cast<std::size_t>(components))
            return Fail(where, fmt::format("has {} key times and {} numbers of values", keys,
                                           values.size()));
        for (std::size_t k = 1; k < keys; ++k) {
            // Equal neighbouring times are accepted; only a step back is refused.
            if (!(read.times[k] >= read.times[k - 1]))
                return Fail(where, "has key times that go back");
        }
        read.values.resize(keys);
        for (std::size_t k = 0; k < keys; ++k) {
            // Where key k's value starts. For key 1 of a cubic rotation that is (1 * 3 + 1) * 4 =
            // 16: its block begins at 12 with four numbers of in-tangent to pass over.
            const std::size_t at =
                (k * perKey + (cubic ? 1 : 0)) * static_cast<std::size_t>(components);
            if (read.property == AnimatedProperty::Rotation) {
                Quaternion q(values[at + 3], values[at], values[at + 1], values[at + 2]);
                if (glm::length(Vector4(q.x, q.y, q.z, q.w)) < 1e-6f)
                    return Fail(where, fmt::format("key {} is a rotation that is no turn", k));
                // Normalised again because quaternions stored as small integers come back slightly
                // off unit length.
                q = Mirror(glm::normalize(q));
                // Kept as x, y, z, w so that turns fit the same Vector4 list as the other
                // properties, whose w is 0.
                read.values[k] = Vector4(q.x, q.y, q.z, q.w);
            } else {
                Vector3 v(values[at], values[at + 1], values[at + 2]);
                // Scales go through unchanged, as they do for the nodes.
                if (read.property == AnimatedProperty::Translation) v = Mirror(v);
                read.values[k] = Vector4(v, 0.0f);
            }
        }
        // The times ascend, so the last is the channel's latest; the animation runs as long as its
        // longest channel.
        made.duration = std::max(made.duration, read.times.back());
        made.channels.push_back(std::move(read));
    }
    // Added even when all its channels were dropped, so an animation's place in out.animations
    // equals its number in the file.
    out.animations.push_back(std::move(made));
    return true;
}

// Resets the model and both tables, finds the roots, then reads nodes before animations; the other
// way round every channel would find -1 for its node and be dropped.
bool Reader::Read(Model& out) {
    out = {};
    nodeIndex_.assign(gltf_.nodes.size(), -1);
    meshIndex_.assign(gltf_.meshes.size(), -1);
    std::vector<int> roots;
    // The document's default scene, else its first; -1 when it has none.
    const int scene =
        gltf_.defaultScene >= 0 ? gltf_.defaultScene : (gltf_.scenes.empty() ? -1 : 0);
    if (scene >= 0) {
        if (static_cast<std::size_t>(scene) >= gltf_.scenes.size())
            return Fail("the scene", fmt::format("scene {} does not exist", scene));
        roots = gltf_.scenes[static_cast<std::size_t>(scene)].nodes;
    } else {
        // With no scene listed, the roots are the nodes that are nobody's child.
        std::vector<bool> isChild(gltf_.nodes.size(), false);
        for (const tinygltf::Node& node : gltf_.nodes) {
            for (int child : node.children) {
                // A child number out of range is passed over here only to keep the write inside
                // the list; ReadNode reports it when it reaches the parent.
                if (child >= 0 && static_cast<std::size_t>(child) < isChild.size())
                    isChild[static_cast<std::size_t>(child)] = true;
            }
        }
        for (std::size_t i = 0; i < isChild.size(); ++i) {
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
        }
    }
    for (int root : roots) {
        if (!ReadNode(root, -1, out, 0)) return false;
    }
    for (std::size_t a = 0; a < gltf_.animations.size(); ++a) {
        if (!ReadAnimation(gltf_.animations[a], a, out)) return false;
    }
    return true;
}

// The shared second half of both loaders: `loaded` and `err` are what tinygltf returned. If
// parsing failed, `out` is left as it was; if the Reader fails, it is emptied, so a half-read
// model does not reach the caller.
bool Convert(const tinygltf::Model& gltf, bool loaded, const std::string& err,
             std::string_view name, Model& out, std::string& error) {
    if (!loaded) {
        error = fmt::format("{}: not a glTF file that can be read: {}", name,
                            err.empty() ? "no reason given" : err);
        return false;
    }
    Reader reader(gltf, name, error);
    if (!reader.Read(out)) {
        out = {};
        return false;
    }
    return true;
}

}  // namespace

// Checks for the file first, to give a plain message for a missing one; the error_code overload
// keeps a failing lookup from throwing. The extension alone picks the parser: .glb is read as the
// binary container, anything else as JSON text.
bool LoadGltfModel(const std::filesystem::path& file, Model& out, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string err, warn;
    const std::string name = file.string();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        error = fmt::format("{}: no such model file", name);
        return false;
    }
    const bool binary = file.extension() == ".glb";
    const bool loaded = binary ? loader.LoadBinaryFromFile(&gltf, &err, &warn, name)
                               : loader.LoadASCIIFromFile(&gltf, &err, &warn, name);
    return Convert(gltf, loaded, err, name, out, error);
}

// Takes the JSON form only; `name` stands in for the file name in error messages.
bool ParseGltfModel(std::string_view json, std::string_view name, Model& out, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string err, warn;
    // The parser takes the length as an unsigned int, so a longer text would have its size cut by
    // the cast below.
    if (json.size() > std::numeric_limits<unsigned int>::max()) {
        error = fmt::format("{}: too large to be a model", name);
        return false;
    }
    const bool loaded = loader.LoadASCIIFromString(&gltf, &err, &warn, json.data(),
                                                   static_cast<unsigned int>(json.size()), "");
    return Convert(gltf, loaded, err, name, out, error);
}

}  // namespace engine
