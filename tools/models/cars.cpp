// The three cars. Each model's origin is the chassis's centre, where the car prefab's object
// sits (its box collider is centred there); the wheels hang where the VehicleController's
// ray-cast wheels rest, their nodes at the wheels' centres so that turning a node spins or
// steers its wheel in place. Nodes: Body, Cabin, Lights, Bumpers, a silhouette piece of each car
// (the bull's Horns, the truck's Bed, the buggy's Cage) and WheelFL, WheelFR, WheelRL, WheelRR.

#include "models.h"
#include "palette.h"

namespace tools {
namespace {

struct CarSize {
    float wheelRadius, wheelWidth, track, wheelBase, wheelY;
};

void Wheels(ModelBuilder& car, const CarSize& size) {
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (size.track / 2.0f + size.wheelWidth * 0.5f);
        const float z = (i < 2 ? 1.0f : -1.0f) * size.wheelBase / 2.0f;
        const int wheel = car.Node(names[i], -1, {x, size.wheelY, z});
        car.Cylinder(wheel, {0, 0, 0}, size.wheelRadius, size.wheelWidth / 2.0f, 10, kTyre,
                     kTyreSide);
        // The hub and one bright spoke, so that a spinning wheel is seen to spin.
        const float outer = (i % 2 == 0 ? -1.0f : 1.0f) * (size.wheelWidth / 2.0f + 0.01f);
        car.Cylinder(wheel, {outer, 0, 0}, size.wheelRadius * 0.55f, 0.015f, 8, kHub, kHub);
        car.Box(wheel, {outer * 1.05f, size.wheelRadius * 0.3f, 0},
                {0.02f, size.wheelRadius * 0.28f, 0.05f}, kChrome);
    }
}

void Lights(ModelBuilder& car, int node, float halfWidth, float front, float back, float y) {
    for (float side : {-1.0f, 1.0f}) {
        car.Box(node, {side * (halfWidth - 0.25f), y, front}, {0.16f, 0.08f, 0.03f}, kHeadlight);
        car.Box(node, {side * (halfWidth - 0.22f), y, back}, {0.14f, 0.06f, 0.03f}, kTailLight);
    }
}

}  // namespace

ModelBuilder BullCar() {
    ModelBuilder car;
    const int body = car.Node("Body");
    // A low, wide wedge: the hood falls towards the ram.
    car.Tapered(body, {0, -0.12f, 0}, {1.0f, 0.32f, 2.1f}, 0.96f, 0.97f, -0.05f, kBullRed);
    car.Tapered(body, {0, 0.24f, 1.35f}, {0.92f, 0.05f, 0.7f}, 0.9f, 0.9f, -0.05f, kBullRedDark);
    // Side skirts in the dark red, over the wheels' inner halves.
    for (float side : {-1.0f, 1.0f})
        car.Box(body, {side * 0.98f, -0.38f, 0}, {0.04f, 0.08f, 1.6f}, kBullRedDark);
    const int cabin = car.Node("Cabin");
    car.Tapered(cabin, {0, 0.48f, -0.45f}, {0.82f, 0.28f, 0.95f}, 0.78f, 0.62f, -0.12f, kGlass);
    car.Box(cabin, {0, 0.78f, -0.57f}, {0.66f, 0.03f, 0.6f}, kBullRed);
    const int lights = car.Node("Lights");
    Lights(car, lights, 1.0f, 2.11f, -2.11f, 0.02f);
    const int bumpers = car.Node("Bumpers");
    car.Box(bumpers, {0, -0.3f, 2.2f}, {1.02f, 0.12f, 0.1f}, kSteel);
    car.Box(bumpers, {0, -0.3f, -2.17f}, {0.98f, 0.1f, 0.08f}, kSteel);
    // The ram: a wedge of bars across the front.
    car.Tapered(bumpers, {0, -0.08f, 2.33f}, {0.7f, 0.16f, 0.05f}, 1.0f, 1.0f, 0.04f, kSteelDark);
    const int horns = car.Node("Horns");
    for (float side : {-1.0f, 1.0f}) {
        car.Cone(horns, {side * 0.55f, 0.2f, 1.95f}, {side * 1.05f, 0.55f, 2.35f}, 0.14f, 7, kHorn);
        car.Cone(horns, {side * 1.02f, 0.53f, 2.33f}, {side * 1.12f, 0.85f, 2.55f}, 0.07f, 6,
                 kHornTip);
    }
    Wheels(car, {0.4f, 0.3f, 1.6f, 2.6f, -0.33f});
    return car;
}

ModelBuilder Truck() {
    ModelBuilder car;
    const int body = car.Node("Body");
    // The chassis rail and the long hood in front of the cab.
    car.Box(body, {0, -0.38f, 0}, {1.1f, 0.22f, 2.45f}, kTruckBlueDark);
    car.Tapered(body, {0, 0.08f, 1.75f}, {1.12f, 0.25f, 0.72f}, 0.94f, 0.92f, -0.04f, kTruckBlue);
    const int cabin = car.Node("Cabin");
    car.Box(cabin, {0, 0.36f, 0.35f}, {1.15f, 0.55f, 0.7f}, kTruckBlue);
    car.Tapered(cabin, {0, 0.62f, 0.8f}, {1.05f, 0.25f, 0.26f}, 0.96f, 0.7f, -0.08f, kGlass);
    for (float side : {-1.0f, 1.0f})
        car.Box(cabin, {side * 1.16f, 0.62f, 0.3f}, {0.02f, 0.2f, 0.4f}, kGlass);
    car.Box(cabin, {0, 0.94f, 0.3f}, {1.0f, 0.04f, 0.6f}, kTruckBlueDark);
    const int bed = car.Node("Bed");
    // The bed's floor clears the tall rear wheels; its sides and tailgate stand on the rail.
    car.Box(bed, {0, 0.26f, -1.45f}, {1.18f, 0.06f, 1.05f}, kWood);
    car.Box(bed, {0, 0.02f, -1.45f}, {1.1f, 0.18f, 1.0f}, kTruckBlueDark);
    for (float side : {-1.0f, 1.0f})
        car.Box(bed, {side * 1.14f, 0.5f, -1.45f}, {0.05f, 0.22f, 1.05f}, kTruckBlue);
    car.Box(bed, {0, 0.5f, -2.47f}, {1.18f, 0.22f, 0.05f}, kTruckBlue);
    const int lights = car.Node("Lights");
    Lights(car, lights, 1.12f, 2.48f, -2.53f, 0.1f);
    car.Box(lights, {0, 1.0f, 0.62f}, {0.4f, 0.04f, 0.04f}, kAmber);
    const int bumpers = car.Node("Bumpers");
    car.Box(bumpers, {0, -0.3f, 2.55f}, {1.2f, 0.16f, 0.12f}, kChrome);
    car.Box(bumpers, {0, -0.32f, -2.55f}, {1.2f, 0.12f, 0.08f}, kSteel);
    car.Box(bumpers, {0, 0.08f, 2.48f}, {0.7f, 0.2f, 0.03f}, kSteelDark);  // the grille
    Wheels(car, {0.55f, 0.42f, 1.6f, 2.6f, -0.36f});
    return car;
}

ModelBuilder Buggy() {
    ModelBuilder car;
    const int body = car.Node("Body");
    // A light tub with a sloping nose; the wheels stand clear of it.
    car.Tapered(body, {0, -0.15f, -0.2f}, {0.72f, 0.22f, 1.45f}, 0.9f, 0.9f, 0.0f, kBuggyYellow);
    car.Tapered(body, {0, -0.1f, 1.45f}, {0.6f, 0.16f, 0.3f}, 0.7f, 0.5f, -0.1f, kBuggyYellow);
    car.Box(body, {0, -0.02f, -1.55f}, {0.4f, 0.18f, 0.2f}, kSteelDark);  // the engine
    const int cabin = car.Node("Cabin");
    car.Box(cabin, {0, 0.12f, -0.35f}, {0.32f, 0.08f, 0.28f}, kSeat);
    car.Box(cabin, {0, 0.42f, -0.6f}, {0.32f, 0.3f, 0.06f}, kSeat);
    const int cage = car.Node("Cage");
    for (float side : {-1.0f, 1.0f}) {
        car.Box(cage, {side * 0.6f, 0.45f, -0.62f}, {0.04f, 0.4f, 0.04f}, kSteelDark);
        car.Tapered(cage, {side * 0.6f, 0.45f, 0.25f}, {0.04f, 0.4f, 0.04f}, 1.0f, 1.0f, -0.55f,
                    kSteelDark);
    }
    car.Box(cage, {0, 0.86f, -0.45f}, {0.64f, 0.04f, 0.2f}, kSteelDark);
    car.Box(cage, {0, 0.55f, -0.62f}, {0.6f, 0.03f, 0.03f}, kSteelDark);
    const int lights = car.Node("Lights");
    Lights(car, lights, 0.6f, 1.74f, -1.76f, -0.08f);
    car.Box(lights, {0, 0.92f, -0.3f}, {0.3f, 0.05f, 0.05f}, kHeadlight);  // the roof bar
    const int bumpers = car.Node("Bumpers");
    car.Box(bumpers, {0, -0.28f, 1.8f}, {0.75f, 0.06f, 0.06f}, kSteel);
    car.Box(bumpers, {0, -0.28f, -1.78f}, {0.7f, 0.06f, 0.06f}, kSteel);
    Wheels(car, {0.4f, 0.36f, 1.6f, 2.6f, -0.33f});
    return car;
}

}  // namespace tools
