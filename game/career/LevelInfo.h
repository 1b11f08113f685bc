// LevelInfo: a career level's route: the start placement, checkpoints revealed one at a time, and the
// finish spot shown after the last one.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class AudioSource;
}

class CheckPoint;

class LevelInfo : public engine::Component {
public:
    // Parent of the checkpoint entities, read by GetAllCheckPoints. Authoring value.
    engine::Ref<engine::Entity> checkPoint;
    // The checkpoints in route order. Authoring value.
    std::vector<engine::Ref<engine::Entity>> checkPoints;
    // Their components, filled on the first frame.
    std::vector<engine::Ref<CheckPoint>> checkPointList;

private:
    int currentCheckPointIndex = 0;

public:
    // The checkpoint to reach next; the finish spot once all are passed.
    engine::Ref<engine::Entity> currentCheckPoint;
    // Where the car starts; set by the career controller.
    engine::Ref<engine::Entity> startPoint;
    // The finish spot; its entity carries the "Parking" trigger. Authoring value.
    engine::Ref<engine::Entity> finishLine;
    // Optional vehicle of the level, hidden by the success panel. Authoring value.
    engine::Ref<engine::Entity> trafficCar;
    int maxRules = 0; // authoring value; nothing reads it
    engine::Ref<engine::AudioSource> checkPointSound;
    // Speed limit of the level, in the vehicle package's speed unit. Authoring value.
    int levelSpeed = 0;

    void Awake() override;
    void Start() override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
    std::string TypeName() const override { return "LevelInfo"; }
    void Inspect(engine::Inspector& in) const override;

    // Advances the route; the argument is not used.
    void ThroughCheckPoint(CheckPoint* checkPoint);
    // Authoring operation: appends every direct child of checkPoint to checkPoints.
    void GetAllCheckPoints();

    int CurrentCheckPointIndex() const { return currentCheckPointIndex; }

private:
    // The car's route arrow points at whatever is to be reached next.
    void PointArrow();
};
