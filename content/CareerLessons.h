// The career lessons as a designer writes them in lessons.json: each lesson's route (start, checkpoints,
// finish spot, speed limit, instruction zone, slow car, pavement walkers) and the road pieces whose
// rule zones the catalogue's levelData places into the city. Registered as route templates
// "Routes/Level<i>" and road-piece templates named by their keys in "pieces".
//
// lessons.json layout (metres and degrees; a placement is {"position": [x, y, z], "yaw": deg}, yaw 0
// facing +z, 90 facing +x):
//
// {
//   "pieces": { "<template path>": { "kind": "turn" | "signal" | "stopLine" | "reward" | "fine" |
//                                             "wrongLanePair" | "crossing",
//                                    "size": [w, h, d],        // the zone's box, d along the lane
//                                    "tag": "Left" | "Right",  // turn: the indicator it demands
//                                    "text": "...",            // reward and fine pop-up text
//                                    "poleSearchRadius": 30,   // signal: how far to look for the city's pole
//                                    "zones": [[x, y, z], [x, y, z]], "switch": [x, y, z],
//                                    "switchSize": [w, h, d],   // wrongLanePair, piece-local
//                                    "zebra": [x, y, z], "zebraSize": [w, h, d] } },
//                                       // crossing: the zebra beyond the zone, piece-local
//   "lessons": [ { "index": 0, "title": "...", "speedLimit": 60, "maxRules": 3,
//                  "start": placement, "checkpoints": [placement, ...], "finish": placement,
//                  "alert": { "text": "...", "position": [...], "yaw": 0, "size": [w, h, d] },
//                  "trafficCar": { "path": [[x, y, z], ...], "speed": 3, "zoneSize": [w, h, d],
//                                  "noOvertaking": { "position": [...], "yaw": 0, "size": [w, h, d] } },
//                  "pedestrians": [ { "from": [x, y, z], "to": [x, y, z] } ],
//                  "night": false, "rain": false, "traffic": true } ]
// }
//
// Lessons are listed by index from 0 without gaps; every lesson needs at least one checkpoint.
#pragma once

#include "engine/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content {

class CareerLessons {
public:
    struct Placement {
        engine::Vector3 position{0, 0, 0};
        float yaw = 0; // degrees about y, 0 facing +z
    };

    struct Zone {
        Placement at;
        engine::Vector3 size{7, 3, 4};
        std::string text;
    };

    struct Piece {
        std::string kind;
        engine::Vector3 size{7, 3, 4};
        std::string tag;
        std::string text;
        float poleSearchRadius = 30;
        std::vector<engine::Vector3> zones; // wrongLanePair: the two wrong-lane boxes, piece-local
        engine::Vector3 switchAt{0, 0, 0};
        engine::Vector3 switchSize{7, 3, 2};
        engine::Vector3 zebraAt{0, 0, 8}; // crossing: the zebra's centre and size, piece-local
        engine::Vector3 zebraSize{14, 0.05f, 4};
    };

    struct SlowCar {
        std::vector<engine::Vector3> path;
        float speed = 3;
        engine::Vector3 zoneSize{7, 3, 9};
        std::optional<Zone> noOvertaking;
    };

    // A pedestrian walking to and fro between two points; across a crossing's zebra it waits at
    // the kerb until the car comes.
    struct Walker {
        engine::Vector3 from{0, 0, 0};
        engine::Vector3 to{0, 0, 0};
    };

    struct Lesson {
        int index = 0;
        std::string title;
        int speedLimit = 60;
        int maxRules = 0;
        Placement start;
        std::vector<Placement> checkpoints;
        Placement finish;
        std::optional<Zone> alert;
        std::optional<SlowCar> trafficCar;
        std::vector<Walker> pedestrians;
        bool night = false;
        bool rain = false;
        bool traffic = true;
    };

    std::map<std::string, Piece> pieces;
    std::vector<Lesson> lessons;

    static constexpr const char* kAssetPath = "Data/CareerLessons";
    static constexpr const char* kFileName = "lessons.json";

    // The lessons in `text`, or nullptr with the reason in *error.
    static std::shared_ptr<CareerLessons> FromJson(const std::string& text, std::string* error);
    // The registered lessons, or nullptr when none were registered.
    static std::shared_ptr<CareerLessons> Get();

    // Registers the data record at kAssetPath, the route template of every lesson and every piece
    // template; the templates read the record when they are built.
    static void Register(const std::shared_ptr<CareerLessons>& lessons);

    // "Routes/Level<index>".
    static std::string RoutePath(int index);
};

} // namespace content
