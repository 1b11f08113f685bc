// ObjectToStop: while switched on, holds a mover on its path.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace spline {
class SplineMover;
}

class ObjectToStop : public engine::Component {
public:
    engine::Ref<spline::SplineMover> pathMover; // authoring value

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "ObjectToStop"; }
};
