// LessonSignalLink: hooks a lesson's traffic-light zone up to the city's pole at that approach, so the
// zone judges the lamps the driver sees. Without a city pole nearby the zone keeps its own pole.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

namespace content {

class LessonSignalLink : public engine::Component {
public:
    float searchRadius = 30;             // metres on the ground from the zone. Authoring value.
    engine::Ref<engine::Entity> ownPole; // the stand-in pole built with the zone. Authoring value.

    void Start() override;
    std::string TypeName() const override { return "LessonSignalLink"; }

    // Whether the zone watches a city pole (true) or its own stand-in.
    bool LinkedToCity() const { return linked_; }

private:
    bool linked_ = false;
};

} // namespace content
