// Models from glTF files: one written here by hand, as another tool would write it (a cube with
// a node animation, its buffer in a file beside it), loads, is mirrored into the engine's axes,
// animates and draws; broken files fail naming the file and the place; the shipped models load
// with the nodes the game looks for.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/engine_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/render/gltf_model.h"
#include "engine/render/light.h"
#include "engine/render/model_library.h"
#include "engine/render/model_renderer.h"
#include "engine/render/shadow_mode.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::Vector3;
using nlohmann::json;

// A unit cube of 24 vertices (four a face), without normals, wound counter-clockwise seen from
// outside in glTF's right-handed axes, under a parent node one metre along glTF's +x, with an
// animation "slide" that moves it along +x over two seconds and turns it a quarter about +y
// at one second (a step). The buffer (cube.bin) holds, in order: positions, indices (unsigned
// shorts), the times 0 and 2, the times 0 and 1, two positions, two rotations, and the times 2
// and 0 (for a broken case).
struct HandMadeCube {
    std::vector<std::uint8_t> bytes;
    json gltf;

    HandMadeCube() {
        std::vector<float> positions;
        std::vector<std::uint16_t> indices;
        const Vector3 normals[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                   {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        for (const Vector3& n : normals) {
            // u x v = n in a right-handed frame; the corners -u-v, -u+v, +u+v, +u-v, and the
            // triangles (0, 3, 2) and (0, 2, 1) run counter-clockwise seen from n.
            const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
            const Vector3 v = glm::cross(n, u);
            const auto first = static_cast<std::uint16_t>(positions.size() / 3);
            for (auto [a, b] :
                 {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
                const Vector3 p = 0.5f * (n + a * u + b * v);
                positions.insert(positions.end(), {p.x, p.y, p.z});
            }
            indices.insert(indices.end(), {first, static_cast<std::uint16_t>(first + 3),
                                           static_cast<std::uint16_t>(first + 2), first,
                                           static_cast<std::uint16_t>(first + 2),
                                           static_cast<std::uint16_t>(first + 1)});
        }
        const float s = std::sqrt(0.5f);
        const std::vector<float> times = {0, 2}, stepTimes = {0, 1}, slide = {0, 0, 0, 4, 0, 0},
                                 turns = {0, 0, 0, 1, 0, s, 0, s}, backwards = {2, 0};
        json views = json::array();
        const auto put = [&](const void* data, std::size_t size) {
            const std::size_t offset = bytes.size();
            bytes.resize(offset + size);
            std::memcpy(bytes.data() + offset, data, size);
            views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
            while (bytes.size() % 4)
                bytes.push_back(0);
        };
        put(positions.data(), positions.size() * 4);
        put(indices.data(), indices.size() * 2);
        put(times.data(), 8);
        put(stepTimes.data(), 8);
        put(slide.data(), slide.size() * 4);
        put(turns.data(), turns.size() * 4);
        put(backwards.data(), 8);
        gltf = {
            {"asset", {{"version", "2.0"}, {"generator", "a hand in a test"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes",
             {{{"name", "Root"}, {"translation", {1, 0, 0}}, {"children", {1}}},
              {{"name", "Cube"}, {"mesh", 0}}}},
            {"meshes",
             {{{"name", "cube"},
               {"primitives",
                {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
            {"materials",
             {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.4, 0.8, 1.0}}}}}}},
            {"accessors",
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", 24},
               {"type", "VEC3"},
               {"min", {-0.5, -0.5, -0.5}},
               {"max", {0.5, 0.5, 0.5}}},
              {{"bufferView", 1}, {"componentType", 5123}, {"count", 36}, {"type", "SCALAR"}},
              {{"bufferView", 2},
               {"componentType", 5126},
               {"count", 2},
               {"type", "SCALAR"},
               {"min", {0}},
               {"max", {2}}},
              {{"bufferView", 3},
               {"componentType", 5126},
               {"count", 2},
               {"type", "SCALAR"},
               {"min", {0}},
               {"max", {1}}},
              {{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}},
              {{"bufferView", 5}, {"componentType", 5126}, {"count", 2}, {"type", "VEC4"}},
              {{"bufferView", 6},
               {"componentType", 5126},
               {"count", 2},
               {"type", "SCALAR"},
               {"min", {0}},
               {"max", {2}}}}},
            {"animations",
             {{{"name", "slide"},
               {"channels",
                {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                 {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}}}},
               {"samplers",
                {{{"input", 2}, {"output", 4}, {"interpolation", "LINEAR"}},
                 {{"input", 3}, {"output", 5}, {"interpolation", "STEP"}}}}}}},
            {"bufferViews", views},
            {"buffers", {{{"byteLength", bytes.size()}, {"uri", "cube.bin"}}}},
        };
    }

    // Writes cube.gltf and cube.bin into `folder`; the path of the .gltf.
    std::filesystem::path Write(const std::filesystem::path& folder) const {
        std::ofstream(folder / "cube.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder / "cube.gltf") << gltf.dump(1);
        return folder / "cube.gltf";
    }
};

bool Near(const Vector3& a, const Vector3& b) {
    return glm::length(a - b) < 1e-4f;
}

TEST(GltfModelTest, AModelMadeElsewhereLoadsInTheEnginesAxesAndAnimates) {
    TempDir dir;
    engine::Model model;
    std::string error;
    ASSERT_TRUE(engine::LoadGltfModel(HandMadeCube().Write(dir.Path()), model, error)) << error;

    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[0].name, "Root");
    EXPECT_EQ(model.nodes[1].name, "Cube");
    EXPECT_EQ(model.nodes[1].parent, 0);
    // glTF's +x is the model's left: the engine's -x.
    EXPECT_TRUE(Near(model.nodes[0].translation, {-1, 0, 0}));
    ASSERT_EQ(model.nodes[1].mesh, 0);
    const engine::MeshData& mesh = model.meshes[0].data;
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(mesh.indices.size(), 36u);
    // Every face still faces out under the engine's winding (cross(b - a, c - a) outwards), and
    // the normals made from the faces point out too; the material's colour is in the vertices.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[t]].position;
        const Vector3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const Vector3 c = mesh.vertices[mesh.indices[t + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f)
            << "triangle " << t / 3;
    }
    for (const engine::MeshVertex& v : mesh.vertices) {
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
        EXPECT_TRUE(Near(v.color, {0.2f, 0.4f, 0.8f}));
    }

    const engine::ModelAnimation* slide = model.FindAnimation("slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->duration, 2.0f);
    struct Case {
        float time;
        Vector3 position;
        Vector3 forward;  // where the cube's +z ends up
    };
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, {0, 0, 1}},   // before the first key: the first key
        {0.5f, {-1, 0, 0}, {0, 0, 1}},   // linear; the step still holds its first key
        {1.5f, {-3, 0, 0}, {-1, 0, 0}},  // a quarter about glTF's +y takes +z to glTF's +x
        {9.0f, {-4, 0, 0}, {-1, 0, 0}},  // after the last key: the last key
    };
    std::vector<engine::NodePose> poses;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        model.RestPoses(poses);
        engine::Model::Apply(*slide, c.time, poses);
        EXPECT_TRUE(Near(poses[1].translation, c.position));
        EXPECT_TRUE(Near(poses[1].rotation * engine::kForward, c.forward));
        EXPECT_TRUE(Near(poses[0].translation, {-1, 0, 0})) << "an unanimated node keeps its pose";
    }
}

TEST(GltfModelTest, AModelRendererMakesTheNodesAsObjectsAndPosesThem) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "models");
    HandMadeCube().Write(dir.Path() / "models");
    RenderScene scene;
    scene.World().GetServices().Emplace<engine::ModelLibrary>(dir.Path() / "models");
    engine::SceneObject& holder = scene.World().CreateObject("Holder", 0);
    holder.transform.SetPosition({0, 0, 10});
    auto& shown = holder.AddComponent<engine::ModelRenderer>();
    shown.model = "cube";
    shown.Awake();  // as a scene load would, now that the name is set

    ASSERT_NE(shown.GetModel(), nullptr);
    engine::Transform* cube = shown.Node("Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Parent(), shown.Node("Root"));
    EXPECT_EQ(shown.Node("Root")->Parent(), &holder.transform);
    auto* drawn = cube->Object().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->mesh, "cube#Cube");
    ASSERT_TRUE(drawn->Slot().has_value());
    EXPECT_FALSE(engine::IsPrimitive(*drawn->Slot()));
    EXPECT_EQ(shown.Node("Root")->Object().GetComponent<engine::MeshRenderer>(), nullptr);

    shown.Pose(shown.Animation("slide"), 1.0f);
    EXPECT_TRUE(Near(cube->Position(), {-3, 0, 10}));
    shown.ResetPose();
    EXPECT_TRUE(Near(cube->Position(), {-1, 0, 10}));
    EXPECT_EQ(shown.Node("Lid"), nullptr);
    EXPECT_EQ(shown.Animation("fly"), nullptr);
}

TEST(GltfModelTest, BrokenFilesFailNamingTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"an accessor longer than its buffer", [](json& g) { g["accessors"][0]["count"] = 5000; },
         "accessor 0: element"},
        {"an index past the vertices", [](json& g) { g["accessors"][0]["count"] = 3; },
         "names vertex"},
        {"a mesh that is not there", [](json& g) { g["nodes"][1]["mesh"] = 7; },
         "mesh 7 does not exist"},
        {"a node that is its own ancestor", [](json& g) { g["nodes"][1]["children"] = {0}; },
         "appears twice"},
        {"key times that go back", [](json& g) { g["animations"][0]["samplers"][0]["input"] = 6; },
         "go back"},
        {"fewer values than keys", [](json& g) { g["animations"][0]["samplers"][0]["output"] = 5; },
         "components"},
        {"a buffer that is not there", [](json& g) { g["buffers"][0]["uri"] = "gone.bin"; },
         "not a glTF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        HandMadeCube cube;
        c.breakIt(cube.gltf);
        const std::filesystem::path file = cube.Write(dir.Path());
        engine::Model model;
        std::string error;
        EXPECT_FALSE(engine::LoadGltfModel(file, model, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(model.nodes.empty() && model.meshes.empty());
    }
    engine::Model model;
    std::string error;
    EXPECT_FALSE(engine::ParseGltfModel("{\"asset\": ", "half.gltf", model, error));
    EXPECT_NE(error.find("half.gltf"), std::string::npos) << error;
}

TEST(GltfModelTest, AMissingModelIsLoggedOnceAndShowsNothing) {
    engine::Log::ClearMemory();
    TempDir dir;
    RenderScene scene;
    auto& library = scene.World().GetServices().Emplace<engine::ModelLibrary>(dir.Path());
    EXPECT_EQ(library.Get("cars/none"), nullptr);
    EXPECT_EQ(library.Get("cars/none"), nullptr);
    EXPECT_EQ(library.Get("../escape"), nullptr);
    EXPECT_EQ(engine::Log::Count("model \"cars/none\" is missing"), 1u);
    EXPECT_EQ(engine::Log::Count("not a name under the models folder"), 1u);
    engine::MeshRenderer& r = scene.AddMesh("cars/none#Body", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    EXPECT_FALSE(r.Slot().has_value());
    EXPECT_EQ(engine::Log::Count("that model is missing"), 1u);
}

class ModelPlayTest : public EngineTest {};

// A model that plays an animation loops it in game time; one that names an animation its model
// lacks says so once and stays at rest.
TEST_F(ModelPlayTest, APlayedAnimationLoopsInGameTime) {
    engine::Log::ClearMemory();
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "models");
    HandMadeCube().Write(dir.Path() / "models");
    World().GetServices().Emplace<engine::ModelLibrary>(dir.Path() / "models");
    const auto make = [&](const char* play) -> engine::ModelRenderer& {
        engine::SceneObject& holder = World().CreateObject("Holder", World().ActiveSceneId());
        holder.SetActive(false);
        auto& shown = holder.AddComponent<engine::ModelRenderer>();
        shown.model = "cube";
        shown.play = play;
        holder.SetActive(true);
        return shown;
    };
    engine::ModelRenderer& sliding = make("slide");
    engine::ModelRenderer& lost = make("fly");
    Frames(60);  // one second of the two-second slide
    EXPECT_NEAR(sliding.Node("Cube")->LocalPosition().x, -2.0f, 0.05f);
    Frames(90);  // two and a half seconds: half a second into the second round
    EXPECT_NEAR(sliding.Node("Cube")->LocalPosition().x, -1.0f, 0.05f);
    EXPECT_EQ(lost.Node("Cube")->LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(engine::Log::Count("plays \"fly\""), 1u);
}

class ModelGlTest : public GlTest {};

// Many objects of one model draw in one instanced call per mesh, in the model's own colours.
TEST_F(ModelGlTest, ManyCopiesOfAModelDrawInOneCallInItsColours) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "models");
    HandMadeCube().Write(dir.Path() / "models");
    scene->World().GetServices().Emplace<engine::ModelLibrary>(dir.Path() / "models");
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    renderer->SetLighting(FlatLighting());
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject& holder = scene->World().CreateObject("Holder", 0);
        // The root node stands at glTF's +1 in x, the engine's -1: the holders stand one metre
        // to the right, so the cubes line up straight ahead.
        holder.transform.SetPosition({1.0f, 0.0f, 4.0f + static_cast<float>(i)});
        auto& shown = holder.AddComponent<engine::ModelRenderer>();
        shown.model = "cube";
        shown.Awake();
    }
    const engine::PixelImage frame = Draw();
    EXPECT_EQ(renderer->Stats().modelObjects, 100);
    EXPECT_EQ(renderer->DrawCalls(), 1);
    EXPECT_TRUE(ColorNear(frame.Pixel(160, 120), {0.2f, 0.4f, 0.8f, 1.0f}));
}

// A shipped figure (the walker, ten parts) posed mid-stride with its head flung off, on a lit
// ground under each way of drawing shadows: drawn whole in one call it looks as it does drawn
// part by part (its ModelRenderer disabled), shadows included.
TEST_F(ModelGlTest, AModelDrawnWholeLooksAsItDoesPartByPart) {
    scene->World().GetServices().Emplace<engine::ModelLibrary>(
        std::filesystem::path(HS_SOURCE_ASSETS) / "models");
    engine::Lighting lighting;
    lighting.direction = glm::normalize(Vector3(0.4f, -1.0f, 0.3f));
    lighting.fogStart = lighting.fogEnd = 1000.0f;
    renderer->SetLighting(lighting);
    scene->AddCamera({0, 1.5f, -2.5f}, {0, 1, 0}, {0.4f, 0.6f, 0.9f, 1});
    scene->AddMesh("plane", {0, 0, 0}, {20, 1, 20}, {1, 1, 1, 1});
    engine::SceneObject& holder = scene->World().CreateObject("Walker", 0);
    auto& walker = holder.AddComponent<engine::ModelRenderer>();
    walker.model = "creatures/walker";
    walker.Awake();
    ASSERT_TRUE(walker.FigureSlot().has_value());
    walker.Pose(walker.Animation("walk"), 0.3f);
    walker.Node("Head")->SetPosition({0.8f, 1.2f, 0.5f});

    for (const engine::ShadowMode mode :
         {engine::ShadowMode::Map, engine::ShadowMode::Blob, engine::ShadowMode::Off}) {
        SCOPED_TRACE(engine::ToString(mode));
        engine::OverrideShadowMode(scene->World(), mode);
        walker.SetEnabled(true);
        const engine::PixelImage whole = Draw();
        const int wholeCalls = renderer->DrawCalls();
        walker.SetEnabled(false);
        const engine::PixelImage parts = Draw();
        EXPECT_EQ(renderer->DrawCalls() - wholeCalls, 9) << "ten part meshes, one draw each";
        ASSERT_EQ(whole.rgba.size(), parts.rgba.size());
        int differing = 0, figure = 0;
        for (std::size_t i = 0; i < whole.rgba.size(); ++i) {
            if (std::abs(int(whole.rgba[i]) - int(parts.rgba[i])) > 2) ++differing;
        }
        // The figure covers a good part of the frame, so that the comparison means something.
        const engine::PixelImage empty = [&] {
            holder.SetActive(false);
            for (const engine::ModelRenderer::Part& part : walker.Parts())
                part.renderer->GetObject().SetActive(false);
            engine::PixelImage image = Draw();
            for (const engine::ModelRenderer::Part& part : walker.Parts())
                part.renderer->GetObject().SetActive(true);
            holder.SetActive(true);
            return image;
        }();
        for (std::size_t i = 0; i < whole.rgba.size(); i += 4) {
            if (whole.rgba[i] != empty.rgba[i] || whole.rgba[i + 1] != empty.rgba[i + 1]) ++figure;
        }
        EXPECT_GT(figure, static_cast<int>(whole.rgba.size() / 4 / 50));
        EXPECT_EQ(differing, 0);
    }
}

// The game's own models, as the tool wrote them: every node the game's code looks for is there.
TEST(GltfModelTest, TheShippedModelsHaveTheNodesTheGameLooksFor) {
    engine::ModelLibrary library(std::filesystem::path(HS_SOURCE_ASSETS) / "models");
    const std::vector<std::string> car = {"Body",    "Cabin",   "Lights",  "Bumpers",
                                          "WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const std::vector<std::string> figure = {"Torso",     "Head",     "UpperArmL", "ForearmL",
                                             "UpperArmR", "ForearmR", "ThighL",    "ShinL",
                                             "ThighR",    "ShinR"};
    struct Case {
        const char* name;
        const std::vector<std::string>& nodes;
        const char* own;  // the piece that makes its silhouette, or its animations
    };
    const Case cases[] = {
        {"cars/bull", car, "Horns"},           {"cars/truck", car, "Bed"},
        {"cars/buggy", car, "Cage"},           {"creatures/walker", figure, nullptr},
        {"creatures/runner", figure, nullptr}, {"creatures/brute", figure, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Model* model = library.Get(c.name);
        ASSERT_NE(model, nullptr);
        for (const std::string& node : c.nodes) {
            const int index = model->FindNode(node);
            ASSERT_GE(index, 0) << node;
            EXPECT_GE(model->nodes[static_cast<std::size_t>(index)].mesh, 0) << node;
        }
        if (c.own) {
            EXPECT_GE(model->FindNode(c.own), 0);
        } else {
            for (const char* animation : {"idle", "walk", "attack"})
                EXPECT_NE(model->FindAnimation(animation), nullptr) << animation;
        }
    }
}

}  // namespace
}  // namespace test
