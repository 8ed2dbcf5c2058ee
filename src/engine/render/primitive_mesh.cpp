#include "engine/render/primitive_mesh.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Round meshes: segments around y, and rings from pole to pole (even, so that a ring lies on the
// equator where the capsule splits).
constexpr int kSegments = 16;
constexpr int kRings = 12;

class MeshBuilder {
public:
    std::uint16_t Vertex(const Vector3& position, const Vector3& normal, float cap = 0.0f) {
        assert(mesh_.vertices.size() < 65536 && "a primitive mesh outgrew 16-bit indices");
        mesh_.vertices.push_back({position, normal, cap, Vector3(1.0f)});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }

    // Adds the triangle wound so that it faces the way its vertex normals do, and drops it when it
    // has no area (the corners that meet at a pole). Capsules are judged in their stretched
    // shape, where the band joining the two halves has an area.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const Vector3 pa = ShapePosition(a), pb = ShapePosition(b), pc = ShapePosition(c);
        const Vector3 face = glm::cross(pb - pa, pc - pa);
        if (glm::dot(face, face) < 1e-14f) return;
        const Vector3 normals =
            mesh_.vertices[a].normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
        if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    MeshData Take() { return std::move(mesh_); }

private:
    Vector3 ShapePosition(std::uint16_t i) const {
        const MeshVertex& v = mesh_.vertices[i];
        return v.position + Vector3(0.0f, 0.5f * v.cap, 0.0f);
    }

    MeshData mesh_;
};

MeshData Cube() {
    MeshBuilder b;
    const Vector3 normals[] = {kRight, -kRight, kUp, -kUp, kForward, -kForward};
    for (const Vector3& n : normals) {
        // Two axes across the face, u x v = n.
        const Vector3 u = std::abs(n.y) > 0.5f ? kForward : kUp;
        const Vector3 v = glm::cross(n, u);
        const Vector3 centre = 0.5f * n;
        b.Quad(b.Vertex(centre + 0.5f * (-u - v), n), b.Vertex(centre + 0.5f * (u - v), n),
               b.Vertex(centre + 0.5f * (u + v), n), b.Vertex(centre + 0.5f * (-u + v), n));
    }
    return b.Take();
}

MeshData Plane() {
    MeshBuilder b;
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, kUp), b.Vertex({0.5f, 0, -0.5f}, kUp),
           b.Vertex({0.5f, 0, 0.5f}, kUp), b.Vertex({-0.5f, 0, 0.5f}, kUp));
    return b.Take();
}

Vector3 Around(int segment) {
    const float phi = glm::two_pi<float>() * static_cast<float>(segment) / kSegments;
    return {std::cos(phi), 0.0f, std::sin(phi)};
}

// A ball of diameter 1. For the capsule each half is tagged, with the equator ring twice (once
// per half) and a band of quads between the copies that the vertex shader opens up.
MeshData Ball(bool capsule) {
    MeshBuilder b;
    std::vector<std::uint16_t> previous, ring;
    auto addRing = [&](float theta, float cap) {
        ring.clear();
        const float y = std::cos(theta), r = std::sin(theta);
        for (int s = 0; s <= kSegments; ++s) {
            const Vector3 around = Around(s);
            const Vector3 n(r * around.x, y, r * around.z);
            ring.push_back(b.Vertex(0.5f * n, n, cap));
        }
        if (!previous.empty()) {
            for (int s = 0; s < kSegments; ++s)
                b.Quad(previous[s], previous[s + 1], ring[s + 1], ring[s]);
        }
        previous.swap(ring);
    };
    for (int i = 0; i <= kRings; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / kRings;
        if (!capsule) {
            addRing(theta, 0.0f);
        } else if (2 * i < kRings) {
            addRing(theta, 1.0f);
        } else if (2 * i == kRings) {
            addRing(theta, 1.0f);
            addRing(theta, -1.0f);
        } else {
            addRing(theta, -1.0f);
        }
    }
    return b.Take();
}

MeshData Cylinder() {
    MeshBuilder b;
    for (int s = 0; s < kSegments; ++s) {
        const Vector3 a = Around(s), c = Around(s + 1);
        b.Quad(b.Vertex(0.5f * a + Vector3(0, -0.5f, 0), a),
               b.Vertex(0.5f * c + Vector3(0, -0.5f, 0), c),
               b.Vertex(0.5f * c + Vector3(0, 0.5f, 0), c),
               b.Vertex(0.5f * a + Vector3(0, 0.5f, 0), a));
    }
    for (float side : {1.0f, -1.0f}) {
        const Vector3 n(0, side, 0);
        const std::uint16_t centre = b.Vertex(0.5f * n, n);
        for (int s = 0; s < kSegments; ++s) {
            b.Triangle(centre, b.Vertex(0.5f * (Around(s) + n), n),
                       b.Vertex(0.5f * (Around(s + 1) + n), n));
        }
    }
    return b.Take();
}

}  // namespace

MeshData GeneratePrimitiveMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube:
            return Cube();
        case MeshKind::Sphere:
            return Ball(false);
        case MeshKind::Capsule:
            return Ball(true);
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Plane:
            return Plane();
    }
    return {};
}

}  // namespace engine
