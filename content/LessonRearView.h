// LessonRearView: keeps the career scene's rear-view camera on the player car, looking back over the
// boot, so the mirror shows what is behind whichever car the lesson made.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace content {

class LessonRearView : public engine::Component {
public:
    engine::Vector3 offset{0, 1.6f, -1.0f}; // in the car's own space. Authoring value.

    void LateUpdate() override;
    std::string TypeName() const override { return "LessonRearView"; }
};

} // namespace content
