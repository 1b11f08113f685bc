// Goal_2: a level-end marker that records the level reached as soon as its scene starts.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class Goal_2 : public engine::Component {
public:
    engine::Ref<engine::Entity> level_complete; // a completion panel. Authoring value.
    int unlock = 0;

    void Start() override;
    std::string TypeName() const override { return "Goal_2"; }
    void Inspect(engine::Inspector& in) const override;
};
