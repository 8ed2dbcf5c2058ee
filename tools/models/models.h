#pragma once
// The game's models, each built by code (cars.cpp, creatures.cpp, animals.cpp, and the maps'
// scenery in props.cpp and obstacles.cpp), and the files they are written to under
// assets/models/.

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
ModelBuilder Rocks();
ModelBuilder Trees();
ModelBuilder Barrels();
ModelBuilder Wreck();
ModelBuilder SnowBank();
ModelBuilder Fence();
ModelBuilder Obstacles();
ModelBuilder Walls();

struct ModelFile {
    std::string name;  // the model's name, its path under assets/models/ without ".gltf"
    ModelBuilder (*build)();
};

inline std::vector<ModelFile> AllModels() {
    return {
        {"cars/bull", BullCar},       {"cars/truck", Truck},          {"cars/buggy", Buggy},
        {"creatures/walker", Walker}, {"creatures/runner", Runner},   {"creatures/brute", Brute},
        {"animals/kitten", Kitten},   {"props/rocks", Rocks},         {"props/trees", Trees},
        {"props/barrels", Barrels},   {"props/wreck", Wreck},         {"props/snow_bank", SnowBank},
        {"props/fence", Fence},       {"props/obstacles", Obstacles}, {"props/walls", Walls}};
}

}  // namespace tools
