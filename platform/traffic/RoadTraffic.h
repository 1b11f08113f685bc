// RoadTraffic: the city's AI traffic: a set of cars on a road graph around the player's car.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "traffic/RoadGraph.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Entity;
}

namespace traffic {

class TrafficCar;

// Switched on and off with its entity (the cars are its children). Its cars appear on its first
// frame, spread over the graph (around the player when one is given), tagged "TrafficCar" on the
// layer "TrafficCar". With a player, cars that fall `despawnDistance` behind are put back on the
// road between `minSpawnDistance` and `spawnRadius` from the player, where there is room; while
// there is none (or none of their lanes lie there) they are off the road, and tried again.
// The same seed and graph give the same traffic.
class RoadTraffic : public engine::Component {
public:
    std::shared_ptr<const RoadGraph> roadGraph;
    std::string roadGraphAsset; // a RoadGraph registered in engine::Assets, used when roadGraph is empty

    engine::Ref<engine::Entity> player;
    // Another traffic whose player this one follows while it has none of its own (a second set of
    // vehicles, such as lorries, beside the town's cars).
    engine::Ref<RoadTraffic> leader;
    // How much traffic each lane draws, by lane index, per metre (busy streets more, quiet ones less,
    // 0 none); empty: every metre alike. Cars are put on the road by these weights.
    std::vector<float> laneWeights;
    int carCount = 20;
    uint64_t seed = 1;
    float spawnRadius = 150;
    float minSpawnDistance = 40;
    float despawnDistance = 220;

    // What the cars look like and weigh: one of carTemplates for each car, else carTemplate, else a
    // plain box. A template's own BoxCollider gives that car its size; carSize is everyone else's and
    // the room looked for when a car is put on the road. Which template and which of `paints` (for the
    // material named paintMaterial) a car gets follows from the seed and the car's number, never from
    // the draws that place the cars, so the looks change nothing of where the traffic drives.
    std::string carTemplate;
    std::vector<std::string> carTemplates;
    std::vector<engine::Vector3> carTemplateSizes; // each template's box, for the room it needs; else carSize
    std::vector<engine::Color> paints;
    std::string paintMaterial = "Paint";
    engine::Vector3 carSize{1.8f, 1.5f, 4.2f};
    float carMass = 1500;

    // How they drive.
    uint32_t obstacleLayers = 0; // set on creation to "Player" and "TrafficCar"
    float senseDistance = 30;    // metres looked ahead
    float stopGap = 2.5f;        // metres left in front when stopped
    float maxAcceleration = 2.5f;
    float maxDeceleration = 7;
    float speedFactor = 1; // of each lane's speed limit
    float lookAhead = 6;   // metres to the steering point at a standstill

    RoadTraffic();

    void SetPlayer(engine::Entity* car) { player = car; }
    const RoadGraph* Graph();
    const std::vector<engine::Ref<TrafficCar>>& Cars() const { return cars_; }
    // Makes one more car at a lane position (for scenes and tests that place cars themselves).
    TrafficCar* SpawnAt(int lane, float distance);
    // Puts a car back on the road where there is room (around the player when one is given).
    void Respawn(TrafficCar* car);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "RoadTraffic"; }
    void Inspect(engine::Inspector& out) const override;

private:
    bool Free(const engine::Vector3& at, const engine::Vector3& size) const;
    bool FindSpot(const engine::Vector3* around, float minDistance, const engine::Vector3& size, int* lane,
                  float* distance);
    // Which of carTemplates car `index` wears, and how big it is.
    size_t LookOf(uint64_t index) const;
    engine::Vector3 SizeOf(uint64_t index) const;
    float Random01();
    // The weighted metres of lane up to and including each lane, made on the first draw.
    std::vector<float> weightedUpTo_;
    uint64_t rng_ = 0;
    int recycleCountdown_ = 0;
    bool spawned_ = false;
    std::vector<engine::Ref<TrafficCar>> cars_;
};

} // namespace traffic
