// The generated meshes, checked on the CPU: size, normals and the winding the renderer's face
// culling relies on.

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/primitive_mesh.h"

namespace {

using engine::MeshKind;
using engine::Vector3;

TEST(MeshPrimitiveTest, EachMeshFillsItsUnitBoxWithUnitNormalsAndOutwardTriangles) {
    struct Case {
        MeshKind kind;
        Vector3 extent;  // half size along x, y, z
    };
    const Case cases[] = {
        {MeshKind::Cube, {0.5f, 0.5f, 0.5f}},    {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Capsule, {0.5f, 0.5f, 0.5f}}, {MeshKind::Cylinder, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Plane, {0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.kind));
        const engine::MeshData mesh = engine::GeneratePrimitiveMesh(c.kind);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);

        Vector3 low(1e9f), high(-1e9f);
        for (const engine::MeshVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_EQ(v.cap != 0.0f, c.kind == MeshKind::Capsule);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis], c.extent[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(low[axis], -c.extent[axis], 1e-5f) << "axis " << axis;
        }

        // cross(b - a, c - a) points the way the surface faces (judged on the capsule's
        // stretched shape, where its middle band has an area).
        auto shape = [&](std::uint16_t i) {
            const engine::MeshVertex& v = mesh.vertices.at(i);
            return v.position + Vector3(0, 0.5f * v.cap, 0);
        };
        int inward = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto a = mesh.indices[t], b = mesh.indices[t + 1], d = mesh.indices[t + 2];
            ASSERT_LT(std::max({a, b, d}), mesh.vertices.size());
            const Vector3 face = glm::cross(shape(b) - shape(a), shape(d) - shape(a));
            const Vector3 normals =
                mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[d].normal;
            if (glm::dot(face, normals) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
    }
}

TEST(MeshPrimitiveTest, ClosedMeshesHaveNoHoles) {
    // Every edge of a closed surface is shared by exactly two triangles, once each way; split
    // seams (the cube's faces, the ball's meridian) are welded by position for this count.
    for (MeshKind kind : {MeshKind::Cube, MeshKind::Sphere, MeshKind::Cylinder}) {
        SCOPED_TRACE(engine::ToString(kind));
        const engine::MeshData mesh = engine::GeneratePrimitiveMesh(kind);
        auto key = [&](std::uint16_t i) {
            const Vector3 p = glm::round(mesh.vertices[i].position * 1e4f);
            return std::tuple{p.x, p.y, p.z};
        };
        std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int>
            edges;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const auto from = key(mesh.indices[t + e]), to = key(mesh.indices[t + (e + 1) % 3]);
                ++edges[{from, to}];
            }
        }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
        }
        EXPECT_EQ(open, 0);
    }
}

}  // namespace
