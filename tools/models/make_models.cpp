// Writes the game's models into assets/models/ and the grounds' textures into assets/textures/,
// or with --check says whether the committed files are what this tool writes (a test runs it
// so):
//
//   make_models ASSETS_DIR            write every model
//   make_models --check ASSETS_DIR    exit 1, naming each file that differs or is missing

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "models.h"
#include "textures.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_models [--check] ASSETS_DIR\n");
        return 2;
    }
    const std::filesystem::path assets(argv[argc - 1]);
    struct Output {
        std::filesystem::path file;
        std::string bytes;
    };
    std::vector<Output> outputs;
    for (const tools::ModelFile& model : tools::AllModels())
        outputs.push_back({assets / "models" / (model.name + ".gltf"), model.build().ToGltf()});
    outputs.push_back({assets / "textures" / "ground" / "sand.png", tools::SandTexture()});
    outputs.push_back({assets / "textures" / "ground" / "snow.png", tools::SnowTexture()});
    int differing = 0;
    for (const Output& output : outputs) {
        const std::filesystem::path& file = output.file;
        const std::string& text = output.bytes;
        if (check) {
            if (Read(file) != text) {
                std::fprintf(stderr,
                             "%s differs from what make_models writes: run make_models %s\n",
                             file.string().c_str(), argv[argc - 1]);
                ++differing;
            }
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "%s could not be written\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return differing == 0 ? 0 : 1;
}
