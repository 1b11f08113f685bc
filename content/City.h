// The shared career city: its layout data read from city.json and the builder that turns it into
// road pieces, buildings, traffic lights, the railway crossing, the opening bridge, chunks,
// pedestrians and the AI traffic on its road graph.
//
// What BuildCity puts under the root "City", in this child order:
//   "Ground"      grass and river, always shown
//   "Edge"        the fence round the world: four solid sides ("North", "East", "South", "West"),
//                 so no car leaves the town
//   "Chunk1".."Chunk9"  roads, sidewalks, markings and blocks of the 3 x 3 city areas, row-major
//                 from the south-west: each block cell an unseen solid "Building" filled with building
//                 models along its streets, and the chunk's buildings, trees and street furniture as
//                 one entity per model (MeshInstances); each has a plain stand-in "Chunk<n>Far"
//   "Chunk1Far".."Chunk9Far"
//   "Enablers"    one Enabler volume per chunk, spanning its seams: the chunk shows near it
//   "Signals"     one entity per lit crossing ("Signal <x> <z>") with its TrafficManager; its children
//                 "Northbound", "Eastbound", "Southbound", "Westbound" are the TrafficPoles of the
//                 traffic heading that way, each with its light's model, the lit lamps "redLight",
//                 "yellowLight", "greenLight" and "StopCollider" (across both lanes at the stop line)
//   "Railway"     the tracks, the train's path, the TrainAllow volume and the TrainStopper
//   "Bridge"      the FoldingBridge with its leaves and barrier arms, the ship's path, the BridgeAllow
//                 volume and the ShipTrigger
//   "Population"  the career levels' population (GameManager.populations): child 0 the ship,
//                 child 1 the train, child 2 the railway barriers, child 3 the pedestrians (people
//                 whose limbs swing as they walk)
//   "Traffic"     the RoadTraffic (only with traffic): the cars' models in many paints, a bus and a
//                 delivery truck; they appear on its first frame
#pragma once

#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "traffic/RoadGraph.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

// The city's layout as read from city.json (metres; x east, z north).
struct CityData {
    std::vector<float> avenues; // x of the north-south roads, increasing
    std::vector<float> streets; // z of the east-west roads, increasing
    float roadWidth = 14;
    float laneWidth = 3.5f;
    float sidewalkWidth = 3;
    float stopLine = 10; // from a crossing's centre
    float speedLimit = 40;
    float turnSpeedLimit = 20;

    // A street running on past the grid's edge to a dead end.
    struct Extension {
        float street = 0;
        float from = 0;
        float to = 0;
    };
    std::vector<Extension> extensions;

    // What a road is: its width kerb to kerb, its lanes each way (a one-way stretch takes both ways'
    // lanes its one way), whether a lane for parked cars runs along each kerb, and its traffic's limit.
    struct RoadKind {
        std::string name; // "avenue", "street"
        float width = 14;
        int lanes = 2;
        bool parking = false;
        float speedLimit = 40;
    };
    std::vector<RoadKind> roadKinds;
    std::vector<int> avenueKind; // the kind of each north-south road, as `avenues`
    std::vector<int> streetKind; // the kind of each east-west road, as `streets`
    // The kind of the road along x (an east-west street) or along z at cross position c; the first
    // kind when there is no such road.
    const RoadKind& KindOf(bool alongX, float c) const;
    float HalfWidth(bool alongX, float c) const { return KindOf(alongX, c).width / 2; }
    // The centre of lane k of the traffic heading along a road, to the right of the road's centre
    // line (negative: left of it); k from 0 (the innermost, or the leftmost one way) to lanes - 1.
    float LaneOffset(int lanes, int k, bool oneWay) const {
        return oneWay ? (static_cast<float>(k) + 0.5f - static_cast<float>(lanes) / 2) * laneWidth
                      : (static_cast<float>(k) + 0.5f) * laneWidth;
    }

    // A stretch of road between two neighbouring crossings that traffic drives one way only, from
    // `from` to `to` along it.
    struct OneWay {
        bool alongX = true; // an east-west street (at z = at) or a north-south road (at x = at)
        float at = 0;
        float from = 0;
        float to = 0;
    };
    std::vector<OneWay> oneWays;
    // The one-way stretch holding the road between crossings a and b (points on the ground plane),
    // or null.
    const OneWay* OneWayBetween(const engine::Vector2& a, const engine::Vector2& b) const;

    // A crossing laid out as a roundabout: an island in the middle, one lane round it that traffic
    // drives anticlockwise (keeping right), and a give-way line on each road coming in.
    struct Roundabout {
        engine::Vector2 at{0};
        float island = 10; // the island's radius
        float outer = 20;  // the ring's outer kerb
        float Ring() const { return (island + outer) / 2; }
        float GiveWay() const { return outer + 2; } // from the centre, where the roads come in
    };
    std::vector<Roundabout> roundabouts;
    const Roundabout* RoundaboutAt(const engine::Vector2& p) const;

    std::vector<float> chunkSeamsX; // two seams: three columns
    std::vector<float> chunkSeamsZ; // two seams: three rows
    float enablerMargin = 100;      // how far past its seams a chunk is shown

    std::map<std::string, engine::Color> colours;
    int buildingsPerBlockSide = 2;
    float buildingSetback = 4;
    float buildingGap = 12;
    uint32_t buildingSeed = 1;

    // What a block between the roads is: its buildings (along its streets, fronts to the street; none
    // makes it a park), the paints of their walls, how tall the solid block behind them stands, and
    // what else it holds.
    struct District {
        std::string name;                   // "centre", "flats", "suburb", "industrial", "park"
        std::vector<std::string> buildings; // model paths, picked in turn at random
        std::vector<engine::Color> walls;   // wall paints, one picked per building
        float minHeight = 4;
        float maxHeight = 10;
        bool gardens = false;  // a hedge along the front and a tree in each garden
        int parkedCars = 0;    // cars parked off the road in each cell (driveways, yards)
        float pedestrians = 1; // its share of the walkers, per metre of pavement
        std::string landmark;  // a model standing in its first block's middle, seen from far off
        float kerbCars = 0;    // the share of its streets' parking places that hold a car
        float traffic = 1;     // how much of the traffic drives its streets, per metre of lane
        bool trucks = false;   // the lorries drive here
    };
    std::vector<District> districts;
    // The district of each block, [column from the west][row from the south].
    std::vector<std::vector<int>> blockDistrict;
    // The district of the block holding (x, z), or -1 off the grid's blocks.
    int DistrictAt(float x, float z) const;

    // The world's closed edge: a fence (solid) this far outside the outermost roads and dead ends.
    float edgeMargin = 60;

    std::vector<engine::Vector2> signalCrossings; // (x, z) of the lit crossings
    float signalInterval = 10;

    struct Mover {
        engine::Vector3 from{0};
        engine::Vector3 to{0};
        float speed = 10;
    };
    float railwayX = 0;
    float railwayStreet = 0;
    float railwayTriggerX = 0;
    float gateOffset = 8; // barriers this far either side of the tracks
    Mover train;
    int trainWagons = 2;

    float riverX = 0;
    float riverWidth = 60;
    float bridgeStreet = 0;
    float bridgeTriggerX = 0;
    Mover ship;

    int pedestrianCount = 0;
    float pedestrianSpeed = 1.4f;
    float pedestrianWalk = 30; // metres between a pedestrian's two points
    uint32_t pedestrianSeed = 1;
    std::string pedestrianHitClip;

    int trafficCarCount = 0;
    int truckCount = 0; // lorries of their own, driving where the districts want them
    uint64_t trafficSeed = 1;

    // Generated from the grid on loading: every lane, the turns through each crossing and the
    // U-turns at the dead ends.
    std::shared_ptr<traffic::RoadGraph> roads;

    static constexpr const char* kAssetPath = "Data/City";
    static constexpr const char* kRoadGraphPath = "Data/CityRoads";
};

// Reads city.json from the folder into the asset registry (the layout at CityData::kAssetPath and
// its road graph at CityData::kRoadGraphPath). Faults are logged as errors naming the file; false
// when the file is missing or broken (nothing is registered then).
bool RegisterCityData(const std::string& dir);

// Builds the city from the registered data under one root entity "City" and returns it; null (with
// an error logged) when no city data was registered. withTraffic adds the AI traffic cars.
engine::Entity* BuildCity(engine::World& w, bool withTraffic);

} // namespace content
