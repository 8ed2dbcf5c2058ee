#pragma once
// The game's models, each built by code (cars.cpp, creatures.cpp, animals.cpp), and the files they
// are written to under assets/models/.

#include <string>
#include <vector>

#include "model_builder.h"

namespace tools {

ModelBuilder BullCar();
ModelBuilder Truck();
ModelBuilder Buggy();
ModelBuilder Walker();
ModelBuilder Runner();
ModelBuilder Brute();
ModelBuilder Kitten();

struct ModelFile {
    std::string name;  // the model's name, its path under assets/models/ without ".gltf"
    ModelBuilder (*build)();
};

inline std::vector<ModelFile> AllModels() {
    return {{"cars/bull", BullCar},       {"cars/truck", Truck},        {"cars/buggy", Buggy},
            {"creatures/walker", Walker}, {"creatures/runner", Runner}, {"creatures/brute", Brute},
            {"animals/kitten", Kitten}};
}

}  // namespace tools
