// LevelInfo: the route's checkpoint chain and finish spot.
#include "career/LevelInfo.h"

#include "career/CheckPoint.h"
#include "career/DirectionalArrow.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

// Runs the route as a chain in which one target at a time is shown and the direction arrow follows
// it. Start hands this object to each checkpoint and hides all but the first, and each
// ThroughCheckPoint call reveals the next target, ending with the finish spot.
void LevelInfo::Awake() {
    checkPointSound = GetComponent<engine::AudioSource>();
}

void LevelInfo::Start() {
    currentCheckPoint = checkPoints.empty() ? engine::Ref<engine::Entity>() : checkPoints.front();
    for (auto& ref : checkPoints) {
        engine::Entity* e = ref.Get();
        if (!e) {
            engine::Log::Warning("LevelInfo: '" + entity()->name +
                                 "' lists a checkpoint that does not exist");
            continue;
        }
        if (CheckPoint* cp = e->GetComponent<CheckPoint>()) {
            cp->SetCurrentTrackPoint(this);
            checkPointList.emplace_back(cp);
        } else {
            engine::Log::Warning("LevelInfo: checkpoint '" + e->name + "' has no CheckPoint");
        }
        // The test compares references, not positions, so a repeat of the first checkpoint stays
        // visible too.
        if (!(ref == currentCheckPoint)) e->SetActive(false);
    }
    if (engine::Entity* finish = finishLine.Get()) finish->SetActive(false);
    PointArrow();
}

void LevelInfo::ThroughCheckPoint(CheckPoint*) {
    const int count = static_cast<int>(checkPoints.size());
    // With three checkpoints the first two calls move the index to 1 and 2, and the third shows
    // the finish. The signed count matters for an empty list: 0 < -1 is false, so the first call
    // goes straight to the finish.
    if (currentCheckPointIndex < count - 1) {
        ++currentCheckPointIndex;
        currentCheckPoint = checkPoints[currentCheckPointIndex];
        if (engine::Entity* next = currentCheckPoint.Get()) next->SetActive(true);
    } else {
        if (engine::Entity* finish = finishLine.Get()) finish->SetActive(true);
        currentCheckPointIndex = 0;
        currentCheckPoint = finishLine;
    }
    PointArrow();
}

void LevelInfo::GetAllCheckPoints() {
    engine::Entity* parent = checkPoint.Get();
    if (!parent) return;
    for (engine::Entity* child : parent->Children())
        checkPoints.emplace_back(child);
}

void LevelInfo::PointArrow() {
    if (DirectionalArrow* arrow = DirectionalArrow::ins.Get()) arrow->target = currentCheckPoint;
}

// Redirects the references copied from the source level to the clone's own objects. A lookup that
// yields null or another type leaves the reference empty.
void LevelInfo::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    auto remap = [&lookup]<class T>(engine::Ref<T>& ref) {
        if (T* target = ref.Get()) ref = dynamic_cast<T*>(lookup(target));
    };
    remap(checkPoint);
    for (auto& cp : checkPoints)
        remap(cp);
    remap(currentCheckPoint);
    remap(startPoint);
    remap(finishLine);
    remap(trafficCar);
    remap(checkPointSound);
    // Start appends to this list, so entries carried over from the source would remain beside the
    // clone's own.
    checkPointList.clear();
    currentCheckPointIndex = 0;
}

void LevelInfo::Inspect(engine::Inspector& in) const {
    in.Field("checkPoints", static_cast<int>(checkPoints.size()));
    in.Field("currentCheckPointIndex", currentCheckPointIndex);
    in.Field("currentCheckPoint", currentCheckPoint ? currentCheckPoint->name : std::string());
    in.Field("levelSpeed", levelSpeed);
    in.Field("maxRules", maxRules);
}
